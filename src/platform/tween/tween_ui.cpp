/*
 * Makes colour and alpha tweens for UI components. The accessors cast without a check, so each
 * pair must go with the component type it was written for.
 */
#include "platform/tween/tween_ui.h"

#include "platform/ui/canvas.h"

namespace platform {
namespace {
TweenValue GetColor(Object* o) { return TweenValue::Of(static_cast<Graphic*>(o)->color); }
void SetColor(Object* o, const TweenValue& v) { static_cast<Graphic*>(o)->color = v.AsColor(); }
TweenValue GetAlpha(Object* o) { return TweenValue::Of(static_cast<CanvasGroup*>(o)->alpha); }
void SetAlpha(Object* o, const TweenValue& v) { static_cast<CanvasGroup*>(o)->alpha = v.v[0]; }
}  // namespace

namespace Tween {
TweenHandle Tint(Graphic& graphic, Color to, float duration) {
  Tweener* e = Engine();
  return e ? e->Typed(&graphic, GetColor, SetColor, TweenValue::Of(to), duration, kMaskAll) : TweenHandle{};
}
TweenHandle Fade(Graphic& graphic, float alpha, float duration) {
  Tweener* e = Engine();
  TweenValue to;
  // Alpha is slot 3 of a colour; kMaskW keeps the current red, green and blue.
  to.v[3] = alpha;
  return e ? e->Typed(&graphic, GetColor, SetColor, to, duration, kMaskW) : TweenHandle{};
}
TweenHandle Fade(CanvasGroup& group, float alpha, float duration) {
  Tweener* e = Engine();
  // A group's alpha is a lone float in slot 0, hence kMaskX here and not kMaskW.
  return e ? e->Typed(&group, GetAlpha, SetAlpha, TweenValue::Of(alpha), duration, kMaskX) : TweenHandle{};
}
}  // namespace Tween

}  // namespace platform
