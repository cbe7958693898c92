// The garage's work on the road vehicle: the painted body, the sticker layer over it and the
// body-kit pieces, read back from the session when the vehicle is built.
//
//   garage::ApplyGarageWork(body);   // once, after the body's sprites exist
//
// PaintTextureManager replaces the body's picture by the painted one and gives the body a sticker
// layer; a CloneTextureController on a separately drawn part takes that part's share of the full
// picture (a block of it), so the paint moves with the part.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
class SpriteRenderer;
class Texture;
}  // namespace platform

namespace garage {

class CloneTextureController : public platform::Component {
 public:
  platform::Ref<platform::SpriteRenderer> paintRend;
  platform::Ref<platform::SpriteRenderer> stickersRend;
  int posX = 0, posY = 0;  // the part's block in the full picture, in pixels from its lower left
  platform::Vector2 spritePivot{0, 0};
  bool isSetHole = true;

  // Gives the part its block of tex (masked by the part's own shape) and, with isSetHole, cuts
  // the part's shape out of tex. A block reaching past tex's edges takes only what lies inside
  // (transparent beyond). False when the part has no picture.
  bool CloneTexturePart(platform::Texture& tex, bool isBase);
};

class PaintTextureManager : public platform::Component {
 public:
  platform::Ref<platform::SpriteRenderer> paintRend;
  platform::Ref<platform::SpriteRenderer> stickersRend;
  std::vector<platform::Ref<CloneTextureController>> cloneControllers;

  // Applies the session's paint and sticker textures.
  void SetPaintedTextures();
  // Gives paintRend (and the parts) a copy of paintTex. Refused (false) when paintRend is set
  // and its picture is not paintTex's size; a null paintRend leaves only the parts to take theirs.
  static bool SetTexture(const std::shared_ptr<platform::Texture>& paintTex, platform::SpriteRenderer* paintRend,
                         const std::vector<platform::Ref<CloneTextureController>>& cloneControllers, bool isBase);
};

// Paints the road vehicle's body as the garage left it: paint, stickers (on a layer of their own
// over the body) and the kit pieces. Does nothing for a vehicle the garage did not touch.
void ApplyGarageWork(platform::GameObject& body);

}  // namespace garage
