// Draws a sprite at its object's transform, tinted and optionally flipped.
#pragma once

#include <memory>

#include "platform/math/color.h"
#include "platform/render/drawable.h"
#include "platform/render/sprite.h"

namespace platform {

class SpriteRenderer : public Drawable {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();  // tint and alpha
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;
  // An SVG sprite shown larger than its raster asks for a finer one; off for pictures without
  // detail to gain (a gradient stretched over the screen).
  bool sharpen = true;

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  // World-space box of the sprite's corners.
  Bounds bounds() const { return GetBounds(); }
  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;
  // The four corners in world space: lower left, lower right, upper right, upper left.
  void WorldCorners(Vector2 out[4]) const;
};

}  // namespace platform
