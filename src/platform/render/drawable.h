// The low-level draw interface. Everything visible (sprites, sprite shapes, lines, text, particles,
// skeletal meshes, UI canvases) is a Drawable: a component with a sorting layer and order and
// bounds, which the renderer asks to Draw into a DrawContext once per camera that sees it. A
// drawable submits textured or coloured triangles; the renderer batches them in sorted order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/math/rect.h"
#include "platform/render/color32.h"

struct SDL_Vertex;

namespace platform {

class Camera;
class Renderer2D;
class Texture;

// One vertex as a drawable submits it. position: world units for world drawables, screen pixels
// (origin lower left, y up) for screen drawables. uv: texture coordinates, v down from the top row.
struct Vertex {
  Vector2 position;
  Color32 color{255, 255, 255, 255};
  Vector2 uv;
};

enum class BlendMode : uint8_t { Alpha, Additive, Multiply, Opaque };

// Where drawables stand: world objects seen through cameras, or the screen (overlay canvases),
// drawn after every camera in screen pixels.
enum class DrawSpace : uint8_t { World, Screen };

enum class SpriteMaskInteraction : uint8_t { None, VisibleInsideMask, VisibleOutsideMask };

// Named sorting layers, each with a value; lower values draw first. "Default" is 0.
namespace SortingLayers {
void Define(std::string_view name, int value);
// The value of a named layer; 0 (and one error line) for an unknown name.
int ValueOf(std::string_view name);
// The name of the layer with this value, or "" when none is named.
std::string_view NameOf(int value);
}  // namespace SortingLayers

// What a drawable draws into. The context transforms positions to output pixels and appends the
// triangles to the current batch; nothing here allocates once the batch buffers have grown.
class DrawContext {
 public:
  // texture null: plain coloured triangles. indices: triangles as index triples into vertices.
  void SubmitTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend = BlendMode::Alpha);
  // A quad from its corners (lower left, lower right, upper right, upper left) and a uv rectangle
  // (x, y = left, top in 0..1 with v down; width, height), tinted by color.
  void SubmitQuad(Texture* texture, const Vector2 corners[4], const Rect& uv, Color32 color,
                  BlendMode blend = BlendMode::Alpha);
  // Two triangles per quad, for particle-like runs: 4 vertices per quad, in the corner order above.
  void SubmitQuads(Texture* texture, const Vertex* vertices, int quadCount, BlendMode blend = BlendMode::Alpha);

  // The camera being drawn (null for screen drawables).
  const Camera* camera() const { return camera_; }
  DrawSpace space() const { return space_; }
  // Output pixels per world unit under this camera (1 for screen drawables).
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // A position of this context's space in output pixels (origin top left, y down, as SDL draws).
  Vector2 ToOutput(Vector2 p) const { return {a_ * p.x + c_ * p.y + tx_, b_ * p.x + d_ * p.y + ty_}; }
  // The visible area in this context's space (world units or screen pixels).
  const Bounds& visibleBounds() const { return visible_; }

 private:
  friend class Renderer2D;
  Renderer2D* renderer_ = nullptr;
  const Camera* camera_ = nullptr;
  DrawSpace space_ = DrawSpace::World;
  float pixelsPerUnit_ = 1.0f;
  float a_ = 1, b_ = 0, c_ = 0, d_ = 1, tx_ = 0, ty_ = 0;
  Bounds visible_;
};

class Drawable : public Component {
 public:
  // Sorting: by sortingLayer value, then sortingOrder, then the order of first enabling.
  int sortingLayer = 0;
  int sortingOrder = 0;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  DrawSpace space = DrawSpace::World;

  void SetSortingLayer(std::string_view name) { sortingLayer = SortingLayers::ValueOf(name); }
  std::string_view sortingLayerName() const { return SortingLayers::NameOf(sortingLayer); }

  // The world-space box around what Draw submits (screen pixels for screen drawables); cameras
  // skip the drawable when it lies outside their view.
  virtual Bounds GetBounds() const = 0;
  virtual void Draw(DrawContext& ctx) = 0;

  // True when some camera drew it in the last rendered frame.
  bool isVisible() const { return visibleFrame_ == lastRenderedFrame_; }

  // Subclasses that override these must call the base: they join and leave the renderer's list.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer2D;
  int registryIndex_ = -1;
  uint64_t sequence_ = 0;
  int64_t visibleFrame_ = -1;
  static inline int64_t lastRenderedFrame_ = -2;
};

}  // namespace platform
