/*
 * Holds RGBA pixels on the CPU and keeps two consumers in step with them: an SDL texture made on
 * demand, and a software painter that reads the pixels directly. Pixels come from a surface, an
 * image file or an SVG, whose source text is kept so that it can be rasterised later or again at
 * another scale. Writes collect in two dirty rectangles, one per consumer, and each consumer
 * clears its own. SVG pixels may be absent while a raster is pending, so code that touches them
 * calls EnsurePixels first or relies on a caller that did. The cache at the end shares textures
 * and spreads sharper rasters over several calls.
 */
#include "platform/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>

#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/core/svg_check.h"
#include "platform/core/svg_header.h"
#include "platform/render/render_device.h"

namespace platform {

namespace {

bool EndsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string& why) { return File::Read(path, out, &why); }

// The bounding box of both, so it may cover pixels in neither: {2,2,1,1} and {5,4,1,1} give
// {2,2,4,3}. An empty side is skipped, as its zero corner would otherwise stretch the box to the
// origin.
RectInt Union(const RectInt& a, const RectInt& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
  return {x0, y0, x1 - x0, y1 - y0};
}

// Read by Load alone, so a change affects later loads and not textures that already exist.
bool g_deferSvgRasters = false;

// The size an SVG of its own size svgW x svgH is rasterised at when width x height is asked for
// (0 for either keeps the shape; both 0: its own size times scale), within the raster limit.
void RasterRequest(int svgW, int svgH, float scale, int& width, int& height) {
  // For a 200x100 document, scale 1.5 with no size gives 300x150, and a height of 50 alone gives a
  // width of 100. The scale counts only when neither side is given.
  if (width <= 0 && height <= 0) {
    width = static_cast<int>(std::lround(static_cast<float>(svgW) * scale));
    height = static_cast<int>(std::lround(static_cast<float>(svgH) * scale));
  } else if (width <= 0) {
    width = static_cast<int>(std::lround(static_cast<float>(height) * svgW / svgH));
  } else if (height <= 0) {
    height = static_cast<int>(std::lround(static_cast<float>(width) * svgH / svgW));
  }
  width = std::clamp(width, 1, TextureCache::kMaxRasterSide);
  height = std::clamp(height, 1, TextureCache::kMaxRasterSide);
}

// The value of attribute `name` in the tag starting at `tag`, or empty.
std::string AttributeIn(const std::string& text, size_t tag, size_t tagEnd, const std::string& name) {
  size_t at = tag;
  while ((at = text.find(name, at)) != std::string::npos && at < tagEnd) {
    // Whitespace must come before the name, or a search for width would stop at the end of
    // stroke-width. A rejected match moves the search on past it.
    bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]));
    size_t eq = at + name.size();
    if (wordStart && eq + 1 < text.size() && text[eq] == '=' && (text[eq + 1] == '"' || text[eq + 1] == '\'')) {
      size_t close = text.find(text[eq + 1], eq + 2);
      if (close == std::string::npos || close > tagEnd) return {};
      return text.substr(eq + 2, close - eq - 2);
    }
    at = eq;
  }
  return {};
}

// The part of r inside a w x h image: {-2,0,5,5} in a 4x4 image becomes {0,0,3,4}. With no overlap
// the result is an empty rectangle, which Union then ignores.
RectInt ClampTo(const RectInt& r, int w, int h) {
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(w, r.xMax()), y1 = std::min(h, r.yMax());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void Texture::SetDeferSvgRasters(bool on) { g_deferSvgRasters = on; }
bool Texture::deferSvgRasters() { return g_deferSvgRasters; }

// Reads the size from the first svg tag without rasterising. Both attributes must be positive
// whole numbers of at most six digits, bare or with px: 120 and 120px pass, 50% and 12.5 do not.
// The outputs are written only on success, so a caller's values survive a false.
bool Texture::SvgDocumentSize(const std::string& svgText, int& width, int& height) {
  size_t tag = svgText.find("<svg");
  if (tag == std::string::npos) return false;
  size_t tagEnd = svgText.find('>', tag);
  if (tagEnd == std::string::npos) return false;
  auto whole = [](const std::string& v, int& out) {
    std::string digits = v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0 ? v.substr(0, v.size() - 2) : v;
    if (digits.empty() || digits.size() > 6) return false;
    for (char ch : digits) {
      if (ch < '0' || ch > '9') return false;
    }
    out = std::stoi(digits);
    return out > 0;
  };
  int w = 0, h = 0;
  if (!whole(AttributeIn(svgText, tag, tagEnd, "width"), w) || !whole(AttributeIn(svgText, tag, tagEnd, "height"), h)) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

// Runs the raster that Load or Bind put off. It is const because plain reads trigger it.
void Texture::EnsurePixels() const {
  if (!rasterPending_) return;
  // Cleared before the attempt, so a document that fails is not rasterised again at each read; the
  // magenta pixels below stand in from then on.
  rasterPending_ = false;
  auto* self = const_cast<Texture*>(this);
  if (!self->LoadSvgPixels(1.0f, pendingWidth_, pendingHeight_)) {
    Log::Error("render: cannot rasterise SVG ", path_, ": ", IMG_GetError());
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{255, 0, 255, 255});
    self->valid_ = false;
    self->paintReady_ = false;
  }
}

Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {
  dirty_ = {0, 0, width_, height_};
}

// Recorded painting may still point into the pixels, so BeforeChange has to run before they are
// freed.
Texture::~Texture() {
  BeforeChange();
  ReleaseGpu();
}

// PaintSource hands out raw pointers and stamps the texture with the current recording. An equal
// stamp means that this recording may still use them, so the painter is fenced before the pixels
// change or move. Writers call this first.
void Texture::BeforeChange() {
  if (paintStamp_ == SoftPainter::RecordingStamp()) SoftPainter::Fence();
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color32 fill) {
  return std::make_shared<Texture>(width, height, fill);
}

// Replaces pixels and size with the surface's. The caller still owns s; only a converted copy is
// freed here.
void Texture::AdoptSurface(SDL_Surface* s) {
  BeforeChange();
  // The opacity, colour and row span notes describe the old picture, so the next PaintSource must
  // scan everything afresh.
  paintReady_ = false;
  SDL_Surface* rgba =
      s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    Log::Error("render: cannot convert an image to RGBA: ", SDL_GetError());
    return;
  }
  width_ = rgba->w;
  height_ = rgba->h;
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may include padding, while pixels_ has none.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(&pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                static_cast<size_t>(width_) * 4);
  }
  SDL_UnlockSurface(rgba);
  if (rgba != s) SDL_FreeSurface(rgba);
  dirty_ = {0, 0, width_, height_};
}

// Copies the surface, which the caller still has to free. A null surface gives a null texture, not
// the fallback.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  auto t = std::make_shared<Texture>(1, 1);
  t->AdoptSurface(surface);
  return t;
}

// A checkerboard of 4 pixel squares: at x 5, y 1 the sum is 1 + 0, odd, hence magenta. The cleared
// valid_ tells it from a loaded picture, while callers still get a texture they can draw.
std::shared_ptr<Texture> Texture::Fallback() {
  auto t = std::make_shared<Texture>(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool odd = ((x / 4) + (y / 4)) % 2 != 0;
      t->pixels_[static_cast<size_t>(y * 8 + x)] = odd ? Color32{255, 0, 255, 255} : Color32{255, 255, 255, 255};
    }
  }
  t->valid_ = false;
  return t;
}

Texture* Texture::White() {
  static Texture* white = new Texture(1, 1, Color32{255, 255, 255, 255});  // lives for the process
  return white;
}

// Rasterises svgSource_ and adopts the result. The document's own size is needed to turn a scale
// into pixels; it comes from the header if possible, else from a first raster at the natural size.
// That first raster is kept when the natural size is what was asked for.
bool Texture::LoadSvgPixels(float scale, int width, int height) {
  if (!SvgIsWhole(svgSource_)) {
    SDL_SetError("not a whole SVG document with a size");
    return false;
  }
  // The stream reads svgSource_ in place, so the string must not change until the stream is
  // closed.
  SDL_RWops* rw = SDL_RWFromConstMem(svgSource_.data(), static_cast<int>(svgSource_.size()));
  if (!rw) return false;
  SDL_Surface* s = nullptr;
  if (svgWidth_ == 0) SvgDocumentSize(svgSource_, svgWidth_, svgHeight_);  // no raster needed to know it
  if (svgWidth_ == 0) {
    s = IMG_LoadSVG_RW(rw);
    if (s) {
      svgWidth_ = s->w;
      svgHeight_ = s->h;
      rasterArgWidth_ = 0;  // its own size
      rasterArgHeight_ = 0;
    }
    if (s && (width > 0 || height > 0 || scale != 1.0f)) {
      SDL_FreeSurface(s);
      s = nullptr;
      // The first raster has consumed the stream; the sized one must read from the start again.
      SDL_RWseek(rw, 0, RW_SEEK_SET);
    }
  }
  if (!s && svgWidth_ > 0) {
    RasterRequest(svgWidth_, svgHeight_, scale, width, height);
    s = IMG_LoadSizedSVG_RW(rw, width, height);
    rasterArgWidth_ = width;    // the rasteriser rounds its own way: asking again for the size it
    rasterArgHeight_ = height;  // made could give another scale, so the request is kept
  }
  SDL_RWclose(rw);
  if (!s) return false;
  AdoptSurface(s);
  SDL_FreeSurface(s);
  // Raster pixels per document unit: a 64 wide document rasterised 128 wide has scale 2.
  // RequestResolution and ProcessRequests compare against this.
  rasterScale_ = svgWidth_ > 0 ? static_cast<float>(width_) / static_cast<float>(svgWidth_) : 1.0f;
  return true;
}

std::shared_ptr<Texture> Texture::FromSvg(std::string svgText, int width, int height) {
  auto t = std::make_shared<Texture>(1, 1);
  t->svgSource_ = std::move(svgText);
  if (!t->LoadSvgPixels(1.0f, width, height)) {
    Log::Error("render: cannot rasterise an SVG document: ", IMG_GetError());
    auto f = Fallback();
    return f;
  }
  return t;
}

// Does not return null: a failure is logged and gives a fallback that carries the path. For an
// SVG, width or height may be zero to keep the shape; other images are resized only when both are
// given.
std::shared_ptr<Texture> Texture::Load(const std::string& path, int width, int height) {
  std::string bytes, why;
  if (!ReadWholeFile(path, bytes, why)) {
    Log::Error("render: cannot read image ", path, ": ", why);
    auto f = Fallback();
    f->path_ = path;
    return f;
  }
  if (EndsWithSvg(path)) {
    if (!SvgIsWhole(bytes)) {
      // Known at once, even when the raster itself waits until it is drawn.
      Log::Error("render: cannot use image ", path, ": not a whole SVG document with a size (cut short?)");
      auto f = Fallback();
      f->path_ = path;
      return f;
    }
    if (std::string problem = SvgProblem(bytes); !problem.empty()) {
      Log::Error("render: cannot use image ", path, ": SVG not well formed: ", problem);
      auto f = Fallback();
      f->path_ = path;
      return f;
    }
    auto t = std::make_shared<Texture>(1, 1);
    t->path_ = path;
    t->svgSource_ = std::move(bytes);
    int w = 0, h = 0;
    // Deferring needs a size for the texture to report before it has pixels. A document whose
    // header does not give one is rasterised at once.
    if (g_deferSvgRasters && SvgDocumentSize(t->svgSource_, w, h)) {
      // The size the raster will have (as LoadSvgPixels works it out); the pixels come later.
      t->svgWidth_ = w;
      t->svgHeight_ = h;
      int rw = width, rh = height;
      RasterRequest(w, h, 1.0f, rw, rh);
      // The rasteriser fits the picture into the box asked for, keeping its shape, in floats.
      float fit =
          std::min(static_cast<float>(rw) / static_cast<float>(w), static_cast<float>(rh) / static_cast<float>(h));
      // A 100x50 document asked to fit 50x50 has ratios 0.5 and 1, so fit is 0.5 and the texture
      // reports 50x25.
      t->width_ = std::max(1, static_cast<int>(std::ceil(static_cast<float>(w) * fit)));
      t->height_ = std::max(1, static_cast<int>(std::ceil(static_cast<float>(h) * fit)));
      t->rasterScale_ = static_cast<float>(t->width_) / static_cast<float>(w);
      t->pixels_.clear();
      // The request is kept as it came in, not the fitted size, so that EnsurePixels passes
      // LoadSvgPixels the same arguments an immediate load would.
      t->pendingWidth_ = width;
      t->pendingHeight_ = height;
      t->rasterPending_ = true;
      t->dirty_ = {0, 0, t->width_, t->height_};
      return t;
    }
    if (!t->LoadSvgPixels(1.0f, width, height)) {
      Log::Error("render: cannot rasterise SVG ", path, ": ", IMG_GetError());
      auto f = Fallback();
      f->path_ = path;
      return f;
    }
    return t;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The second argument makes SDL_image close the stream, whether or not decoding succeeds.
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    Log::Error("render: cannot decode image ", path, ": ", IMG_GetError());
    auto f = Fallback();
    f->path_ = path;
    return f;
  }
  if (width > 0 && height > 0 && (width != s->w || height != s->h)) {
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (scaled) {
      // Without this the blit would blend onto the transparent target and alter the colours of
      // see-through pixels instead of copying them. If the target cannot be made, the image keeps
      // its own size.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_BlitScaled(s, nullptr, scaled, nullptr);
      SDL_FreeSurface(s);
      s = scaled;
    }
  }
  auto t = std::make_shared<Texture>(1, 1);
  t->path_ = path;
  t->AdoptSurface(s);
  SDL_FreeSurface(s);
  return t;
}

// Makes the picture again from its SVG source, at scale times the document's own size. Textures
// without a source return false and stay as they are.
bool Texture::Rasterise(float scale) {
  if (!isVector()) return false;
  bool wasPending = rasterPending_;
  // A raster still pending from before would otherwise replace the new one at the next read, at
  // the old size.
  rasterPending_ = false;
  if (!LoadSvgPixels(scale, 0, 0)) {
    rasterPending_ = wasPending;  // the pixels it had, or the raster still to come, stand
    Log::Error("render: cannot rasterise SVG ", path_, " again: ", IMG_GetError());
    return false;
  }
  return true;
}

// Coordinates outside the picture read the nearest edge pixel. The pending raster runs before the
// clamping, since it sets the final width and height.
Color32 Texture::GetPixel(int x, int y) const {
  EnsurePixels();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// Writes outside the picture are ignored, unlike reads, which clamp.
void Texture::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  BeforeChange();
  EnsurePixels();
  // Bind frees the pixels of an SVG picture because the source can restore them. Written pixels
  // cannot be restored that way, and this flag makes Bind keep them.
  modified_ = true;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
  MarkChanged({x, y, 1, 1});
}

// Copies r into out as tightly packed rows, so out needs room for r.width * r.height colours. An
// empty or partly outside rectangle is refused as a whole and out is left alone.
bool Texture::GetPixels(const RectInt& r, Color32* out) const {
  if (r.x < 0 || r.y < 0 || r.xMax() > width_ || r.yMax() > height_ || r.empty()) return false;
  EnsurePixels();
  for (int y = 0; y < r.height; ++y) {
    std::memcpy(out + static_cast<ptrdiff_t>(y) * r.width,
                &pixels_[static_cast<size_t>(r.y + y) * static_cast<size_t>(width_) + static_cast<size_t>(r.x)],
                static_cast<size_t>(r.width) * 4);
  }
  return true;
}

// Takes tightly packed rows, as GetPixels gives them, and likewise refuses an empty or partly
// outside rectangle before anything is written.
bool Texture::SetPixels(const RectInt& r, const Color32* in) {
  if (r.x < 0 || r.y < 0 || r.xMax() > width_ || r.yMax() > height_ || r.empty()) return false;
  BeforeChange();
  EnsurePixels();
  modified_ = true;
  for (int y = 0; y < r.height; ++y) {
    std::memcpy(&pixels_[static_cast<size_t>(r.y + y) * static_cast<size_t>(width_) + static_cast<size_t>(r.x)],
                in + static_cast<ptrdiff_t>(y) * r.width, static_cast<size_t>(r.width) * 4);
  }
  MarkChanged(r);
  return true;
}

void Texture::Fill(Color32 c) {
  BeforeChange();
  EnsurePixels();
  modified_ = true;
  std::fill(pixels_.begin(), pixels_.end(), c);
  MarkAllChanged();
}

// The two rectangles are cleared at different times, dirty_ once the SDL copy is up to date and
// paintDirty_ by PaintSource, so one consumer catching up does not hide changes from the other.
void Texture::MarkChanged(const RectInt& region) {
  dirty_ = Union(dirty_, ClampTo(region, width_, height_));
  paintDirty_ = Union(paintDirty_, ClampTo(region, width_, height_));
}

// SDL destroys a renderer's textures along with it. A handle from an earlier generation is
// therefore only forgotten, as destroying it would touch freed memory.
void Texture::ReleaseGpu() {
  if (gpu_ && gpuGeneration_ == RenderDevice::Generation() && RenderDevice::IsOpen()) {
    SDL_DestroyTexture(gpu_);
  }
  gpu_ = nullptr;
}

void Texture::UploadRegion(const RectInt& region) {
  RectInt r = ClampTo(region, width_, height_);
  if (r.empty() || !gpu_ || gpuGeneration_ != RenderDevice::Generation()) return;
  // A box-filtered copy has no one-to-one match for the changed pixels, so it is rebuilt whole.
  if (gpuReduce_ > 1) {
    NoteColours(nullptr);
    UploadReduced();
    return;
  }
  // Comes before the upload also because its opacity scan calls EnsurePixels, which brings back
  // pixels that Bind had freed before their address is taken below.
  NoteColours(&r);
  SDL_Rect sr{r.x, r.y, r.width, r.height};
  // The pointer starts at the region's first pixel but the pitch is that of a full row, so SDL
  // steps over the pixels beside the region.
  SDL_UpdateTexture(gpu_, &sr,
                    &pixels_[static_cast<size_t>(r.y) * static_cast<size_t>(width_) + static_cast<size_t>(r.x)],
                    width_ * 4);
}

// Sends pending changes now instead of at the next Bind. It does not create the SDL texture.
void Texture::Apply() {
  if (dirty_.empty()) return;
  if (gpu_ && gpuGeneration_ == RenderDevice::Generation()) {
    UploadRegion(dirty_);
    dirty_ = {};
  } else if (RenderDevice::DrawsFromPixels()) {
    dirty_ = {};  // the software painter reads the pixels themselves: nothing waits
  }
  // Otherwise the whole texture goes up when it is first bound.
}

// Refreshes opaque_ and uniform_; null means the whole picture is scanned.
void Texture::NoteColours(const RectInt* changed) {
  if (!changed) {
    opaque_ = RegionOpaque({0, 0, width_, height_});
    uniform_ = AllOneColour();
    return;
  }
  // An opaque picture can only lose that through the changed region. One that was not opaque needs
  // a full scan, as the change may have covered its last see-through pixel.
  opaque_ = opaque_ ? RegionOpaque(*changed) : RegionOpaque({0, 0, width_, height_});
  // Only the changed region is read: a one-colour texture stays so if the region keeps its colour
  // (one that turns one-coloured by a change is still drawn right, as a copy).
  uniform_ = uniform_ && RegionIsColour(*changed, uniformColour_);
}

// Stops at the first pixel that differs, and sets uniformColour_ only when all match.
bool Texture::AllOneColour() {
  EnsurePixels();
  if (pixels_.empty()) return false;
  const Color32 first = pixels_.front();
  for (const Color32& c : pixels_) {
    if (c.r != first.r || c.g != first.g || c.b != first.b || c.a != first.a) return false;
  }
  uniformColour_ = first;
  return true;
}

// Does not call EnsurePixels itself; NoteColours runs RegionOpaque first, which does.
bool Texture::RegionIsColour(const RectInt& r, Color32 colour) const {
  for (int y = r.y; y < r.yMax(); ++y) {
    const Color32* row = &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)];
    for (int x = r.x; x < r.xMax(); ++x) {
      const Color32& c = row[x];
      if (c.r != colour.r || c.g != colour.g || c.b != colour.b || c.a != colour.a) return false;
    }
  }
  return true;
}

bool Texture::RegionOpaque(const RectInt& r) const {
  EnsurePixels();
  for (int y = r.y; y < r.yMax(); ++y) {
    const Color32* row = &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)];
    for (int x = r.x; x < r.xMax(); ++x) {
      if (row[x].a != 255) return false;
    }
  }
  return true;
}

// Averages each f x f block into one pixel. It reads pixels_ as they stand, so a pending raster
// must have run before.
void Texture::UploadReduced() {
  // In the software renderer very wide textures get a box-filtered reduction as their GPU copy
  // (texture coordinates are fractions, so nothing else changes).
  int f = gpuReduce_;
  int w = gpuWidth_, h = gpuHeight_;
  reduced_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int dy = 0; dy < f && y * f + dy < height_; ++dy) {
        for (int dx = 0; dx < f && x * f + dx < width_; ++dx) {
          const Color32& c =
              pixels_[static_cast<size_t>(y * f + dy) * static_cast<size_t>(width_) + static_cast<size_t>(x * f + dx)];
          // Colours are weighted by alpha so that invisible pixels do not tint the edges. One
          // opaque red pixel among three clear ones gives red 255 * 255 / 255 = 255 and alpha 255
          // / 4 = 63. Blocks at the right and bottom may be cut short, hence the count n.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
          ++n;
        }
      }
      Color32 out{};
      if (a > 0)
        out = {static_cast<uint8_t>(r / a), static_cast<uint8_t>(g / a), static_cast<uint8_t>(b / a),
               static_cast<uint8_t>(a / std::max(n, 1))};
      reduced_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = out;
    }
  }
  SDL_UpdateTexture(gpu_, nullptr, reduced_.data(), w * 4);
}

// Returns the SDL texture for the current renderer, created or brought up to date first, or null
// without a renderer or when creation fails. The texture stays owned by this object.
SDL_Texture* Texture::Bind() {
  SDL_Renderer* r = RenderDevice::Renderer();
  if (!r) return nullptr;
  int reduce = 1;
  if (RenderDevice::IsSoftware()) {
    while (width_ / reduce > kSoftwareMaxWidth) ++reduce;
  }
  // Rounded up so that leftover columns and rows get a pixel of their own: 5 wide reduced by 2
  // gives 3.
  int gw = (width_ + reduce - 1) / reduce, gh = (height_ + reduce - 1) / reduce;
  // A new raster scale can change the size and a reopened renderer the generation; either way the
  // old copy cannot be updated in place.
  if (gpu_ && (gpuGeneration_ != RenderDevice::Generation() || gpuWidth_ != gw || gpuHeight_ != gh)) {
    if (gpuGeneration_ == RenderDevice::Generation()) SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
  }
  if (!gpu_) {
    EnsurePixels();
    gpu_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, gw, gh);
    if (!gpu_) {
      Log::Error("render: cannot create a ", gw, "x", gh, " texture: ", SDL_GetError());
      return nullptr;
    }
    gpuGeneration_ = RenderDevice::Generation();
    gpuWidth_ = gw;
    gpuHeight_ = gh;
    gpuReduce_ = reduce;
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu_, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    gpuFilter_ = filterMode;
    if (reduce > 1) UploadReduced();
    else SDL_UpdateTexture(gpu_, nullptr, pixels_.data(), width_ * 4);
    NoteColours(nullptr);
    dirty_ = {};
    // A picture rasterised from its SVG and never written to lives on in the renderer's copy;
    // the pixels here would only double its memory. Reading them again rasterises them anew.
    // (The software painter reads the pixels themselves, so there they stay.)
    if (isVector() && !modified_ && !pixels_.empty() && !RenderDevice::DrawsFromPixels()) {
      pixels_.clear();
      pixels_.shrink_to_fit();
      reduced_.clear();
      reduced_.shrink_to_fit();
      // The arguments of the last raster, not its resulting size, so the pixels come back with the
      // dimensions the SDL copy was made for.
      pendingWidth_ = rasterArgWidth_;
      pendingHeight_ = rasterArgHeight_;
      rasterPending_ = true;
    }
  } else if (!dirty_.empty()) {
    if (gpuReduce_ > 1) UploadReduced();
    else UploadRegion(dirty_);
    dirty_ = {};
  }
  // filterMode can be set between draws; it is picked up here without uploading the pixels again.
  if (gpuFilter_ != filterMode) {
    SDL_SetTextureScaleMode(gpu_, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    gpuFilter_ = filterMode;
  }
  return gpu_;
}

// Lends the painter pointers into pixels_ and rowSpans_ without copying. The first call after a
// new picture scans everything, later ones only the rows and region changed since. An empty image
// is returned if the pixels do not match the size.
PaintImage Texture::PaintSource() {
  EnsurePixels();
  if (pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) return {};
  if (!paintReady_) {
    NoteColours(nullptr);
    NoteRowSpans(0, height_);
    paintReady_ = true;
  } else if (!paintDirty_.empty()) {
    NoteColours(&paintDirty_);
    NoteRowSpans(paintDirty_.y, paintDirty_.yMax());
  }
  paintDirty_ = {};
  // Without a renderer copy there is nothing to upload (one made later takes all the pixels).
  if (!gpu_ || gpuGeneration_ != RenderDevice::Generation()) dirty_ = {};
  // Must be set each time the pointers are lent, since BeforeChange compares it to decide whether
  // to fence.
  paintStamp_ = SoftPainter::RecordingStamp();
  return {pixels_.data(), width_, height_, filterMode == FilterMode::Bilinear, rowSpans_.data()};
}

// Stores for each row the half-open range outside which all pixels are fully transparent: alphas 0
// 0 9 255 0 give 2 and 4. A wholly clear row gives width_ twice, an empty range.
void Texture::NoteRowSpans(int y0, int y1) {
  rowSpans_.resize(static_cast<size_t>(height_) * 2);
  y0 = std::max(0, y0);
  y1 = std::min(height_, y1);
  for (int y = y0; y < y1; ++y) {
    const Color32* row = &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)];
    int first = 0, end = width_;
    while (first < end && row[first].a == 0) ++first;
    while (end > first && row[end - 1].a == 0) --end;
    rowSpans_[2 * static_cast<size_t>(y)] = first;
    rowSpans_[2 * static_cast<size_t>(y) + 1] = end;
  }
}

// The surface borrows pixels_, so the caller frees the surface but must do so before the texture
// dies or its pixels are replaced.
SDL_Surface* Texture::WrapAsSurface() {
  EnsurePixels();
  return SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
}

namespace TextureCache {
namespace {
// Entries own their textures; requests hold them weakly, so a waiting request does not keep a
// released texture alive.
struct CacheState {
  std::map<std::tuple<std::string, int, int>, std::shared_ptr<Texture>> entries;
  std::vector<std::pair<std::weak_ptr<Texture>, float>> requests;
};
CacheState& Cache() {
  static CacheState c;
  return c;
}
}  // namespace

// The requested size is part of the key, so one path at two sizes gives two textures. A fallback
// is cached too, which keeps a bad file from being read and logged again on each call.
std::shared_ptr<Texture> Get(const std::string& path, int width, int height) {
  auto key = std::make_tuple(path, width, height);
  auto& e = Cache().entries;
  auto it = e.find(key);
  if (it != e.end()) return it->second;
  auto t = Texture::Load(path, width, height);
  e.emplace(std::move(key), t);
  return t;
}

// Notes that a vector texture is drawn larger than its raster. The one percent margin ignores
// rounding noise: at scale 2, a need of 2.01 is dropped. Repeated requests for one texture merge
// into the largest, and textures outside the cache are passed over.
void RequestResolution(Texture* texture, float scaleNeeded) {
  if (!texture || !texture->isVector() || scaleNeeded <= texture->rasterScale() * 1.01f) return;
  auto& reqs = Cache().requests;
  for (auto& r : reqs) {
    if (auto t = r.first.lock(); t.get() == texture) {
      r.second = std::max(r.second, scaleNeeded);
      return;
    }
  }
  // Find the shared owner through the cache so the request cannot outlive the texture.
  for (auto& [key, t] : Cache().entries) {
    if (t.get() == texture) {
      if (reqs.capacity() == 0) reqs.reserve(16);
      reqs.emplace_back(t, scaleNeeded);
      return;
    }
  }
}

// Works from the newest request back and stops after one attempt at a raster. Expired textures and
// requests that would gain nothing are dropped on the way.
void ProcessRequests() {
  auto& reqs = Cache().requests;
  while (!reqs.empty()) {
    auto [weak, need] = reqs.back();
    reqs.pop_back();
    auto t = weak.lock();
    if (!t) continue;
    // Doubling leaves headroom, so a slow zoom does not need a new raster at each step: from 1, a
    // need of 3 gives 4.
    float scale = std::max(1.0f, t->rasterScale());
    while (scale < need) scale *= 2.0f;
    // The scale at which the longer side would reach the limit. If the limit were 4000, a raster
    // 1000 wide at scale 2 could go up to 8.
    float maxScale =
        static_cast<float>(kMaxRasterSide) / static_cast<float>(std::max(t->width(), t->height())) * t->rasterScale();
    if (RenderDevice::IsSoftware()) {
      // Wider rasters would only be reduced again on upload (see Texture::Bind).
      maxScale = std::min(
          maxScale, static_cast<float>(Texture::kSoftwareMaxWidth) / static_cast<float>(t->width()) * t->rasterScale());
    }
    scale = std::min(scale, maxScale);
    // The cap may leave no real gain over the present raster; then the request is spent and the
    // loop tries the next one.
    if (scale > t->rasterScale() * 1.01f) {
      t->Rasterise(scale);
      return;  // one raster per frame
    }
  }
}

// Drops the cache's own references; textures held elsewhere live on, but a later Get loads the
// path anew.
void Clear() {
  Cache().entries.clear();
  Cache().requests.clear();
}
size_t ReleaseUnused() {
  // A count of 1 means that the cache is the sole owner. The result is the number of entries
  // removed.
  return std::erase_if(Cache().entries, [](const auto& entry) { return entry.second.use_count() == 1; });
}
size_t Size() { return Cache().entries.size(); }
}  // namespace TextureCache

}  // namespace platform
