/*
 * Builds sprites whose texture rectangle, texture coordinates and world size are fixed at
 * creation. Load and the shorter Create both pass through the Create that takes a rectangle, so
 * its fallbacks for a null texture, an empty rectangle or a pixelsPerUnit of 0 or less hold for
 * them too. localBounds then only places the stored size around the pivot.
 */
#include "platform/render/sprite.h"

#include <algorithm>

namespace platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const RectInt& rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) texture = Texture::Fallback();
  auto s = std::make_shared<Sprite>();
  float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  s->rect_ = rect;
  if (s->rect_.empty()) s->rect_ = {0, 0, texture->width(), texture->height()};
  s->uv_ = {static_cast<float>(s->rect_.x) / tw, static_cast<float>(s->rect_.y) / th,
            static_cast<float>(s->rect_.width) / tw, static_cast<float>(s->rect_.height) / th};
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  // An SVG rasterised above its own size still measures its own size in the world.
  float scale = std::max(texture->rasterScale(), 1e-6f);
  // A 400 pixel wide rectangle at rasterScale 2 and 100 pixels per unit is 2 units wide.
  s->size_ = {static_cast<float>(s->rect_.width) / scale / s->pixelsPerUnit_,
              static_cast<float>(s->rect_.height) / scale / s->pixelsPerUnit_};
  s->name = texture->path();
  s->texture_ = std::move(texture);
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
  return Create(std::move(texture), RectInt{}, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, float pixelsPerUnit, Vector2 pivot, int width,
                                     int height) {
  auto s = Create(TextureCache::Get(path, width, height), pivot, pixelsPerUnit);
  // Replaces the texture's own path, which Create had put there.
  s->name = path;
  return s;
}

Bounds Sprite::localBounds() const {
  Vector2 mn = localMin();
  return Bounds::FromMinMax(mn, mn + size_);
}

}  // namespace platform
