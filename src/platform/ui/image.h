// An image on a canvas: a sprite (or a plain colour) stretched over its rectangle, optionally
// filled only in part (horizontally, vertically or radially) or kept at the sprite's aspect.
#pragma once

#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type : uint8_t { Simple, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
  // 3 left (where the sweep starts).
  int fillOrigin = 0;

  std::shared_ptr<Sprite> sprite;  // null: a plain rectangle of the colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;      // 0..1
  bool fillClockwise = true;    // radial only
  bool preserveAspect = false;  // fit the sprite inside the rectangle without stretching

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  // The part of the rectangle the sprite covers (own local space), after preserveAspect.
  Rect DrawRect();
  void DrawGraphic(UiDrawContext& ui) override;

 private:
  void DrawRadial(UiDrawContext& ui, const Rect& r, const Rect& uv, Color c);
};

}  // namespace platform
