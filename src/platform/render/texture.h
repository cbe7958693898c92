// Textures: pixels kept in memory (RGBA, rows from the top) with a GPU copy made on first use.
// Pixel access reads and writes the memory copy; Apply() uploads what changed since the last upload.
// SVG textures keep their source so they can be rasterised again at a higher resolution when the
// camera zooms in (the renderer asks; see TextureCache::RequestResolution). A run that draws
// nothing can defer SVG rasters until pixels are first needed (SetDeferSvgRasters): the size is
// known from the document's width and height at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/color32.h"
#include "platform/render/soft_painter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  Texture(int width, int height, Color32 fill = {0, 0, 0, 0});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, Color32 fill = {0, 0, 0, 0});
  // A copy of any SDL surface, converted to RGBA.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
  // Loads a PNG (or any format SDL_image reads) or an SVG rasterised at width x height (0: the
  // SVG's own size; one of them 0: keeps the aspect). Not cached: see TextureCache. On a missing
  // or corrupt file: one error line and the fallback texture's copy (valid() is false).
  static std::shared_ptr<Texture> Load(const std::string& path, int width = 0, int height = 0);
  // An SVG document held in memory, rasterised at the given size.
  static std::shared_ptr<Texture> FromSvg(std::string svgText, int width = 0, int height = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& path() const { return path_; }
  bool valid() const { return valid_; }
  bool isVector() const { return !svgSource_.empty(); }
  // Pixels of the texture per pixel of the SVG's own size (1 for bitmaps).
  float rasterScale() const { return rasterScale_; }

  // --- pixel access (x right, y down from the top row) ---------------------------------------
  Color32 GetPixel(int x, int y) const;    // clamped to the edges
  void SetPixel(int x, int y, Color32 c);  // outside: ignored
  // Copies the region into out (width*height pixels, row by row); false if it leaves the texture.
  bool GetPixels(const RectInt& region, Color32* out) const;
  bool SetPixels(const RectInt& region, const Color32* pixels);
  void Fill(Color32 c);
  // Direct access; call MarkChanged for what was written.
  Color32* data() {
    BeforeChange();
    EnsurePixels();
    modified_ = true;  // may be written through
    return pixels_.data();
  }
  const Color32* data() const {
    EnsurePixels();
    return pixels_.data();
  }
  void MarkChanged(const RectInt& region);
  void MarkAllChanged() { MarkChanged({0, 0, width_, height_}); }
  // Uploads the changed region to the GPU copy (if there is one; otherwise it is made on first use).
  void Apply();
  // Uploads exactly this region now.
  void UploadRegion(const RectInt& region);
  const RectInt& pendingRegion() const { return dirty_; }

  FilterMode filterMode = FilterMode::Bilinear;

  // Replaces the pixels by a new raster of the SVG at rasterScale times its own size.
  bool Rasterise(float rasterScale);

  // The GPU copy for the current render device (made or refreshed here). Null without a device.
  // An SVG picture never written to lets its pixels go once the copy is made.
  SDL_Texture* Bind();
  // True when every pixel was opaque at the last upload (opaque textures are drawn unblended).
  bool opaque() const { return opaque_; }
  // True when every pixel had one colour at the last upload (drawn as a plain fill where it can).
  bool uniform() const { return uniform_; }
  Color32 uniformColour() const { return uniformColour_; }
  // Size of the GPU copy made by the last Bind (smaller than the pixels when reduced).
  int boundWidth() const { return gpuWidth_; }
  int boundHeight() const { return gpuHeight_; }
  // The pixels as the software painter reads them (rasterised first if pending, and kept from
  // then on), with opaque() and uniform() brought up to date for what changed.
  PaintImage PaintSource();
  // An SDL surface over the pixel memory (no copy), freed by the caller with SDL_FreeSurface.
  SDL_Surface* WrapAsSurface();

  // A small magenta-and-white checker shown where an image could not be loaded.
  static std::shared_ptr<Texture> Fallback();
  // A 1x1 white texture, for untinted coloured quads that must share a batch with textured ones.
  static Texture* White();

  // When on, SVGs loaded from then on are rasterised only when their pixels are first needed
  // (pixel access, drawing); their size is read from the document. For runs that do not draw.
  static void SetDeferSvgRasters(bool on);
  static bool deferSvgRasters();
  // Whether the pixels are still to be rasterised: a deferred SVG, or one whose pixels were let go
  // once the renderer had its copy (see Bind).
  bool rasterPending() const { return rasterPending_; }
  // The width and height attributes of an SVG document's root element in whole pixels; false
  // when it has none (or not as plain numbers of pixels).
  static bool SvgDocumentSize(const std::string& svgText, int& width, int& height);

  // Widest GPU copy the software renderer gets: wider ones are reduced (they cost memory and
  // time there and show no more detail at the sizes headless runs draw).
  static constexpr int kSoftwareMaxWidth = 2048;

 private:
  void ReleaseGpu();
  // Before the pixels change or go: a frame still being painted from them is painted first.
  void BeforeChange();
  // Runs a deferred raster (const: a pending raster is not a visible change).
  void EnsurePixels() const;
  bool LoadSvgPixels(float scale, int width, int height);
  void AdoptSurface(SDL_Surface* s);
  void UploadReduced();
  // Brings opaque_ and uniform_ up to date: from the whole picture (null), or after a change to
  // one region.
  void NoteColours(const RectInt* changed);
  bool RegionOpaque(const RectInt& r) const;
  bool AllOneColour();
  bool RegionIsColour(const RectInt& r, Color32 colour) const;
  // Brings rowSpans_ up to date for rows y0 .. y1 - 1.
  void NoteRowSpans(int y0, int y1);

  int width_ = 0, height_ = 0;
  mutable std::vector<Color32> pixels_;
  mutable bool rasterPending_ = false;
  int pendingWidth_ = 0, pendingHeight_ = 0;      // the size asked for at load
  int rasterArgWidth_ = 0, rasterArgHeight_ = 0;  // the size the last raster was asked for
  std::string path_;
  std::string svgSource_;
  float rasterScale_ = 1.0f;
  int svgWidth_ = 0, svgHeight_ = 0;  // the SVG's own size
  bool valid_ = true;
  RectInt dirty_{};
  SDL_Texture* gpu_ = nullptr;
  uint32_t gpuGeneration_ = 0;
  int gpuWidth_ = 0, gpuHeight_ = 0;
  bool opaque_ = false;
  bool uniform_ = false;
  Color32 uniformColour_{};
  bool modified_ = false;               // written through pixel access since it was loaded
  bool paintReady_ = false;             // opaque_/uniform_ worked out for the painter
  RectInt paintDirty_{};                // changed since the painter last looked
  std::vector<int32_t> rowSpans_;       // per row, what is not clear (PaintImage::rowSpans)
  uint64_t paintStamp_ = ~uint64_t{0};  // the painter's recording it was last used in
  int gpuReduce_ = 1;                   // source pixels per GPU pixel along each side
  std::vector<Color32> reduced_;        // scratch for reduced uploads
  FilterMode gpuFilter_ = FilterMode::Bilinear;
};

// Textures by path and requested size; a path is read once per size.
namespace TextureCache {
std::shared_ptr<Texture> Get(const std::string& path, int width = 0, int height = 0);
// Asks for an SVG texture to be rasterised so that it has at least scaleNeeded pixels per pixel of
// its own size; the raster runs at the end of the frame, at most one per frame, in steps of two.
void RequestResolution(Texture* texture, float scaleNeeded);
// Runs one waiting raster (the renderer calls this at the end of each frame).
void ProcessRequests();
void Clear();
// Lets go of the pictures nothing but the cache holds any more (the renderer calls this when a
// scene is unloaded, so a run's memory does not grow with every scene it has seen); how many went.
size_t ReleaseUnused();
size_t Size();
// Largest side a raster may reach.
inline constexpr int kMaxRasterSide = 4096;
}  // namespace TextureCache

}  // namespace platform
