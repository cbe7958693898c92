// A sprite: a rectangle of a texture with a pivot, measured in world units through pixelsPerUnit.
#pragma once

#include <memory>
#include <string>

#include "platform/math/rect.h"
#include "platform/render/texture.h"

namespace platform {

class Sprite {
 public:
  // rect: pixels of the texture with x right and y down from the top row; pivot: 0..1 of the
  // rectangle from its lower-left corner ({0.5, 0.5} is the centre).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const RectInt& rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);
  // An image file through the texture cache (SVG rasterised at its own size unless given).
  static std::shared_ptr<Sprite> Load(const std::string& path, float pixelsPerUnit = 100.0f,
                                      Vector2 pivot = {0.5f, 0.5f}, int width = 0, int height = 0);

  std::string name;

  Texture* texture() const { return texture_.get(); }
  const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
  // The rectangle in pixels of the texture as it was when the sprite was made.
  const RectInt& rect() const { return rect_; }
  // The rectangle in texture coordinates (0..1, v down); stays right when an SVG is rasterised again.
  const Rect& uv() const { return uv_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units and the local box around the pivot.
  Vector2 size() const { return size_; }
  Bounds localBounds() const;
  // Local position of the lower-left corner.
  Vector2 localMin() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y}; }

 private:
  std::shared_ptr<Texture> texture_;
  RectInt rect_;
  Rect uv_;
  Vector2 pivot_;
  Vector2 size_;
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace platform
