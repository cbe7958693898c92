// The 2D renderer: the world's subsystem that draws every camera's view and the screen overlays.
//
// How to draw with it
//   - Sprites: add a SpriteRenderer to an object and give it a Sprite (sprite.h); cameras are Camera
//     components (camera.h). The renderer needs no other set-up: world.GetSubsystem<Renderer2D>().
//   - Anything else (UI canvases, particles, skeletal meshes, text): derive from Drawable
//     (drawable.h), report GetBounds() and submit triangles in Draw(DrawContext&):
//       ctx.SubmitTriangles(texture /* or null */, vertices, n, indices, m, BlendMode::Alpha);
//       ctx.SubmitQuad(texture, corners, uvRect, color);  ctx.SubmitQuads(texture, quadVerts, count);
//     World drawables give positions in world units; set `space = DrawSpace::Screen` for a
//     drawable whose positions are screen pixels (origin lower left, y up): screen drawables draw
//     after all cameras, sorted among themselves, and are not culled (a canvas draws all its
//     elements from one Draw call, in its own order).
//   - Text: fonts and their glyph caches are in font.h (shared with the UI); TextMesh draws text
//     in the world.
//   - Masks: SpriteMask (sprite_mask.h) with maskInteraction on any drawable.
//   - Roads, ropes, water: SpriteShapeRenderer (sprite_shape.h; GetColliderPoints for an edge
//     collider); lines and trails: LineRenderer, TrailRenderer (line_renderer.h).
//   - Textures with pixel access and the texture cache: texture.h.
//   - The window: the render module (render_module.h) opens it or, with --headless, an
//     offscreen surface drawn by the software painter; SDL events reach other areas through window_events.h;
//     Screenshot::Capture (screenshot.h) and ReadPixel/ReadPixels below read what was drawn.
//   - Conversions: Camera::WorldToScreenPoint / ScreenToWorldPoint / ViewportToWorldPoint ...;
//     Screen::width(), height(), safeArea() in render_device.h.
//
// Each frame (OnRender): every enabled drawable is sorted once (space, sorting layer value,
// sorting order, then the order in which drawables were first enabled); each camera in depth
// order clears its viewport, skips drawables outside its culling mask or its view, and draws the
// rest; consecutive triangles with the same texture and blend mode go out as one batch (screen-
// aligned evenly tinted quads as scaled copies). Batches go to SDL_RenderGeometry, or on the
// offscreen screen to the software painter (soft_painter.h), which paints the whole frame on
// several threads at the end of Render. Then screen drawables are drawn, the beforePresent hook
// runs (screenshots) and the frame is presented. Buffers are kept between frames, so the steady
// state allocates nothing.
//
// Rendering needs an open RenderDevice (render_device.h); without one the renderer does nothing,
// which keeps logic tests free of SDL.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/color32.h"
#include "platform/render/drawable.h"
#include "platform/render/soft_painter.h"

struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;

namespace platform {

class SpriteMask;
class Texture;

class Renderer2D : public Subsystem {
 public:
  explicit Renderer2D(World& world);
  ~Renderer2D() override;

  void OnRender(World&) override;
  void OnEndOfFrame(World&) override;
  // Pictures only the texture cache still holds go (see TextureCache::ReleaseUnused).
  void OnSceneUnloaded(World&) override;

  // Draws every camera and the screen drawables into the device's target without presenting.
  void Render();
  void Present();
  // When false, OnRender draws but does not present (the benchmark and some tests).
  bool autoPresent = true;
  // When false, OnRender does nothing at all: a headless run that measures only simulation.
  bool drawing = true;
  // Runs after drawing and before presenting; the screenshot module captures here.
  std::function<void()> beforePresent;
  // Sees every batch as it goes to SDL (tools and the benchmark's bare reference record them).
  std::function<void(SDL_Texture*, const SDL_Vertex*, int, const int*, int)> batchObserver;

  Camera* MainCamera() const;
  // Enabled cameras in draw order (depth, then order of enabling).
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // The pixel of the last rendered frame at screen point (x, y) (lower-left origin, y up).
  Color32 ReadPixel(int x, int y) const;
  // The whole screen, rows from the top; false without a device.
  bool ReadPixels(std::vector<Color32>& out, int& width, int& height) const;

  struct FrameStats {
    int drawables = 0;  // enabled drawables
    int drawn = 0;      // draw calls made on drawables, over all cameras
    int culled = 0;     // skipped by the view or the culling mask
    int batches = 0;    // triangle batches drawn
    int blits = 0;      // screen-aligned quads drawn as copies or fills (software drawing only)
    int triangles = 0;
    int maskedRuns = 0;    // runs of masked drawables composited through a mask
    bool painted = false;  // drawn by the software painter
    int64_t frame = 0;
  };
  const FrameStats& stats() const { return stats_; }

  // --- used by Drawable, Camera and SpriteMask -------------------------------------------------
  void AddDrawable(Drawable* d);
  void RemoveDrawable(Drawable* d);
  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  void AddMask(SpriteMask* m);
  void RemoveMask(SpriteMask* m);
  size_t drawableCount() const { return drawables_.size(); }

 private:
  friend class DrawContext;

  struct SortItem {
    int layer;
    int order;
    uint64_t sequence;
    Drawable* drawable;
    uint8_t space;
  };
  struct Targets;

  void Append(Texture* texture, BlendMode blend, const Vertex* v, int vn, const int* idx, int in,
              const DrawContext& ctx);
  void AppendQuads(Texture* texture, BlendMode blend, const Vertex* v, int quads, const DrawContext& ctx);
  bool BeginBatch(Texture* texture, BlendMode blend, int vertexCount, int indexCount);
  void Flush();
  void ClipScreenAlignedQuad(SDL_Vertex* quad) const;
  void FillOpaque(const SDL_FRect& rect, Color32 colour);
  void SetClip(const int* rect);                   // x, y, w, h; null for the whole screen
  void FillRect(const int* rect, Color32 colour);  // unblended
  bool FillAlignedQuad(size_t base);
  // A quad taken out of the batch to be drawn another way, and the batch's state to go on with.
  struct OutOfBatch;
  OutOfBatch TakeQuadOut(size_t base);
  void ResumeBatch(const OutOfBatch& out, SDL_Texture* drawnWith, bool drawn = true);
  void SplitLargeTriangles(size_t firstIndex);
  bool CopyAlignedQuad(size_t firstVertex);
  void SetupCameraContext(const Camera& cam, DrawContext& ctx) const;
  void DrawCamera(Camera& cam, bool useTargets);
  void DrawMaskedRun(Camera& cam, DrawContext& ctx, size_t begin, size_t end);
  void BuildMaskTextures(Camera& cam, DrawContext& ctx, uint64_t maskSet);
  uint64_t MasksFor(const Drawable& d, const Camera& cam) const;
  bool EnsureTargets();
  void SortCameras();

  World& world_;
  std::vector<Drawable*> drawables_;
  std::vector<Camera*> cameras_;
  bool shownEmpty_ = false;       // the last frame drawn had nothing to draw
  uint32_t emptyGeneration_ = 0;  // the device it was drawn on
  std::vector<SpriteMask*> masks_;
  std::vector<SortItem> sorted_;
  std::vector<uint32_t> visible_;      // indices into sorted_ for the camera being drawn
  std::vector<Bounds> visibleBounds_;  // their bounds, taken during culling
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  Texture* batchTexture_ = nullptr;
  SDL_Texture* batchSdlTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Alpha;
  uint64_t nextSequence_ = 1;
  FrameStats stats_;
  Targets* targets_ = nullptr;
  uint64_t builtMaskSet_ = 0;
  bool builtMaskValid_ = false;
  bool warnedMaskCount_ = false;
  bool software_ = false;
  bool painting_ = false;  // this frame goes to painter_ (see RenderDevice::DrawsFromPixels)
  std::unique_ptr<SoftPainter> painter_;
  PaintImage batchImage_;
  int cameraClip_[4] = {0, 0, 0, 0};  // the viewport of the camera being drawn, output pixels
};

}  // namespace platform
