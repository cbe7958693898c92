// Canvases: the roots of UI trees. A canvas lays out its RectTransforms, draws its graphics in
// hierarchy order (later siblings on top) through the renderer's draw interface, and tells the
// event system which of them lie under a pointer.
//
//   ScreenSpaceOverlay  drawn over every camera in screen pixels; sorted by sortingOrder.
//   ScreenSpaceCamera   covers the view of worldCamera (the main camera when unset) and is drawn
//                       by that camera in world space, sorted with sprites by sorting layer/order.
//   WorldSpace          stands in the world at its transform; its size is its own sizeDelta.
//
// For the two screen modes the canvas's size in canvas units is the screen (or the camera's
// viewport) divided by the scale factor, which a CanvasScaler sets; the canvas object's local
// scale is that factor, so a pointer movement in pixels divided by the canvas's x scale gives
// canvas units. A canvas inside another one is laid out, drawn and hit as part of the outer one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/input/event_system.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/render/drawable.h"

namespace platform {

class Camera;
class RectTransform;
class Canvas;
class Texture;

enum class RenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// What a graphic draws into: the renderer's context plus the canvas's alpha and clipping.
struct UiDrawContext {
  DrawContext* ctx = nullptr;
  float alpha = 1.0f;
  bool clipped = false;
  Rect clip;  // in draw space, when clipped

  // A quad from draw-space corners (lower left, lower right, upper right, upper left) and a uv
  // rectangle (left, top, width, height; v down). Axis-aligned quads are clipped exactly.
  void Quad(Texture* texture, const Vector2 corners[4], const Rect& uv, Color color) const;
  // Coloured or textured triangles; dropped whole when they lie outside the clip rectangle.
  void Triangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount) const;
};

// Base of everything a canvas draws: images, texts.
class Graphic : public Component {
 public:
  Color color = Color::white();
  // Whether pointers can hit it.
  bool raycastTarget = true;
  // Multiplied into color when drawn; buttons and toggles set it for their states.
  Color stateTint = Color::white();

  RectTransform* rectTransform();
  Canvas* canvas();
  // Draws itself; called by the canvas in hierarchy order.
  virtual void DrawGraphic(UiDrawContext& ui) = 0;
  // Whether a point of the canvas's draw space hits it (inside its rectangle by default).
  virtual bool HitTest(Vector2 drawPoint);

  void Awake() override;

 private:
  Ref<RectTransform> rect_;
};

// Fades a part of the UI tree and switches off its pointers.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;    // buttons and toggles below react
  bool blocksRaycasts = true;  // graphics below can be hit by pointers
  bool ignoreParentGroups = false;
};

// Clips the graphics below it to its own rectangle (scroll views use it on their viewport).
class RectMask2D : public Component {};

enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

// Sets the canvas's scale factor from the screen.
class CanvasScaler : public Component {
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;  // ConstantPixelSize
  Vector2 referenceResolution{1920.0f, 1080.0f};
  // 0: keep the reference width (scale by width), 1: keep the height; in between, a
  // logarithmic blend of the two.
  float matchWidthOrHeight = 0.5f;
  // Instead of the match: the canvas covers at least the reference size both ways (the smaller of
  // the width and height scales), so a layout made for the reference fits any aspect ratio and the
  // extra room goes to the longer side.
  bool expand = false;

  float ComputeScaleFactor(Vector2 screenPixels) const;
};

class Canvas : public Drawable, public PointerRaycaster {
 public:
  // Set before the canvas is enabled (or disable and enable it again after a change).
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // ScreenSpaceCamera and WorldSpace; the main camera when unset

  // Canvas units to screen pixels, as of the last layout.
  float scaleFactor() const { return scaleFactor_; }
  // The canvas's size in its own units, as of the last layout.
  Vector2 size() const;
  RectTransform* rectTransform();

  // Lays out now (the canvas also does it by itself before it draws and before pointers).
  void ForceUpdateLayout();
  // Lays out unless that was done already in this frame.
  void EnsureLayout();

  // A screen point in the canvas's draw space (screen pixels for an overlay, world units else).
  bool ScreenToDrawPoint(Vector2 screen, Vector2& draw) const;
  Vector2 DrawPointToScreen(Vector2 draw) const;
  // A screen point relative to the canvas's centre, in canvas units.
  bool ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint);

  // Graphics drawn in the last layout, bottom first (for tests and tools).
  int graphicCount() const { return static_cast<int>(items_.size()); }

  // --- Drawable / PointerRaycaster --------------------------------------------------------------
  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;
  void Raycast(Vector2 screenPosition, std::vector<PointerHit>& out) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Item {
    Graphic* graphic;
    float alpha;
    int clip;  // index into clips_, -1 for none
    bool blocks;
  };
  void Layout(RectTransform& rt, float alpha, bool blocks, bool interactable, int clip);
  void LayoutChildren(RectTransform& rt, float alpha, bool blocks, bool interactable, int clip);
  Camera* ViewCamera() const;
  bool IsNested() const;

  std::vector<Item> items_;
  std::vector<Rect> clips_;
  float scaleFactor_ = 1.0f;
  int64_t inputLayoutFrame_ = -1;
  int64_t anyLayoutFrame_ = -1;
  int64_t renderLayoutFrame_ = -1;
  Ref<RectTransform> rect_;
  bool registered_ = false;
};

}  // namespace platform
