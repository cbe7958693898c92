// A sprite mask: the shape of a sprite (where its alpha passes alphaCutoff) limits what drawables
// with a mask interaction show. VisibleInsideMask shows only inside the union of the masks,
// VisibleOutsideMask only outside. A mask acts on every masked drawable its camera sees, unless it
// has a custom range: then only on drawables sorted after (back) and up to (front) the range.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/math/rect.h"
#include "platform/render/sprite.h"

namespace platform {

class DrawContext;

class SpriteMask : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  float alphaCutoff = 0.2f;
  bool isCustomRangeActive = false;
  int frontSortingLayer = 0, frontSortingOrder = 0;  // inclusive
  int backSortingLayer = 0, backSortingOrder = 0;    // exclusive

  Bounds GetBounds() const;
  // Whether a drawable at this sorting position is affected.
  bool Affects(int sortingLayer, int sortingOrder) const;
  // Draws the mask shape in the given colour (the renderer builds its mask textures with it).
  void DrawShape(DrawContext& ctx, Color32 color);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer2D;
  std::shared_ptr<Texture> cutTexture_;  // the sprite's texture thresholded at alphaCutoff
  Texture* cutSource_ = nullptr;
  float cutAt_ = -1.0f;
  int cutWidth_ = 0;
};

}  // namespace platform
