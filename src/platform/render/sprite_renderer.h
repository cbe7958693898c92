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

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  // World-space box of the sprite's corners.
  Bounds bounds() const { return GetBounds(); }
  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;
  // The four corners in world space: lower left, lower right, upper right, upper left.
  void WorldCorners(Vector2 out[4]) const;
};

}  // namespace platform
