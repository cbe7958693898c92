/*
 * Places a sprite's rectangle in the world through the object's matrix and submits it as one
 * tinted quad. GetBounds and Draw share WorldCorners, so the box and the picture agree.
 * WorldCorners reads the sprite unchecked, so its caller must make sure one is set.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/texture.h"

namespace platform {

void SpriteRenderer::WorldCorners(Vector2 out[4]) const {
  Vector2 mn = sprite->localMin(), sz = sprite->size();
  const Affine2& m = transform().WorldMatrix();
  out[0] = m.Apply(mn);
  out[1] = m.Apply({mn.x + sz.x, mn.y});
  out[2] = m.Apply(mn + sz);
  out[3] = m.Apply({mn.x, mn.y + sz.y});
}

Bounds SpriteRenderer::GetBounds() const {
  if (!sprite) return {transform().position(), {}};
  Vector2 c[4];
  WorldCorners(c);
  Vector2 mn = c[0], mx = c[0];
  for (int i = 1; i < 4; ++i) {
    mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
    mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
  }
  return Bounds::FromMinMax(mn, mx);
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (!sprite || color.a <= 0.0f) return;
  Vector2 c[4];
  WorldCorners(c);
  Rect uv = sprite->uv();
  // A flip mirrors the texture coordinates and leaves the corners alone: x 0.25 with width 0.5
  // becomes x 0.75 with width -0.5.
  if (flipX) {
    uv.x += uv.width;
    uv.width = -uv.width;
  }
  if (flipY) {
    uv.y += uv.height;
    uv.height = -uv.height;
  }
  Texture* tex = sprite->texture();
  if (tex && tex->isVector() && sharpen) {
    // Ask for a sharper raster when the camera shows more screen pixels than the texture has.
    Vector3 s = transform().lossyScale();
    float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    // With 200 screen pixels per unit, scale 1 and a sprite of 100 pixels per unit, needed is 2,
    // so a raster scale below 1.6 triggers a request.
    float needed = ctx.pixelsPerUnit() * scale / sprite->pixelsPerUnit();
    if (needed > tex->rasterScale() * 1.25f) TextureCache::RequestResolution(tex, needed);
  }
  ctx.SubmitQuad(tex, c, uv, Color32(color), blend);
}

}  // namespace platform
