// The texture-painting kit: a paint manager per paintable layer, a shared paint controller with
// the brush (tool, picture, size, hardness, colour, minimum stamp distance), stamps at screen
// positions and continuous strokes, result textures and undo.
//
//   auto* body = bodyObject->AddComponent<paint::PaintManager>();
//   body->Setup(bodyRenderer);              // paints what the renderer shows
//   paint::PaintController::Get().SetColor(Color32{232, 71, 59});
//   body->Activate();
//   body->PointerDown(screen, 1); body->PointerHeld(screen2, 1); body->PointerUp();
//   std::shared_ptr<Texture> keep = body->GetResultTexture();   // an owned copy
//
// A manager takes over its renderer's sprite: the renderer shows the layer's result from then on,
// at the same size, pivot and pixels per unit. Only active managers take strokes. Sizes are
// diameters in world units (converted through the layer's scale); positions are screen pixels
// (origin lower left, y up) brought into the world through the main camera.
//
// The kit has no input of its own: whoever owns the layer feeds it pointer positions.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "platform/paint/paint_layer.h"

namespace platform {
class SpriteRenderer;
class Sprite;
}  // namespace platform

namespace platform::paint {

class PaintController {
 public:
  static PaintController& Get();

  PaintTool tool = PaintTool::Brush;
  std::shared_ptr<Texture> brushTexture;  // null: a round spot
  float size = 0.3f;                      // world units
  float hardness = 1.0f;
  Color32 colour{255, 255, 255, 255};
  float MinDist = 0.0f;  // spacing of the caller's own stamps; 0: the kit draws continuous strokes
  // Spacing of a continuous stroke's stamps, as a share of the brush size.
  float strokeSpacing = 0.2f;

  void SetTool(PaintTool t) { tool = t; }
  void SetBrushTexture(std::shared_ptr<Texture> t) { brushTexture = std::move(t); }
  void SetSize(float s) { size = s; }
  void SetHardness(float h) { hardness = h; }
  void SetColor(Color32 c) { colour = c; }
  // Back to the defaults (tests, a new scene).
  void Reset() { *this = PaintController{}; }
};

class PaintManager : public Component {
 public:
  // Paints what the renderer shows; clip (optional) is a renderer whose picture's shape limits
  // the strokes (a sticker layer over a body). base (optional) is the picture to start from, of
  // the sprite's size: a raster of its own, so the layer does not depend on how finely the
  // renderer's texture was rasterised for the screen. Returns false when the renderer has no
  // picture.
  bool Setup(SpriteRenderer* renderer, SpriteRenderer* clip = nullptr, std::shared_ptr<Texture> base = nullptr);
  bool IsSetup() const { return renderer_.Get() != nullptr; }

  void Activate() { active_ = true; }
  void Deactivate();
  bool IsActive() const { return active_; }

  // The picture under the strokes. Setting it clears all strokes and undo steps; a texture of
  // another size is refused (false, one error line).
  std::shared_ptr<Texture> GetBaseTexture() const { return baseTexture_; }
  bool SetBaseTexture(std::shared_ptr<Texture> tex);
  // Uploads what changed.
  void Render();
  // An owned copy of the combined result; null before Setup.
  std::shared_ptr<Texture> GetResultTexture() const;
  // The painted object's world position.
  Vector3 PaintObjectPosition() const;

  // Strokes at screen positions. PointerHeld continues the stroke with stamps every
  // strokeSpacing x size along the way.
  void PointerDown(Vector2 screen, float pressure);
  void PointerHeld(Vector2 screen, float pressure);
  void PointerUp();
  // One stamp (an undo step of its own outside a stroke or a step).
  void DrawStamp(Vector2 screen, float pressure);
  // Makes the caller's own stamps until EndStep one undo step (a stroke of spaced stamps, a spot
  // that grows): undo then takes all of it back at once, and the layer notes the pixels before it
  // once instead of at every stamp. A stroke begun inside a step ends it with its pointer-up.
  void BeginStep();
  void EndStep();
  // Whether the screen position lies on the layer's picture.
  bool IsInBounds(Vector2 screen) const;
  bool CanUndo() const { return layer_.CanUndo(); }
  bool Undo();
  bool IsStroking() const { return stroking_; }

  const PaintLayer& layer() const { return layer_; }
  PaintLayer& layer() { return layer_; }
  // The brush as the layer sees it now (size in layer pixels).
  BrushSettings CurrentBrush() const;
  // A screen position in layer pixels (y down); false without a camera or renderer.
  bool ScreenToLayer(Vector2 screen, Vector2& out) const;
  // A world point in layer pixels and back.
  bool WorldToLayer(Vector2 world, Vector2& out) const;
  Vector2 LayerToWorld(Vector2 pixel) const;
  // Layer pixels per world unit along x.
  float PixelsPerWorldUnit() const;

  void OnDestroy() override;

 private:
  Ref<SpriteRenderer> renderer_;
  std::shared_ptr<Sprite> shown_;
  std::shared_ptr<Texture> baseTexture_;
  PaintLayer layer_;
  bool active_ = false;
  bool stroking_ = false;
  Vector2 last_{0, 0};
  float carried_ = 0.0f;
};

// The texture of a sprite's own rectangle as a new texture (an atlas sprite gives only its part).
std::shared_ptr<Texture> CopySpritePixels(const Sprite& sprite);

}  // namespace platform::paint
