/*
 * Turns a sprite's alpha into a hard-edged shape and decides which sorting positions that shape
 * limits. Enabling the component registers it with the world's Renderer2D, and disabling it takes
 * it out again. DrawShape keeps its thresholded texture between draws and places it on the same
 * four corners that GetBounds encloses.
 */
#include "platform/render/sprite_mask.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/drawable.h"
#include "platform/render/renderer2d.h"

namespace platform {

Bounds SpriteMask::GetBounds() const {
  if (!sprite) return {transform().position(), {}};
  Vector2 mn = sprite->localMin(), sz = sprite->size();
  const Affine2& m = transform().WorldMatrix();
  Vector2 c[4] = {m.Apply(mn), m.Apply({mn.x + sz.x, mn.y}), m.Apply(mn + sz), m.Apply({mn.x, mn.y + sz.y})};
  Vector2 lo = c[0], hi = c[0];
  for (Vector2 p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Bounds::FromMinMax(lo, hi);
}

bool SpriteMask::Affects(int layer, int order) const {
  if (!isCustomRangeActive) return true;
  // Packs layer and order into one number, so the layer decides first and the order breaks ties.
  // Layer 1 with order -1 gives 4294967295, still above layer 0 with order 2147483647.
  auto key = [](int l, int o) { return (static_cast<int64_t>(l) << 32) + o; };
  int64_t k = key(layer, order);
  return k > key(backSortingLayer, backSortingOrder) && k <= key(frontSortingLayer, frontSortingOrder);
}

void SpriteMask::DrawShape(DrawContext& ctx, Color32 color) {
  if (!sprite || !sprite->texture()) return;
  Texture* src = sprite->texture();
  // The shape is where the sprite's alpha passes the cutoff; keep a thresholded copy.
  if (cutSource_ != src || cutAt_ != alphaCutoff || cutWidth_ != src->width() || !cutTexture_) {
    cutTexture_ = Texture::Create(src->width(), src->height());
    // The comparison with this limit is strict: a cutoff of 0.2 gives 51, so alpha 51 is cut away
    // and 52 stays. At a cutoff of 1 nothing passes.
    uint8_t limit = static_cast<uint8_t>(std::clamp(alphaCutoff, 0.0f, 1.0f) * 255.0f);
    const Color32* in = src->data();
    Color32* out = cutTexture_->data();
    size_t n = static_cast<size_t>(src->width()) * static_cast<size_t>(src->height());
    for (size_t i = 0; i < n; ++i) out[i] = Color32{255, 255, 255, static_cast<uint8_t>(in[i].a > limit ? 255 : 0)};
    cutTexture_->MarkAllChanged();
    cutSource_ = src;
    cutAt_ = alphaCutoff;
    cutWidth_ = src->width();
  }
  Vector2 mn = sprite->localMin(), sz = sprite->size();
  const Affine2& m = transform().WorldMatrix();
  Vector2 c[4] = {m.Apply(mn), m.Apply({mn.x + sz.x, mn.y}), m.Apply(mn + sz), m.Apply({mn.x, mn.y + sz.y})};
  ctx.SubmitQuad(cutTexture_.get(), c, sprite->uv(), color);
}

void SpriteMask::OnEnable() { world().GetSubsystem<Renderer2D>().AddMask(this); }
void SpriteMask::OnDisable() {
  if (auto* r = world().FindSubsystem<Renderer2D>()) r->RemoveMask(this);
}

}  // namespace platform
