/*
 * Makes colour tweens for sprite renderers by giving the engine accessors that cast the target
 * back to SpriteRenderer.
 */
#include "platform/tween/tween_render.h"

#include "platform/render/sprite_renderer.h"

namespace platform {
namespace {
TweenValue GetColor(Object* o) { return TweenValue::Of(static_cast<SpriteRenderer*>(o)->color); }
void SetColor(Object* o, const TweenValue& v) { static_cast<SpriteRenderer*>(o)->color = v.AsColor(); }
}  // namespace

namespace Tween {
TweenHandle Tint(SpriteRenderer& renderer, Color to, float duration) {
  Tweener* e = Engine();
  return e ? e->Typed(&renderer, GetColor, SetColor, TweenValue::Of(to), duration, kMaskAll) : TweenHandle{};
}
TweenHandle Fade(SpriteRenderer& renderer, float alpha, float duration) {
  Tweener* e = Engine();
  TweenValue to;
  // Alpha sits in slot 3, and kMaskW keeps the renderer's current red, green and blue at each
  // write.
  to.v[3] = alpha;
  return e ? e->Typed(&renderer, GetColor, SetColor, to, duration, kMaskW) : TweenHandle{};
}
}  // namespace Tween

}  // namespace platform
