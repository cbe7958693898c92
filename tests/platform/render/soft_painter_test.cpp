// The software painter against SDL's own software renderer, and the promises it makes of its own:
// shared edges covered once, the same pixels on any number of threads, clipping, no writes outside
// the target whatever it is given, and images that change or go while a frame still reads them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/render/soft_painter.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

// As a tint or vertex colour this leaves texels as they are.
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kPaint{10, 250, 120, 255};  // what unblended test primitives paint

std::string Str(Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) +
         ")";
}

// Something to draw over: colours changing from pixel to pixel, alpha short of opaque.
Color32 Background(int x, int y) {
  // Red stays below 150 and blue changes in blocks of 3 x 3 pixels. Alpha runs from 160 to 255.
  // Pixel (10, 7), for example, is red 104, green 157, blue (3 ^ 2) * 37 = 37 and alpha 160 + 161
  // % 96 = 225.
  return {static_cast<uint8_t>((x * 9 + y * 2) % 150), static_cast<uint8_t>((x * 3 + y * 11 + 50) % 256),
          static_cast<uint8_t>(((x / 3) ^ (y / 3)) * 37 % 256), static_cast<uint8_t>(160 + (x * 7 + y * 13) % 96)};
}
Color32 OpaqueBackground(int x, int y) {
  Color32 c = Background(x, y);
  c.a = 255;
  return c;
}

// A target of width x height pixels, pitch pixels apart, inside a buffer whose other words (before,
// after, and at the end of each row) hold a guard value that nothing may overwrite.
class Canvas {
 public:
  static constexpr Color32 kGuard{0xDE, 0xAD, 0xBE, 0xEF};
  // Guard pixels before the target and as many after it. An overrun of up to 256 pixels lands
  // inside the vector, where GuardsOverwritten can count it, and not in memory that belongs to
  // something else.
  static constexpr int kGuardPixels = 256;

  // Pitch counts pixels, not bytes, and 0 means rows without padding. A canvas of 40 x 37 with a
  // pitch of 53 holds 2 * 256 + 53 * 37 = 2473 words, all set to the guard value before the
  // target's own pixels get the background.
  Canvas(int width, int height, int pitch = 0, Color32 (*background)(int, int) = Background)
      : width_(width),
        height_(height),
        pitch_(pitch > 0 ? pitch : width),
        store_(static_cast<size_t>(kGuardPixels * 2 + pitch_ * height), kGuard) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) at(x, y) = background(x, y);
    }
  }
  Color32* pixels() { return store_.data() + kGuardPixels; }
  // No bounds check: an x from width_ up to pitch_ - 1 addresses the guard padding at the end of
  // the row.
  Color32& at(int x, int y) { return store_[static_cast<size_t>(kGuardPixels + y * pitch_ + x)]; }
  const Color32& at(int x, int y) const { return store_[static_cast<size_t>(kGuardPixels + y * pitch_ + x)]; }
  // The painter is handed a raw pointer into store_ and may paint as late as Finish, so the canvas
  // must stay alive until then.
  void BeginOn(SoftPainter& p) { p.Begin(pixels(), width_, height_, pitch_); }

  // Words outside the target that no longer hold the guard value.
  int GuardsOverwritten() const {
    int n = 0;
    for (size_t i = 0; i < store_.size(); ++i) {
      // The index counted from the target's first pixel; it is negative in the leading guard.
      const int k = static_cast<int>(i) - kGuardPixels;
      // With width 40 and pitch 53, k = 45 is padding at the end of row 0 and k = 60 is column 7
      // of row 1. The test for k >= 0 is needed because % keeps the sign in C++: -1 % 53 is -1,
      // which would pass as a column below the width.
      const bool inside = k >= 0 && k < pitch_ * height_ && k % pitch_ < width_;
      if (!inside && !(store_[i] == kGuard)) ++n;
    }
    return n;
  }
  // Compares the whole buffer, guards and padding included, so a canvas equal to one with intact
  // guards has intact guards too. Both need the same size and pitch.
  bool SamePixels(const Canvas& o) const {
    return store_.size() == o.store_.size() &&
           std::memcmp(store_.data(), o.store_.data(), store_.size() * sizeof(Color32)) == 0;
  }
  // Pixels that are not `paint` inside `painted` or not `outside(x, y)` elsewhere.
  int PixelsNotShowing(const RectInt& painted, Color32 paint, Color32 (*outside)(int, int) = Background) const {
    int n = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        // The far edges are exclusive, and an empty rectangle contains no pixel, so passing one
        // demands the background everywhere.
        const bool in = x >= painted.x && x < painted.xMax() && y >= painted.y && y < painted.yMax();
        // The comparison binds tighter than the outer ?:, so this adds 1 for a pixel that differs
        // from what it should show.
        n += at(x, y) == (in ? paint : outside(x, y)) ? 0 : 1;
      }
    }
    return n;
  }
  // Counts by colour, not by writes: a pixel painted in the colour it already had counts as
  // unchanged. Callers therefore mostly use it as a lower bound on how much was drawn.
  int PixelsDifferentFrom(Color32 (*background)(int, int)) const {
    int n = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) n += at(x, y) == background(x, y) ? 0 : 1;
    }
    return n;
  }

 private:
  // pitch_ must stay declared before store_: members are initialised in the order of declaration,
  // and the size of store_ is worked out from pitch_.
  int width_, height_, pitch_;
  std::vector<Color32> store_;
};

// A small picture with a different colour in every texel and alphas from clear to opaque.
struct TestImage {
  static constexpr int kWidth = 7, kHeight = 5;
  std::vector<Color32> texels;
  TestImage() {
    // Eleven alphas stepped by i + 3j, so neighbours across and down get different entries and the
    // pattern does not line up with the 7 texel rows.
    static constexpr uint8_t kAlphas[] = {255, 0, 200, 128, 30, 255, 90, 170, 255, 10, 230};
    for (int j = 0; j < kHeight; ++j) {
      for (int i = 0; i < kWidth; ++i) {
        // Red tells the column and green the row, so a texel stays unique even where blue wraps:
        // texel (6, 4) works out a blue of 40 + 19 * 14 = 306, stored as 50. Texel (2, 1) is (86,
        // 185, 116) with alpha 255.
        texels.push_back({static_cast<uint8_t>(20 + 33 * i), static_cast<uint8_t>(230 - 45 * j),
                          static_cast<uint8_t>(40 + 19 * (i + 2 * j)), kAlphas[(i + 3 * j) % 11]});
      }
    }
  }
  // A view, not a copy: the returned image points into texels, so this TestImage must outlive the
  // painting of whatever was recorded with it.
  PaintImage image(bool bilinear = false) const { return {texels.data(), kWidth, kHeight, bilinear}; }
};

// --- agreement with SDL's software renderer ------------------------------------------------------

SDL_BlendMode ToSdl(PaintBlend b) {
  switch (b) {
    case PaintBlend::None: return SDL_BLENDMODE_NONE;
    case PaintBlend::Blend: return SDL_BLENDMODE_BLEND;
    case PaintBlend::Add: return SDL_BLENDMODE_ADD;
    case PaintBlend::Mod: return SDL_BLENDMODE_MOD;
  }
  // Reached only by a value that is none of the four enumerators; it then counts as ordinary
  // blending.
  return SDL_BLENDMODE_BLEND;
}

enum class Shape { Fill, Copy, Triangle };

// One drawing described once for both renderers. A fill reads rect and colour; a copy reads src
// and the flips as well; a triangle reads v and textured and ignores rect and colour. The cases
// use designated initialisers, which C++ wants in the order of declaration, so moving a field here
// means reordering the cases.
struct SdlCase {
  const char* name;
  Shape shape;
  PaintBlend blend;
  Color32 colour{255, 255, 255, 255};  // fill colour or copy tint
  RectInt rect{};                      // fill rectangle or copy destination
  RectInt src{};                       // copy source, in texels
  bool flipX = false, flipY = false;
  bool textured = false;  // triangles
  PaintVertex v[3] = {};
};

// Forty-eight rows make three of the painter's 16-row bands, so the taller primitives cross from
// band to band.
constexpr int kSdlWidth = 64, kSdlHeight = 48;

// The case drawn by SDL's software renderer onto the background, read back as RGBA.
std::vector<Color32> DrawWithSdl(const SdlCase& c, const TestImage& image) {
  // RGBA32 means the bytes R, G, B, A in memory on either byte order, which is the layout the rows
  // are read and written in as Color32.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSdlWidth, kSdlHeight, 32, SDL_PIXELFORMAT_RGBA32);
  EXPECT_NE(surface, nullptr) << SDL_GetError();
  // The empty result is caught by the size check in the test, which then stops.
  if (!surface) return {};
  for (int y = 0; y < kSdlHeight; ++y) {
    // The surface's pitch is in bytes, so the row offset is added to a byte pointer before the
    // cast.
    auto* row = reinterpret_cast<Color32*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kSdlWidth; ++x) row[x] = Background(x, y);
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  EXPECT_NE(r, nullptr) << SDL_GetError();
  SDL_Texture* t =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, TestImage::kWidth, TestImage::kHeight);
  EXPECT_NE(t, nullptr) << SDL_GetError();
  SDL_UpdateTexture(t, nullptr, image.texels.data(), TestImage::kWidth * 4);
  // Nearest, to match image.image(), whose default is not bilinear.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  // SDL takes the blend mode from the texture for copies and textured geometry, and from the
  // renderer for fills and untextured geometry. Both are set so that each shape finds its own.
  SDL_SetTextureBlendMode(t, ToSdl(c.blend));
  SDL_SetRenderDrawBlendMode(r, ToSdl(c.blend));
  switch (c.shape) {
    case Shape::Fill: {
      SDL_Rect rect{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
      SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
      SDL_RenderFillRect(r, &rect);
      break;
    }
    case Shape::Copy: {
      SDL_Rect src{c.src.x, c.src.y, c.src.width, c.src.height};
      SDL_Rect dst{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
      SDL_SetTextureColorMod(t, c.colour.r, c.colour.g, c.colour.b);
      SDL_SetTextureAlphaMod(t, c.colour.a);
      // The two flips combine as bits. The angle stays 0, so the copy is mirrored but not turned.
      const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyEx(r, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      break;
    }
    case Shape::Triangle: {
      SDL_Vertex v[3];
      for (int i = 0; i < 3; ++i) {
        v[i].position = {c.v[i].x, c.v[i].y};
        v[i].color = {c.v[i].color.r, c.v[i].color.g, c.v[i].color.b, c.v[i].color.a};
        v[i].tex_coord = {c.v[i].u, c.v[i].v};
      }
      // Without an index list SDL takes the three vertices in order; without a texture it shades
      // from the vertex colours alone.
      SDL_RenderGeometry(r, c.textured ? t : nullptr, v, 3, nullptr, 0);
      break;
    }
  }
  // SDL queues render commands. The surface is read directly below, so the queue has to be carried
  // out first.
  SDL_RenderFlush(r);
  std::vector<Color32> out(static_cast<size_t>(kSdlWidth * kSdlHeight));
  for (int y = 0; y < kSdlHeight; ++y) {
    // Copied row by row, since a surface row may be longer than its visible pixels.
    std::memcpy(&out[static_cast<size_t>(y * kSdlWidth)], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                kSdlWidth * sizeof(Color32));
  }
  // The texture belongs to the renderer and the renderer draws into the surface, so they go in
  // that order.
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
  return out;
}

// The painter's half of the comparison: the same case, over the same background, on two threads.
// Commands are recorded first, and the canvas is complete only after Finish.
void DrawWithPainter(const SdlCase& c, const TestImage& image, Canvas& canvas) {
  SoftPainter p(2);
  canvas.BeginOn(p);
  const PaintImage im = image.image();
  switch (c.shape) {
    case Shape::Fill: p.Fill(c.rect, c.colour, c.blend); break;
    case Shape::Copy:
      p.Copy(im, c.src, static_cast<float>(c.rect.x), static_cast<float>(c.rect.y), static_cast<float>(c.rect.width),
             static_cast<float>(c.rect.height), c.colour, c.blend, c.flipX, c.flipY);
      break;
    case Shape::Triangle: {
      // SDL 2's software renderer spreads a triangle's texture over one texel fewer than it is
      // given: vertex coordinates become whole texels and the far side lands on the last texel
      // instead of past it. With coordinates of 0 or 1 at every vertex that is the exact mapping of
      // coordinates scaled by (size - 1) / size, which the painter is given here so that the two
      // ask for the same texels; anything else (mirrored, shifted, tinted wrongly) still shows.
      PaintVertex v[3];
      for (int i = 0; i < 3; ++i) {
        v[i] = c.v[i];
        // u = 1 becomes 6/7 and v = 1 becomes 4/5, so in texels the far corners lie at 6 and 4,
        // the last column and row.
        v[i].u *= static_cast<float>(TestImage::kWidth - 1) / TestImage::kWidth;
        v[i].v *= static_cast<float>(TestImage::kHeight - 1) / TestImage::kHeight;
      }
      const int idx[3] = {0, 1, 2};
      p.Triangles(c.textured ? &im : nullptr, c.blend, v, 3, idx, 3);
      break;
    }
  }
  // The arrays v and idx went out of scope with their case block, so this relies on Triangles
  // having taken what it needs from them. The texels behind `im` are still read here and must be
  // alive.
  p.Finish();
}

// Pixels along a primitive's outline may fall either way (the two rasterisers place edges and
// round positions differently); the count of such pixels is bounded by the outline's length.
// Rectangles with whole-pixel corners have no such pixels.
int EdgeAllowance(const SdlCase& c) {
  if (c.shape != Shape::Triangle) return 0;
  double length = 0;
  // The modulo closes the outline from the last corner to the first. For corners (4, 4), (60, 4)
  // and (4, 44) the sides are 56, 68.8 and 40, so up to 165 pixels may differ.
  for (int i = 0; i < 3; ++i) length += std::hypot(c.v[(i + 1) % 3].x - c.v[i].x, c.v[(i + 1) % 3].y - c.v[i].y);
  return static_cast<int>(std::ceil(length));
}

int Area(const SdlCase& c) {
  if (c.shape != Shape::Triangle) return c.rect.width * c.rect.height;
  // Twice the signed area, from the cross product of two sides. The sign depends on the winding
  // and is dropped below. The corners (4, 4), (60, 4) and (4, 44) give 2240, an area of 1120.
  const double a = (c.v[1].x - c.v[0].x) * (c.v[2].y - c.v[0].y) - (c.v[2].x - c.v[0].x) * (c.v[1].y - c.v[0].y);
  return static_cast<int>(std::fabs(a) / 2);
}

PaintVertex V(float x, float y, Color32 c, float u = 0, float v = 0) { return {x, y, c, u, v}; }

TEST(SoftPainter, AgreesWithSdlsSoftwareRenderer) {
  constexpr Color32 kRose{230, 40, 90, 170};
  const TestImage image;
  // The shapes lie wholly inside the 64 x 48 target. Area does not clip, so a shape hanging over
  // the edge would make the test ask for more changed pixels than could exist.
  const SdlCase cases[] = {
      {.name = "opaque fill",
       .shape = Shape::Fill,
       .blend = PaintBlend::None,
       .colour = {200, 100, 50, 255},
       .rect = {10, 7, 37, 23}},
      {.name = "unblended translucent fill",
       .shape = Shape::Fill,
       .blend = PaintBlend::None,
       .colour = {20, 220, 150, 90},
       .rect = {3, 30, 50, 11}},
      {.name = "blended fill",
       .shape = Shape::Fill,
       .blend = PaintBlend::Blend,
       .colour = {250, 120, 10, 100},
       .rect = {5, 4, 41, 33}},
      {.name = "added fill",
       .shape = Shape::Fill,
       .blend = PaintBlend::Add,
       .colour = {90, 200, 140, 150},
       .rect = {12, 10, 45, 30}},
      {.name = "modulating fill",
       .shape = Shape::Fill,
       .blend = PaintBlend::Mod,
       .colour = {128, 255, 64, 200},
       .rect = {0, 0, 40, 48}},

      {.name = "plain blended triangle",
       .shape = Shape::Triangle,
       .blend = PaintBlend::Blend,
       .v = {V(5.25f, 3.5f, kRose), V(60.75f, 12.25f, kRose), V(20.5f, 44.0f, kRose)}},
      {.name = "plain unblended triangle",
       .shape = Shape::Triangle,
       .blend = PaintBlend::None,
       .v = {V(58, 3, kRose), V(52, 45, kRose), V(4, 20, kRose)}},
      {.name = "triangle with vertex colours",
       .shape = Shape::Triangle,
       .blend = PaintBlend::Blend,
       .v = {V(6, 5, {255, 0, 0, 255}), V(58, 14, {0, 255, 0, 128}), V(18, 45, {0, 0, 255, 200})}},
      {.name = "added triangle with vertex colours",
       .shape = Shape::Triangle,
       .blend = PaintBlend::Add,
       .v = {V(60, 40, {200, 30, 0, 255}), V(3, 30, {0, 180, 60, 90}), V(30, 2, {40, 70, 255, 200})}},
      {.name = "textured triangle",
       .shape = Shape::Triangle,
       .blend = PaintBlend::Blend,
       .textured = true,
       .v = {V(4, 4, kWhite, 0, 0), V(60, 4, kWhite, 1, 0), V(4, 44, kWhite, 0, 1)}},
      {.name = "textured triangle mapped backwards",
       .shape = Shape::Triangle,
       .blend = PaintBlend::None,
       .textured = true,
       .v = {V(60, 44, kWhite, 0, 0), V(4, 44, kWhite, 1, 0), V(60, 4, kWhite, 1, 1)}},
      {.name = "tinted textured triangle",
       .shape = Shape::Triangle,
       .blend = PaintBlend::Blend,
       .textured = true,
       .v = {V(8, 40, {255, 200, 100, 255}, 0, 1), V(30, 2, {100, 255, 255, 200}, 1, 0),
             V(60, 36, {255, 255, 0, 255}, 1, 1)}},
      {.name = "added textured triangle",
       .shape = Shape::Triangle,
       .blend = PaintBlend::Add,
       .textured = true,
       .v = {V(4, 4, {200, 220, 255, 230}, 0, 0), V(60, 4, {200, 220, 255, 230}, 1, 0),
             V(4, 44, {200, 220, 255, 230}, 0, 1)}},
      {.name = "modulating textured triangle",
       .shape = Shape::Triangle,
       .blend = PaintBlend::Mod,
       .textured = true,
       .v = {V(4, 4, kWhite, 0, 0), V(60, 4, kWhite, 1, 0), V(4, 44, kWhite, 0, 1)}},

      {.name = "unblended copy",
       .shape = Shape::Copy,
       .blend = PaintBlend::None,
       .rect = {10, 8, 7, 5},
       .src = {0, 0, 7, 5}},
      {.name = "blended copy of a sub-rectangle",
       .shape = Shape::Copy,
       .blend = PaintBlend::Blend,
       .rect = {20, 10, 5, 3},
       .src = {1, 1, 5, 3}},
      {.name = "scaled copy",
       .shape = Shape::Copy,
       .blend = PaintBlend::Blend,
       .rect = {3, 2, 45, 31},
       .src = {0, 0, 7, 5}},
      {.name = "scaled copy flipped across",
       .shape = Shape::Copy,
       .blend = PaintBlend::Blend,
       .rect = {5, 6, 35, 25},
       .src = {0, 0, 7, 5},
       .flipX = true},
      {.name = "copy flipped upside down",
       .shape = Shape::Copy,
       .blend = PaintBlend::Blend,
       .rect = {30, 30, 7, 5},
       .src = {0, 0, 7, 5},
       .flipY = true},
      {.name = "scaled copy of a sub-rectangle flipped both ways",
       .shape = Shape::Copy,
       .blend = PaintBlend::Blend,
       .rect = {8, 3, 40, 36},
       .src = {1, 0, 5, 4},
       .flipX = true,
       .flipY = true},
      {.name = "tinted scaled copy",
       .shape = Shape::Copy,
       .blend = PaintBlend::Blend,
       .colour = {200, 120, 255, 180},
       .rect = {6, 4, 28, 20},
       .src = {0, 0, 7, 5}},
      {.name = "unblended scaled copy",
       .shape = Shape::Copy,
       .blend = PaintBlend::None,
       .rect = {2, 9, 21, 35},
       .src = {0, 0, 7, 5}},
      {.name = "added tinted copy",
       .shape = Shape::Copy,
       .blend = PaintBlend::Add,
       .colour = {255, 180, 90, 220},
       .rect = {16, 12, 35, 25},
       .src = {0, 0, 7, 5}},
      {.name = "modulating copy",
       .shape = Shape::Copy,
       .blend = PaintBlend::Mod,
       .rect = {1, 1, 49, 35},
       .src = {0, 0, 7, 5}},
  };
  constexpr int kTolerance = 3;  // levels per channel: the two round products differently
  for (const SdlCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The scaling in DrawWithPainter matches SDL's mapping only for coordinates of 0 or 1. Cases
    // without a texture pass with their default zeros.
    for (const PaintVertex& v : c.v) ASSERT_TRUE((v.u == 0 || v.u == 1) && (v.v == 0 || v.v == 1));
    const std::vector<Color32> sdl = DrawWithSdl(c, image);
    ASSERT_EQ(sdl.size(), static_cast<size_t>(kSdlWidth * kSdlHeight));
    Canvas ours(kSdlWidth, kSdlHeight);
    DrawWithPainter(c, image, ours);

    // `outside` counts pixels beyond the tolerance, `changed` those the painter altered at all,
    // and `first` collects a few examples for the failure message.
    int outside = 0, changed = 0;
    std::string first;
    for (int y = 0; y < kSdlHeight; ++y) {
      for (int x = 0; x < kSdlWidth; ++x) {
        const Color32 a = ours.at(x, y), b = sdl[static_cast<size_t>(y * kSdlWidth + x)];
        changed += a == Background(x, y) ? 0 : 1;
        // The channels are promoted to int before the subtraction, so the differences can be
        // negative and the largest one of the four decides.
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        if (d > kTolerance) {
          // The increment runs for each differing pixel, so the count stays complete while only
          // the first six are listed.
          if (outside++ < 6) {
            first += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + Str(a) + " vs " + Str(b);
          }
        }
      }
    }
    EXPECT_LE(outside, EdgeAllowance(c)) << "pixels that differ from SDL's:" << first;
    // Two renderers that both draw next to nothing could pass the check above. Half the area
    // leaves room for painted pixels that happen to match the background: the opaque fill of 37 x
    // 23 = 851 pixels must change at least 425.
    EXPECT_GE(changed, Area(c) / 2) << "the primitive hardly drew";
  }
}

// --- shared edges ---------------------------------------------------------------------------------

struct Mesh {
  // Three indices make a triangle. Neighbours name the same vertices, so a shared edge has exactly
  // the same end points on both sides.
  std::vector<PaintVertex> vertices;
  std::vector<int> indices;
};

// Quads between the given column and row lines, each cut into two triangles along alternating
// diagonals and wound alternately; inner corners pushed about by up to `jitter` pixels.
Mesh Grid(const std::vector<float>& xs, const std::vector<float>& ys, float jitter, Color32 c) {
  Mesh m;
  const int nx = static_cast<int>(xs.size()), ny = static_cast<int>(ys.size());
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      // The outer ring of vertices is not moved, so the outline stays the exact rectangle that the
      // test's covers and areas assume.
      const bool inner = i > 0 && j > 0 && i + 1 < nx && j + 1 < ny;
      // Sine and cosine of the vertex's place stand in for random numbers: the shifts look
      // irregular, repeat on each run and stay within `jitter`.
      const float dx = inner ? jitter * std::sin(static_cast<float>(i * 7 + j * 3)) : 0.0f;
      const float dy = inner ? jitter * std::cos(static_cast<float>(i * 5 + j * 11)) : 0.0f;
      m.vertices.push_back({xs[static_cast<size_t>(i)] + dx, ys[static_cast<size_t>(j)] + dy, c});
    }
  }
  for (int j = 0; j + 1 < ny; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      // Vertices are numbered row by row. With nx = 7, the quad at i = 1, j = 1 has a = 8, b = 9,
      // d = 15 and e = 16.
      const int a = j * nx + i, b = a + 1, d = a + nx, e = d + 1;  // a b / d e
      // Cut from a to e; the quads where i + j is odd are cut from b to d instead, so edges of
      // both slopes meet.
      int t[6] = {a, b, e, a, e, d};
      if ((i + j) % 2) {
        const int u[6] = {a, b, d, b, e, d};
        std::copy(u, u + 6, t);
      }
      // Swapping two corners of each triangle reverses its winding without moving it: a b e, a e d
      // becomes a e b, a d e. Edges are then shared by triangles wound alike as well as
      // oppositely.
      if ((i + 2 * j) % 3 == 0) std::swap(t[1], t[2]), std::swap(t[4], t[5]);
      m.indices.insert(m.indices.end(), t, t + 6);
    }
  }
  return m;
}

// Triangles from a centre to each pair of neighbouring outline points (closed).
Mesh Fan(float cx, float cy, const std::vector<std::pair<float, float>>& outline, Color32 c) {
  Mesh m;
  m.vertices.push_back({cx, cy, c});
  for (auto [x, y] : outline) m.vertices.push_back({x, y, c});
  const int n = static_cast<int>(outline.size());
  // Vertex 0 is the centre and outline point i is vertex 1 + i. The modulo joins the last point to
  // the first: with eight points the last triangle is 0, 8, 1.
  for (int i = 0; i < n; ++i) m.indices.insert(m.indices.end(), {0, 1 + i, 1 + (i + 1) % n});
  return m;
}

TEST(SoftPainter, TrianglesSharingEdgesBlendEachPixelOnce) {
  constexpr int kW = 64, kH = 56;
  // Half clear, so a pixel blended twice, or not at all, gets a different colour from one blended
  // once.
  constexpr Color32 kColour{250, 230, 20, 128};
  // Lines at odd fractions, through pixel centres (x.5) and across the 16-row bands.
  const std::vector<float> xs = {3.3f, 10.5f, 17.5f, 24.0f, 31.5f, 38.27f, 45.9f};
  const std::vector<float> ys = {2.6f, 9.5f, 16.5f, 23.3f, 30.5f, 37.5f, 44.7f};
  // A square with corners and midpoints on pixel centres: the spokes of a fan inside it run along
  // rows, columns and diagonals of centres.
  const std::vector<std::pair<float, float>> square = {{30.5f, 20.5f}, {30.5f, 30.5f}, {20.5f, 30.5f}, {10.5f, 30.5f},
                                                       {10.5f, 20.5f}, {10.5f, 10.5f}, {20.5f, 10.5f}, {30.5f, 10.5f}};
  std::vector<std::pair<float, float>> circle;  // wound the other way round
  for (int i = 0; i < 17; ++i) {
    // The angle falls as i grows, which gives the opposite direction to `square`.
    const double a = 0.3 - i * 2 * std::numbers::pi / 17;
    circle.emplace_back(static_cast<float>(31.3 + 19.6 * std::cos(a)), static_cast<float>(27.7 + 19.6 * std::sin(a)));
  }
  struct Case {
    const char* name;
    Mesh mesh;
    // The pixels the mesh covers, when its outline is a rectangle (by the top-left rule where it
    // runs through pixel centres); otherwise the outline is the convex polygon `circle`.
    RectInt covers;
  };
  // A pixel counts when its centre is covered. From 3.3 to 45.9 the centres 3.5 to 45.5 are in,
  // columns 3 to 45, which is 43; from 2.6 to 44.7 rows 3 to 44 are in, which is 42. The square
  // runs from 10.5 to 30.5 through centres: the top and left ones count and the bottom and right
  // ones do not, leaving 10 to 29, which is 20.
  const Case cases[] = {
      {"grid", Grid(xs, ys, 0.0f, kColour), {3, 3, 43, 42}},
      {"jittered grid", Grid(xs, ys, 2.4f, kColour), {3, 3, 43, 42}},
      {"fan on pixel centres", Fan(20.5f, 20.5f, square, kColour), {10, 10, 20, 20}},
      {"fan at odd positions", Fan(31.3f, 27.7f, circle, kColour), {}},
  };

  Canvas once(kW, kH, 0, OpaqueBackground);  // every pixel blended exactly once
  {
    SoftPainter p(1);
    once.BeginOn(p);
    // The meshes are compared with this exactly, so a fill and a triangle of one flat colour must
    // round the blend alike.
    p.Fill({0, 0, kW, kH}, kColour, PaintBlend::Blend);
    p.Finish();
  }
  // Inside the circle (1), outside (-1), or too near its outline to say (0): snapping vertices to
  // sixteenths of a pixel moves an edge by less than 0.1 pixels.
  auto circleSide = [&](double px, double py) {
    int side = 1;
    for (size_t i = 0; i < circle.size(); ++i) {
      auto [x0, y0] = circle[i];
      auto [x1, y1] = circle[(i + 1) % circle.size()];
      const double ex = x1 - x0, ey = y1 - y0;
      // The cross product divided by the edge's length is the signed distance from the edge's
      // line. The sign fits the direction in which `circle` is wound.
      const double d = ((px - x0) * ey - (py - y0) * ex) / std::hypot(ex, ey);  // > 0 inside
      // The outline is convex, so lying outside a single edge settles it. A near miss only sets 0
      // and the loop goes on, since a later edge may still put the point outside.
      if (d < -0.1) return -1;
      if (d < 0.1) side = 0;
    }
    return side;
  };

  // The meshes themselves tile their outlines: no triangle overlaps another (which would rightly
  // blend twice), so their areas add up to the outline's.
  auto shoelace = [](const std::vector<std::pair<float, float>>& poly) {
    // Sums the cross products of neighbouring points in double and drops the sign, so either
    // winding gives the same area. `square` gives 20 * 20 = 400.
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
      auto [x0, y0] = poly[i];
      auto [x1, y1] = poly[(i + 1) % poly.size()];
      a += static_cast<double>(x0) * y1 - static_cast<double>(x1) * y0;
    }
    return std::fabs(a) / 2;
  };
  // Entry k belongs to cases[k], so the two lists must keep the same order. Both grids have 42.6 *
  // 42.1 = 1793.46, since jitter does not move the outline.
  const double outlineArea[] = {(xs.back() - xs.front()) * (ys.back() - ys.front()),
                                (xs.back() - xs.front()) * (ys.back() - ys.front()), shoelace(square),
                                shoelace(circle)};
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Mesh& m = cases[k].mesh;
    double sum = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const PaintVertex &a = m.vertices[static_cast<size_t>(m.indices[i])],
                        &b = m.vertices[static_cast<size_t>(m.indices[i + 1])],
                        &c = m.vertices[static_cast<size_t>(m.indices[i + 2])];
      // Taken without sign, so a triangle folded over its neighbour adds to the sum instead of
      // cancelling, and an overlap shows as too large a total.
      sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    ASSERT_NEAR(sum, outlineArea[k], 0.01) << cases[k].name;
  }

  SoftPainter p(4);
  for (const Case& c : cases) {
    // Recording the triangles in separate calls checks that the choice of owner for an edge does
    // not depend on having both neighbours in the same call.
    for (bool oneCall : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (oneCall ? ", one call" : ", a call per triangle"));
      Canvas canvas(kW, kH, 0, OpaqueBackground);
      canvas.BeginOn(p);
      const Mesh& m = c.mesh;
      const int nv = static_cast<int>(m.vertices.size());
      if (oneCall) {
        p.Triangles(nullptr, PaintBlend::Blend, m.vertices.data(), nv, m.indices.data(),
                    static_cast<int>(m.indices.size()));
      } else {
        for (size_t k = 0; k < m.indices.size(); k += 3) {
          // Each call gets the full vertex list and only three indices, so the indices mean the
          // same as in the single call.
          p.Triangles(nullptr, PaintBlend::Blend, m.vertices.data(), nv, &m.indices[k], 3);
        }
      }
      p.Finish();
      int wrong = 0;
      std::string where;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          int side;  // 1 inside, -1 outside, 0 either
          // The cases with a rectangle are judged exactly. The one with an empty `covers` is
          // judged by its distance from the circle's edges, measured at the pixel's centre.
          if (c.covers.empty()) side = circleSide(x + 0.5, y + 0.5);
          else side = x >= c.covers.x && x < c.covers.xMax() && y >= c.covers.y && y < c.covers.yMax() ? 1 : -1;
          const Color32 got = canvas.at(x, y);
          const bool blended = got == once.at(x, y), untouched = got == OpaqueBackground(x, y);
          // Near the circle's outline a pixel may be blended once or left alone, but a second
          // blend is wrong there too.
          const bool ok = side > 0 ? blended : side < 0 ? untouched : blended || untouched;
          if (!ok && wrong++ < 8) {
            where +=
                " (" + std::to_string(x) + "," + std::to_string(y) + ")" + (side > 0 ? " in " : " out ") + Str(got);
          }
        }
      }
      EXPECT_EQ(wrong, 0) << "pixels not blended exactly once inside, or touched outside:" << where;
    }
  }
}

// --- a frame of everything, for threads and for painting in stages ------------------------------

// A few hundred overlapping fills, copies and triangles of every kind, under changing clips, laid
// out at random (the same every time) over a target of several bands.
class Scene {
 public:
  Scene(int width, int height, uint32_t seed) {
    // The generator's numbers are fixed by the C++ standard, but how the distributions use them is
    // left to the library, so a seed gives the same scene only with the same standard library.
    std::mt19937 rng(seed);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Alpha is opaque in at least a quarter of the draws, so covered, half clear and fully clear
    // colours all turn up.
    auto colour = [&] {
      return Color32(static_cast<uint8_t>(whole(0, 255)), static_cast<uint8_t>(whole(0, 255)),
                     static_cast<uint8_t>(whole(0, 255)), static_cast<uint8_t>(whole(0, 3) == 0 ? 255 : whole(0, 255)));
    };
    // Relies on the four blend modes being numbered 0 to 3.
    auto blend = [&] { return static_cast<PaintBlend>(whole(0, 3)); };
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (int n = 0; n < 320; ++n) {
      // Of a hundred values, 6 change the clip, 20 fill, 26 copy and the remaining 48 draw
      // triangles. Each turn adds exactly one command, so the scene holds 320.
      const int kind = whole(0, 99);
      if (kind < 6) {
        // The corner may lie up to 20 pixels before the target and the size may be 0, so clips
        // hang over the edges and are sometimes empty.
        const RectInt clip{whole(-20, width), whole(-20, height), whole(0, width), whole(0, height)};
        const bool none = whole(0, 2) == 0;
        // The rectangle is stored in the command by value, so the pointer passed on refers to the
        // command's own copy, not to this loop's local. One time in three the clip is removed
        // instead.
        ops_.push_back([clip, none](SoftPainter& p) { p.SetClip(none ? nullptr : &clip); });
      } else if (kind < 26) {
        // Widths and heights start at -5, so inverted and empty fills are in the mix too.
        const RectInt r{whole(-30, width), whole(-30, height), whole(-5, width), whole(-5, height / 2)};
        const Color32 c = colour();
        const PaintBlend b = blend();
        ops_.push_back([r, c, b](SoftPainter& p) { p.Fill(r, c, b); });
      } else if (kind < 52) {
        // A source may start one texel before the image and reach well past its 7 x 5 texels, so
        // lookups beyond the edges are part of the scene.
        const RectInt src{whole(-1, TestImage::kWidth - 1), whole(-1, TestImage::kHeight - 1), whole(1, 8),
                          whole(1, 6)};
        const float x = real(-20, w), y = real(-20, h), dw = real(1, 90), dh = real(1, 70);
        const Color32 tint = whole(0, 1) ? kWhite : colour();
        const PaintBlend b = blend();
        const bool fx = whole(0, 1), fy = whole(0, 1), smooth = whole(0, 1);
        ops_.push_back([=, this](SoftPainter& p) { p.Copy(image_.image(smooth), src, x, y, dw, dh, tint, b, fx, fy); });
      } else {
        std::vector<PaintVertex> v(static_cast<size_t>(whole(3, 9)));
        const bool flat = whole(0, 1);
        const Color32 c = colour();
        for (PaintVertex& q : v) {
          // Corners may lie up to 30 pixels off the target and texture coordinates a fifth of the
          // image beyond it. With `flat`, all the vertices share one colour.
          q = {real(-30, w + 30), real(-30, h + 30), flat ? c : colour(), real(-0.2f, 1.2f), real(-0.2f, 1.2f)};
        }
        std::vector<int> idx(static_cast<size_t>(3 * whole(1, 6)));
        // Indices are drawn independently, so some triangles use a vertex twice and have no area,
        // and others overlap within a single call.
        for (int& i : idx) i = whole(0, static_cast<int>(v.size()) - 1);
        const bool textured = whole(0, 2) == 0;
        const PaintBlend b = blend();
        // The vertex and index lists are copied into the command, and image_ is reached through
        // `this`, so the command can be recorded again and again for as long as the scene lives.
        ops_.push_back([=, this](SoftPainter& p) {
          const PaintImage im = image_.image();
          p.Triangles(textured ? &im : nullptr, b, v.data(), static_cast<int>(v.size()), idx.data(),
                      static_cast<int>(idx.size()));
        });
      }
    }
  }
  // The stored commands hold the address of the scene they were made in. A copy's commands would
  // still read the image of the first one, so copying is ruled out.
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  size_t size() const { return ops_.size(); }
  // Records commands from `from` up to but not including `to`, cut off at the end of the list.
  // Clip changes are commands like the rest, so a range starts under whatever clip the earlier
  // ones left.
  void Record(SoftPainter& p, size_t from, size_t to) const {
    for (size_t i = from; i < to && i < ops_.size(); ++i) ops_[i](p);
  }

 private:
  TestImage image_;
  std::vector<std::function<void(SoftPainter&)>> ops_;
};

// The pitch leaves 8 guard pixels at the end of each row. The 157 rows make nine full bands of 16
// and a last one of 13.
constexpr int kSceneWidth = 203, kSceneHeight = 157, kScenePitch = 211;

TEST(SoftPainter, AnyNumberOfThreadsPaintsTheSamePixels) {
  const Scene scene(kSceneWidth, kSceneHeight, 20240611);
  // The reference: the whole scene painted on one thread.
  Canvas alone(kSceneWidth, kSceneHeight, kScenePitch);
  {
    SoftPainter p(1);
    ASSERT_EQ(p.threads(), 1);
    alone.BeginOn(p);
    scene.Record(p, 0, scene.size());
    p.Finish();
  }
  // More than 28683 of the 31871 pixels must have changed; a scene that drew little would make the
  // comparisons below say little.
  EXPECT_GT(alone.PixelsDifferentFrom(Background), kSceneWidth * kSceneHeight * 9 / 10);
  EXPECT_EQ(alone.GuardsOverwritten(), 0);
  for (int threads : {2, 3, 8}) {
    SCOPED_TRACE(threads);
    SoftPainter p(threads);
    ASSERT_EQ(p.threads(), threads);
    for (int frame = 0; frame < 3; ++frame) {  // the workers wake for each frame
      Canvas canvas(kSceneWidth, kSceneHeight, kScenePitch);
      canvas.BeginOn(p);
      scene.Record(p, 0, scene.size());
      p.Finish();
      // The comparison takes in the guards, which were found whole in `alone`, so a stray write on
      // several threads fails here as well.
      EXPECT_TRUE(canvas.SamePixels(alone)) << "frame " << frame;
    }
  }
}

// Painters count the cores the process may run on (`taskset`), not the machine's: a thread held to
// one core makes one-thread painters, and a set number wins over the count.
TEST(SoftPainter, DefaultThreadsFollowTheAffinityMaskOrTheSetting) {
  cpu_set_t all;
  CPU_ZERO(&all);
  // Process id 0 means the calling thread, whose mask is the one the painter's count is compared
  // with.
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(SoftPainter::UsableCores(), CPU_COUNT(&all));
  // Filled in by the helper thread and read after join. The -1 stays if the thread gives up early,
  // and the checks below then fail.
  int usable = -1, byDefault = -1, painterThreads = -1, setThreads = -1, setPainter = -1;
  // On Linux the affinity mask belongs to a thread. Narrowing a helper's mask leaves the test's
  // own thread as it was, so nothing has to be put back for later tests.
  std::thread held([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    // Picks the first core this process may use. Core 0 may be closed to it, and a mask with no
    // permitted core would be refused.
    for (int c = 0; c < CPU_SETSIZE; ++c) {
      if (CPU_ISSET(c, &all)) {
        CPU_SET(c, &one);
        break;
      }
    }
    if (sched_setaffinity(0, sizeof one, &one) != 0) return;  // this thread only
    usable = SoftPainter::UsableCores();
    byDefault = SoftPainter::DefaultThreads();
    painterThreads = SoftPainter().threads();
    // A set number outranks the count: the thread is still held to one core, yet both readings
    // below must give 3.
    SoftPainter::SetDefaultThreads(3);
    setThreads = SoftPainter::DefaultThreads();
    setPainter = SoftPainter().threads();
    // 0 goes back to counting cores. The setting is shared by the whole process and would
    // otherwise reach painters made later.
    SoftPainter::SetDefaultThreads(0);
  });
  held.join();
  EXPECT_EQ(usable, 1);
  EXPECT_EQ(byDefault, 1);
  EXPECT_EQ(painterThreads, 1);
  EXPECT_EQ(setThreads, 3);
  EXPECT_EQ(setPainter, 3);
  // More than the painter allows, so the result is cut to kMaxThreads.
  SoftPainter::SetDefaultThreads(50);
  EXPECT_EQ(SoftPainter::DefaultThreads(), SoftPainter::kMaxThreads);
  SoftPainter::SetDefaultThreads(0);
  EXPECT_EQ(SoftPainter::DefaultThreads(), std::min(CPU_COUNT(&all), SoftPainter::kMaxThreads));
}

TEST(SoftPainter, PaintingMidFrameAndRecordingOnGivesTheSamePixels) {
  const Scene scene(kSceneWidth, kSceneHeight, 777);
  const size_t n = scene.size();
  Canvas atOnce(kSceneWidth, kSceneHeight, kScenePitch);
  SoftPainter p(4);
  atOnce.BeginOn(p);
  scene.Record(p, 0, n);
  p.Finish();
  // With n = 320 the places to stop are 0, 1, then 106 and 213, then 160 twice and 319. Stopping
  // at 0 paints before anything is recorded, and the second stop at 160 paints with nothing new.
  const std::vector<std::vector<size_t>> splits = {{0}, {1}, {n / 3, 2 * n / 3}, {n / 2, n / 2, n - 1}};
  std::vector<size_t> often;
  // Every seventh command from 7 to 315, which makes 45 paints in one frame.
  for (size_t i = 7; i < n; i += 7) often.push_back(i);
  for (const auto& at : {splits[0], splits[1], splits[2], splits[3], often}) {
    SCOPED_TRACE(at.size());
    Canvas canvas(kSceneWidth, kSceneHeight, kScenePitch);
    canvas.BeginOn(p);
    size_t from = 0;
    for (size_t to : at) {
      scene.Record(p, from, to);
      // Paints what is recorded so far and keeps the frame open. The clip in force has to survive
      // this, because the rest of the scene relies on it without setting it again.
      p.Paint();
      EXPECT_TRUE(p.recording());
      from = to;
    }
    scene.Record(p, from, n);
    p.Finish();
    EXPECT_FALSE(p.recording());
    EXPECT_TRUE(canvas.SamePixels(atOnce));
  }
}

// --- clipping -------------------------------------------------------------------------------------

TEST(SoftPainter, ClipKeepsEveryKindOfCommandInsideIt) {
  constexpr int kW = 70, kH = 50;
  // The large picture is bigger than the target on both axes, so it can be copied texel for pixel;
  // the small one has to be stretched.
  const std::vector<Color32> big(90 * 70, kPaint), small(3 * 3, kPaint);
  const PaintImage bigImage{big.data(), 90, 70, false}, smallImage{small.data(), 3, 3, true};
  // Two triangles of a quad. The plain triangle below uses only the first three entries.
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  // Each covers the whole target and more, unblended, in kPaint.
  const std::pair<const char*, std::function<void(SoftPainter&)>> draws[] = {
      {"fill",
       [&](SoftPainter& p) {
         p.Fill({-50, -50, 500, 500}, kPaint, PaintBlend::None);
       }},
      {"triangle",
       [&](SoftPainter& p) {
         // The slanted side is the line x + y = 300. The target's far corner (70, 50) adds up to
         // 120, so the whole target is inside.
         const PaintVertex v[3] = {{-100, -100, kPaint}, {400, -100, kPaint}, {-100, 400, kPaint}};
         p.Triangles(nullptr, PaintBlend::None, v, 3, quad, 3);
       }},
      {"textured triangles",
       [&](SoftPainter& p) {
         const PaintVertex v[4] = {
             {-9, -7, kWhite, 0, 0}, {80, -7, kWhite, 1, 0}, {80, 61, kWhite, 1, 1}, {-9, 61, kWhite, 0, 1}};
         p.Triangles(&bigImage, PaintBlend::None, v, 4, quad, 6);
       }},
      {"copy",
       [&](SoftPainter& p) {
         // Drawn at its own size from (-10, -10), so it ends at (80, 60), past the target's 70 x
         // 50.
         p.Copy(bigImage, {0, 0, 90, 70}, -10, -10, 90, 70, kWhite, PaintBlend::None, false, false);
       }},
      {"smooth scaled copy",
       [&](SoftPainter& p) {
         // Starts between pixels and is mirrored, so the clip has to cut into the middle of a
         // scaled, smoothed row.
         p.Copy(smallImage, {0, 0, 3, 3}, -20.5f, -20.25f, 120, 100, kWhite, PaintBlend::None, true, false);
       }},
  };
  const RectInt small1{12, 9, 31, 22};
  struct Case {
    const char* name;
    const RectInt* before;  // a clip set earlier in the frame
    // Without a value there is no clip for the draw: one set earlier is taken away, and if there
    // was none SetClip is not called at all.
    std::optional<RectInt> clip;
    RectInt painted;
  };
  // The last column is the clip cut to the target. For {-5, 30, 40, 100}, columns -5 to 34 leave 0
  // to 34 and rows 30 to 129 leave 30 to 49, so 35 x 20 pixels are painted.
  const Case cases[] = {
      {"inside the target", nullptr, RectInt{12, 9, 31, 22}, {12, 9, 31, 22}},
      {"hanging over the left and bottom", nullptr, RectInt{-5, 30, 40, 100}, {0, 30, 35, 20}},
      {"larger than the target", nullptr, RectInt{-10, -10, 200, 200}, {0, 0, kW, kH}},
      {"one pixel", nullptr, RectInt{kW - 1, 0, 1, 1}, {kW - 1, 0, 1, 1}},
      {"empty", nullptr, RectInt{20, 20, 0, 10}, {}},
      {"inverted", nullptr, RectInt{20, 20, -5, -10}, {}},
      {"outside the target", nullptr, RectInt{kW, 10, 10, 10}, {}},
      {"none, in a frame after a clipped one", nullptr, std::nullopt, {0, 0, kW, kH}},
      {"replaced by another", &small1, RectInt{40, 2, 20, 40}, {40, 2, 20, 40}},
      {"none, after one", &small1, std::nullopt, {0, 0, kW, kH}},
  };
  SoftPainter p(3);
  for (const auto& [what, draw] : draws) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(what) + ", clip " + c.name);
      Canvas canvas(kW, kH);
      canvas.BeginOn(p);
      if (c.before) p.SetClip(c.before);
      // When neither clip is given nothing is called, so that case shows whether Begin drops the
      // clip the previous frame ended with.
      if (c.before || c.clip) p.SetClip(c.clip ? &*c.clip : nullptr);
      draw(p);
      p.Finish();
      EXPECT_EQ(canvas.PixelsNotShowing(c.painted, kPaint), 0);
      EXPECT_EQ(canvas.GuardsOverwritten(), 0);
      p.SetClip(&small1);  // left behind for the next frame
    }
  }

  // A clip holds for what is recorded after it, not for what came before.
  Canvas canvas(kW, kH);
  canvas.BeginOn(p);
  // Static, so the lambda below can use it without a capture; only a lambda without captures turns
  // into the plain function pointer PixelsNotShowing takes.
  static constexpr Color32 kFirst{200, 0, 0, 255};
  p.Fill({0, 0, kW, kH}, kFirst, PaintBlend::None);
  p.SetClip(&small1);
  p.Fill({0, 0, kW, kH}, kPaint, PaintBlend::None);
  p.Finish();
  EXPECT_EQ(canvas.PixelsNotShowing(small1, kPaint, [](int, int) { return kFirst; }), 0);
}

// --- bad input ------------------------------------------------------------------------------------

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Finite, so it passes a test for infinity, yet doubling it or taking the distance from -kMax
// overflows.
constexpr float kMax = std::numeric_limits<float>::max();

// Unblended triangles from vertex and index lists.
void Tris(SoftPainter& p, const PaintImage* im, std::vector<PaintVertex> v, std::vector<int> idx) {
  // The vectors are this function's own and are freed on return, before the caller's Finish, so
  // the recorded triangles cannot depend on them.
  p.Triangles(im, PaintBlend::None, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}
// Two triangles over pixels 5..14 both ways, textured from u0, v0 to u1, v1.
void TexturedSquare(SoftPainter& p, const PaintImage* im, float u0, float v0, float u1, float v1) {
  Tris(p, im, {{5, 5, kWhite, u0, v0}, {15, 5, kWhite, u1, v0}, {15, 15, kWhite, u1, v1}, {5, 15, kWhite, u0, v1}},
       {0, 1, 2, 0, 2, 3});
}
void CopyOf(SoftPainter& p, const PaintImage& im, RectInt src, float x, float y, float w, float h) {
  p.Copy(im, src, x, y, w, h, kWhite, PaintBlend::None, false, false);
}

TEST(SoftPainter, BadInputNeverWritesOutsideTheTarget) {
  // Thirteen guard words end each row, so a span running past column 39 is caught even in the
  // middle of the target.
  constexpr int kW = 40, kH = 37, kPitch = 53;  // rows padded with guard words
  // Every image is kPaint all over: whatever texel is read, a pixel painted is kPaint.
  const std::vector<Color32> texels(5 * 4, kPaint);
  const PaintImage image{texels.data(), 5, 4, false}, smooth{texels.data(), 5, 4, true};
  // One image without texels, one without width and one with a negative height; the other fields
  // are valid, so each has to be refused on its single bad value.
  const PaintImage noPixels{nullptr, 5, 4, false}, noWidth{texels.data(), 0, 4, false},
      negative{texels.data(), 5, -4, false};
  const RectInt all{0, 0, 5, 4}, kNothing{}, kAll{0, 0, kW, kH}, kSquare{5, 5, 10, 10};
  // The slanted side is x + y = 95 and the target's far corner adds up to 77, so this triangle
  // covers all of it. A triangle wrongly accepted from these vertices would be hard to miss.
  const std::vector<PaintVertex> cover = {{-5, -5, kPaint}, {100, -5, kPaint}, {-5, 100, kPaint}};
  struct Case {
    const char* name;
    std::function<void(SoftPainter&)> draw;
    RectInt painted;
  };
  const Case cases[] = {
      {"NaN position",
       [&](SoftPainter& p) {
         // One bad corner drops the whole triangle; the other two come from `cover`.
         Tris(p, nullptr, {{kNaN, 5, kPaint}, cover[1], cover[2]}, {0, 1, 2});
       },
       kNothing},
      {"infinite positions",
       [&](SoftPainter& p) {
         Tris(p, nullptr, {cover[0], {kInf, -5, kPaint}, {-5, -kInf, kPaint}}, {0, 1, 2});
       },
       kNothing},
      {"NaN texture coordinates", [&](SoftPainter& p) { TexturedSquare(p, &image, 0, kNaN, 1, kNaN); }, kNothing},
      {"infinite texture coordinates", [&](SoftPainter& p) { TexturedSquare(p, &image, -kInf, 0, kInf, 1); }, kNothing},
      {"points in a line",
       [&](SoftPainter& p) {
         // Exactly on the diagonal through pixel centres, where a triangle without area could
         // still light pixels if an edge counted as covered.
         Tris(p, nullptr, {{1, 1, kPaint}, {20, 20, kPaint}, {39, 39, kPaint}}, {0, 1, 2});
       },
       kNothing},
      {"one point three times",
       [&](SoftPainter& p) {
         Tris(p, nullptr, {{7.5f, 7.5f, kPaint}}, {0, 0, 0});
       },
       kNothing},
      {"flat once snapped to sixteenths",
       [&](SoftPainter& p) {
         // In sixteenths the heights are 152, 152.16 and 152.32, which all snap to 152. The area
         // is not zero before snapping but is afterwards, and the line lies on the centres of row
         // 9.
         Tris(p, nullptr, {{0, 9.5f, kPaint}, {39, 9.51f, kPaint}, {20, 9.52f, kPaint}}, {0, 1, 2});
       },
       kNothing},
      {"sliver between pixel centres",
       [&](SoftPainter& p) {
         // The triangle lies between y = 5.1 and 5.4. The nearest row centres are 4.5 and 5.5, so
         // it covers none.
         Tris(p, nullptr, {{0, 5.1f, kPaint}, {39, 5.2f, kPaint}, {0, 5.4f, kPaint}}, {0, 1, 2});
       },
       kNothing},
      {"indices past the end",
       [&](SoftPainter& p) {
         // Only 0 to 2 exist. The first triangle has a single bad index and the second has three;
         // both must go.
         Tris(p, nullptr, cover, {0, 1, 3, 3, 4, 5});
       },
       kNothing},
      {"negative indices",
       [&](SoftPainter& p) {
         // INT32_MIN is the one value whose negation does not fit, so a check that flips the sign
         // would not catch it.
         Tris(p, nullptr, cover, {-1, 1, 2, 0, INT32_MIN, 2});
       },
       kNothing},
      {"huge index",
       [&](SoftPainter& p) {
         // Adding 1 to this index would overflow, so it has to be compared with the count as it
         // stands.
         Tris(p, nullptr, cover, {0, 1, INT32_MAX});
       },
       kNothing},
      {"fewer indices than a triangle",
       [&](SoftPainter& p) {
         Tris(p, nullptr, cover, {0, 1});
       },
       kNothing},
      {"no vertices or no indices",
       [&](SoftPainter& p) {
         const int idx[3] = {0, 1, 2};
         // The counts claim three entries while one pointer is null, so the pointers need checking
         // apart from the counts.
         p.Triangles(nullptr, PaintBlend::None, nullptr, 3, idx, 3);
         p.Triangles(nullptr, PaintBlend::None, cover.data(), 3, nullptr, 3);
       },
       kNothing},
      {"negative counts",
       [&](SoftPainter& p) {
         const int idx[3] = {0, 1, 2};
         p.Triangles(nullptr, PaintBlend::None, cover.data(), -3, idx, 3);
         p.Triangles(nullptr, PaintBlend::None, cover.data(), 3, idx, -3);
       },
       kNothing},
      {"images without pixels or size",
       [&](SoftPainter& p) {
         // Each image is tried both as a triangle texture and as the source of a copy, since the
         // two take it in by different calls.
         for (const PaintImage* im : {&noPixels, &noWidth, &negative}) {
           TexturedSquare(p, im, 0, 0, 1, 1);
           CopyOf(p, *im, all, 0, 0, kW, kH);
         }
       },
       kNothing},
      {"empty and inverted fills",
       [&](SoftPainter& p) {
         // The last rectangle would cover pixels 20 to 29 if its negative size were turned round;
         // it has to count as empty.
         for (RectInt r : {RectInt{5, 5, 0, 10}, RectInt{5, 5, 10, 0}, RectInt{30, 30, -10, -10}}) {
           p.Fill(r, kPaint, PaintBlend::None);
         }
       },
       kNothing},
      {"fills beside the target",
       [&](SoftPainter& p) {
         // The four fills touch the target's edges from outside, so being one pixel off on any
         // side shows.
         p.Fill({kW, 0, 5, kH}, kPaint, PaintBlend::None);
         p.Fill({0, kH, kW, 5}, kPaint, PaintBlend::None);
         p.Fill({-5, 0, 5, kH}, kPaint, PaintBlend::None);
         p.Fill({0, -5, kW, 5}, kPaint, PaintBlend::None);
       },
       kNothing},
      {"copies of no size",
       [&](SoftPainter& p) {
         CopyOf(p, image, all, 3, 3, 0, 10);
         CopyOf(p, image, all, 3, 3, 10, -4);
       },
       kNothing},
      {"copies at NaN or infinity",
       [&](SoftPainter& p) {
         CopyOf(p, image, all, kNaN, 3, 10, 10);
         CopyOf(p, image, all, 3, kInf, 10, 10);
         CopyOf(p, image, all, 3, 3, kInf, 10);
         CopyOf(p, image, all, 3, 3, 10, kNaN);
         // The far edge is -infinity plus infinity, which is NaN, so checking the start alone is
         // not enough.
         CopyOf(p, image, all, -kInf, -kInf, kInf, kInf);
       },
       kNothing},
      {"copies beside the target",
       [&](SoftPainter& p) {
         // These touch the four edges from outside, as the fills above do; the last one goes
         // through the smooth path.
         CopyOf(p, image, all, kW, 0, 10, kH);
         CopyOf(p, image, all, 0, kH, kW, 10);
         CopyOf(p, image, all, -20, 0, 20, kH);
         CopyOf(p, smooth, all, 0, -20, kW, 20);
       },
       kNothing},

      {"vertices millions of pixels away",
       [&](SoftPainter& p) {
         // The base is 6,000,000 pixels, or 96,000,000 sixteenths. The product of two such lengths
         // is about 9e15, far more than 32 bits hold.
         Tris(p, nullptr, {{-3e6f, -3e6f, kPaint}, {3e6f, -3e6f, kPaint}, {0, 3e6f, kPaint}}, {0, 1, 2});
       },
       kAll},
      {"vertices at the largest floats",
       [&](SoftPainter& p) {
         // The base is twice the largest float long, which overflows as a float difference. The
         // top edge lies at y = -1, so row 0 is inside and the target must be covered whole.
         Tris(p, nullptr, {{-kMax, -1, kPaint}, {kMax, -1, kPaint}, {0, kMax, kPaint}}, {0, 1, 2});
       },
       kAll},
      {"bad triangles among good ones",
       [&](SoftPainter& p) {
         // Four triangles: a good one, one with index 99, one using the NaN corner and a good one.
         // The two good halves must still fill the square from 5 to 14.
         Tris(p, nullptr, {{5, 5, kPaint}, {15, 5, kPaint}, {15, 15, kPaint}, {5, 15, kPaint}, {kNaN, 0, kPaint}},
              {0, 1, 2, 0, 1, 99, 0, 4, 1, 0, 2, 3});
       },
       kSquare},
      {"texture coordinates far outside the image",
       [&](SoftPainter& p) { TexturedSquare(p, &image, -40, -1e6f, 70, 3e5f); }, kSquare},
      {"fill billions of pixels wide",
       [&](SoftPainter& p) {
         // The far edges are at 1,000,000,000, which fits in 32 bits, but the fill must be cut to
         // the target before any pixel is walked.
         p.Fill({-1000000000, -1000000000, 2000000000, 2000000000}, kPaint, PaintBlend::None);
       },
       kAll},
      {"fill over the top left corner",
       [&](SoftPainter& p) {
         // From -5, a width of 15 ends at 10 and a height of 12 ends at 7, so 10 x 7 pixels
         // remain.
         p.Fill({-5, -5, 15, 12}, kPaint, PaintBlend::None);
       },
       RectInt{0, 0, 10, 7}},
      {"fill over the bottom right corner",
       [&](SoftPainter& p) {
         // Columns 35 to 39 and rows 30 to 36 are what is left of the target there.
         p.Fill({35, 30, 100, 100}, kPaint, PaintBlend::None);
       },
       RectInt{35, 30, 5, 7}},
      {"copy of a source larger than the image",
       [&](SoftPainter& p) {
         // Only part of the source lies on the image, yet the whole destination is expected:
         // lookups beyond the edges must land on a texel, not be dropped.
         CopyOf(p, image, {-10, -10, 100, 100}, 3, 4, 10, 10);
       },
       RectInt{3, 4, 10, 10}},
      {"copies of sources beyond the image",
       [&](SoftPainter& p) {
         // No part of either source touches the image, and both filters must still find a texel
         // for each pixel.
         CopyOf(p, image, {50, 50, 3, 3}, 3, 4, 10, 10);
         CopyOf(p, smooth, {-50, -50, 3, 3}, 3, 4, 10, 10);
       },
       RectInt{3, 4, 10, 10}},
      {"copy of an inverted source",
       [&](SoftPainter& p) {
         // Unlike an inverted destination, which draws nothing, an inverted source still paints
         // its whole destination.
         CopyOf(p, smooth, {3, 3, -2, -2}, 3, 4, 10, 10);
       },
       RectInt{3, 4, 10, 10}},
      {"copy a billion pixels wide", [&](SoftPainter& p) { CopyOf(p, smooth, all, -5e8f, 2, 1e9f, 5); },
       RectInt{0, 2, kW, 5}},
      {"copy as large as floats go", [&](SoftPainter& p) { CopyOf(p, image, all, -kMax / 2, -kMax / 2, kMax, kMax); },
       kAll},
  };
  // One painter serves all the cases, so a bad input that upset its state would show in the cases
  // after it.
  SoftPainter p(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(kW, kH, kPitch);
    canvas.BeginOn(p);
    c.draw(p);
    p.Finish();
    EXPECT_EQ(canvas.PixelsNotShowing(c.painted, kPaint), 0);
    EXPECT_EQ(canvas.GuardsOverwritten(), 0);
  }

  // Targets with nothing to paint on.
  for (auto [w, h] : {std::pair{0, 0}, std::pair{kW, 0}, std::pair{0, kH}, std::pair{-3, -3}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Canvas canvas(kW, kH, kPitch);
    const Canvas untouched(kW, kH, kPitch);
    // Begin is called directly to pass the odd size. The canvas behind it is still 40 x 37, so
    // anything written would show.
    p.Begin(canvas.pixels(), w, h, kPitch);
    p.Fill({-5, -5, 100, 100}, kPaint, PaintBlend::None);
    Tris(p, nullptr, cover, {0, 1, 2});
    CopyOf(p, image, all, -5, -5, 100, 100);
    p.Finish();
    EXPECT_TRUE(canvas.SamePixels(untouched));
  }
  // No target at all: nothing is recorded.
  p.Begin(nullptr, kW, kH, kPitch);
  // With a null target the frame does not open. The fill and the Finish that follow must then do
  // nothing, and no command is counted.
  EXPECT_FALSE(p.recording());
  p.Fill({0, 0, kW, kH}, kPaint, PaintBlend::None);
  p.Finish();
  EXPECT_EQ(p.stats().commands, 0);
}

// --- images that change while a frame still reads them --------------------------------------------

// A band starts painting at the last unblended fill or copy that covers it from edge to edge; what
// lies under it is skipped. Whatever covers the band only in part, or blends, must not be taken
// for such a cover: painting each command on its own (no skipping possible) gives the same pixels.
// A copy stretched far across paints a row whose source is one colour as one span: the pixels must
// be those of working out every pixel, which narrow clipped strips of the same copy still do.
TEST(SoftPainter, StretchedCopiesOfOneColourRowsPaintWhatEveryPixelWould) {
  constexpr int kW = 320, kH = 64, kStrip = 16;
  // 12 x 20 texels: most rows one colour (a gradient downwards, some half clear), a few with a
  // differing texel at the left, the right or in the middle, so both ways are taken in one copy.
  constexpr int kTw = 12, kTh = 20;
  std::vector<Color32> texels(kTw * kTh);
  for (int y = 0; y < kTh; ++y) {
    for (int x = 0; x < kTw; ++x) {
      // None of the channels wraps within the 20 rows, so red, green and blue each differ from row
      // to row and a wrong source row shows.
      Color32 c{static_cast<uint8_t>(20 + y * 11), static_cast<uint8_t>(240 - y * 9), static_cast<uint8_t>(y * 5),
                static_cast<uint8_t>(y % 4 == 1 ? 128 : 255)};
      // Row 5 differs at its left end, row 9 at its right end and row 14 in the middle. A check of
      // the two ends alone would take row 14 for one colour.
      if ((y == 5 && x == 0) || (y == 9 && x == kTw - 1) || (y == 14 && x == kTw / 2)) c = {250, 10, 10, 255};
      texels[static_cast<size_t>(y * kTw + x)] = c;
    }
  }
  struct Case {
    const char* what;
    bool bilinear;
    PaintBlend blend;
    Color32 tint;
    bool flipX, flipY;
    RectInt src;
    float x, y, w, h;
  };
  // The destinations cover whole and fractional positions, edges beyond the target, both filters
  // and all four blend modes. At 320 pixels for 12 texels, each texel is about 27 pixels wide.
  const Case cases[] = {
      {"nearest, unblended", false, PaintBlend::None, kWhite, false, false, {0, 0, kTw, kTh}, 0, 0, kW, kH},
      {"nearest, blended, tinted, mirrored",
       false,
       PaintBlend::Blend,
       Color32{200, 180, 255, 200},
       true,
       true,
       {0, 0, kTw, kTh},
       -3.3f,
       2.5f,
       kW + 7.0f,
       kH - 9.0f},
      {"bilinear, unblended, taller than the target",
       true,
       PaintBlend::None,
       kWhite,
       false,
       false,
       {0, 0, kTw, kTh},
       0,
       -20,
       kW,
       kH * 2.0f},
      {"bilinear, blended, shorter",
       true,
       PaintBlend::Blend,
       kWhite,
       false,
       false,
       {0, 0, kTw, kTh},
       1.5f,
       4.25f,
       kW - 2.0f,
       13.0f},
      {"bilinear, added, tinted, a part of the picture",
       true,
       PaintBlend::Add,
       Color32{255, 128, 64, 255},
       true,
       false,
       {3, 2, 6, 15},
       0,
       0,
       kW,
       kH},
      {"bilinear, multiplied", true, PaintBlend::Mod, kWhite, false, true, {0, 0, kTw, kTh}, 0, 0, kW, kH},
  };
  SoftPainter p(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PaintImage image{texels.data(), kTw, kTh, c.bilinear};
    Canvas whole(kW, kH), strips(kW, kH);
    whole.BeginOn(p);
    p.Copy(image, c.src, c.x, c.y, c.w, c.h, c.tint, c.blend, c.flipX, c.flipY);
    p.Finish();
    strips.BeginOn(p);
    // Twenty strips of 16 pixels cover the width once without overlap, so blended pixels are
    // blended once. Position and size of the copy stay the same and only the clip moves, so both
    // canvases ask for the same sample at each pixel.
    for (int x = 0; x < kW; x += kStrip) {
      const RectInt clip{x, 0, kStrip, kH};
      p.SetClip(&clip);
      p.Copy(image, c.src, c.x, c.y, c.w, c.h, c.tint, c.blend, c.flipX, c.flipY);
    }
    p.SetClip(nullptr);
    p.Finish();
    // The shortest copy is about 318 x 13, some 4100 pixels, so a floor of 2560 shows that each
    // case really drew.
    EXPECT_GT(whole.PixelsDifferentFrom(Background), kW * 8);
    EXPECT_TRUE(whole.SamePixels(strips));
    EXPECT_EQ(whole.GuardsOverwritten(), 0);
  }
}

// A blended or added copy skips the columns and rows of the picture its row spans call clear: the
// pixels must be those of reading every texel, for pictures with clear margins, clear rows, clear
// holes and texels clear in alpha only (colour left in them), drawn every way.
TEST(SoftPainter, CopiesSkippingClearTexelsPaintWhatEveryTexelWould) {
  constexpr int kW = 160, kH = 96, kTw = 23, kTh = 17;
  std::mt19937 rng(7);
  std::vector<Color32> texels(kTw * kTh);
  for (int y = 0; y < kTh; ++y) {
    for (int x = 0; x < kTw; ++x) {
      // The left margin is 3 + y % 5 texels and the right one 2 + 3y % 7, so ends move from row to
      // row: row 0 is coloured from 3 to 20, row 2 from 5 to 14. Rows 4, 5 and 16 are clear
      // throughout.
      const bool inside = x >= 3 + y % 5 && x < kTw - 2 - (y * 3) % 7 && y != 4 && y != 5 && y != kTh - 1;
      // A clear column within the coloured part. A row span has one start and one end, so these
      // texels stay inside it and must come out clear by blending alone.
      const bool hole = x == kTw / 2 && y > 8;
      // Inside the picture alpha is 255 half the time and otherwise 1 to 254, so 0 appears only in
      // the margins, rows and holes meant to be clear.
      const uint8_t a = inside && !hole ? static_cast<uint8_t>(rng() % 2 ? 255 : 1 + rng() % 254) : 0;
      texels[static_cast<size_t>(y * kTw + x)] = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                                  static_cast<uint8_t>(rng()), a};
    }
  }
  // Row 11 is coloured up to texel 15; this moves its end from 16 to 23 and leaves a clear gap
  // inside the span.
  texels[static_cast<size_t>(11 * kTw + kTw - 1)].a = 40;  // a lone texel at a row's right end
  std::vector<int32_t> spans;
  for (int y = 0; y < kTh; ++y) {
    // The first texel that is not clear and the one after the last. Row 0 gives 3 and 21; a clear
    // row gives 23 and 23, an empty span.
    int first = 0, end = kTw;
    while (first < end && texels[static_cast<size_t>(y * kTw + first)].a == 0) ++first;
    while (end > first && texels[static_cast<size_t>(y * kTw + end - 1)].a == 0) --end;
    spans.push_back(first);
    spans.push_back(end);
  }
  struct Case {
    const char* what;
    bool bilinear;
    PaintBlend blend;
    Color32 tint;
    bool flipX, flipY;
    RectInt src;
    float x, y, w, h;
  };
  const Case cases[] = {
      {"nearest, enlarged", false, PaintBlend::Blend, kWhite, false, false, {0, 0, kTw, kTh}, 3.5f, -2, 140, 90},
      {"nearest, mirrored, tinted, shrunk",
       false,
       PaintBlend::Blend,
       Color32{90, 200, 255, 160},
       true,
       true,
       {0, 0, kTw, kTh},
       20.25f,
       10,
       17,
       11},
      {"bilinear, enlarged", true, PaintBlend::Blend, kWhite, false, false, {0, 0, kTw, kTh}, -7, 1.5f, 170, 93},
      {"bilinear, mirrored across, added",
       true,
       PaintBlend::Add,
       Color32{255, 128, 64, 200},
       true,
       false,
       {0, 0, kTw, kTh},
       0,
       0,
       kW,
       kH},
      {"bilinear, part of the picture, mirrored",
       true,
       PaintBlend::Blend,
       kWhite,
       true,
       true,
       {2, 3, 15, 12},
       5,
       7,
       64.5f,
       40},
      {"bilinear, shrunk below a texel a pixel",
       true,
       PaintBlend::Blend,
       kWhite,
       false,
       true,
       {0, 0, kTw, kTh},
       30.7f,
       50.2f,
       9,
       6},
      {"bilinear, stretched far across (one-colour rows)",
       true,
       PaintBlend::Blend,
       kWhite,
       false,
       false,
       {0, 0, 4, kTh},
       -3,
       0,
       kW + 20.0f,
       kH},
  };
  SoftPainter p(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintImage every{texels.data(), kTw, kTh, c.bilinear};
    // The same texels and filter; only the row spans are added, so any difference between the
    // canvases comes from the skipping.
    PaintImage skipping = every;
    skipping.rowSpans = spans.data();
    Canvas a(kW, kH), b(kW, kH);
    a.BeginOn(p);
    p.Copy(every, c.src, c.x, c.y, c.w, c.h, c.tint, c.blend, c.flipX, c.flipY);
    p.Finish();
    b.BeginOn(p);
    p.Copy(skipping, c.src, c.x, c.y, c.w, c.h, c.tint, c.blend, c.flipX, c.flipY);
    p.Finish();
    // The smallest copy covers about 9 x 6 = 54 pixels, parts of them clear, so the floor is set
    // low.
    EXPECT_GT(a.PixelsDifferentFrom(Background), 20);
    EXPECT_TRUE(a.SamePixels(b));
    EXPECT_EQ(b.GuardsOverwritten(), 0);
  }
}

// A texture's row spans follow what is written into it: texels painted into a clear row or past a
// row's old ends show, and so do texels cleared.
TEST(SoftPainter, TextureRowSpansFollowChangesToThePixels) {
  auto texture = Texture::Create(8, 6, Color32{0, 0, 0, 0});
  // Nearest lookup, so each texel paints its own block and nothing spreads to the neighbours; the
  // counts below depend on it.
  texture->filterMode = FilterMode::Point;
  texture->SetPixel(3, 2, Color32{200, 10, 10, 255});
  // PaintSource is asked for again at each call, so the spans it hands over have to match the
  // pixels as they are now.
  auto paint = [&] {
    Canvas canvas(32, 24, 0, OpaqueBackground);
    SoftPainter p(1);
    canvas.BeginOn(p);
    p.Copy(texture->PaintSource(), {0, 0, 8, 6}, 0, 0, 32, 24, kWhite, PaintBlend::Blend, false, false);
    p.Finish();
    return canvas;
  };
  // 8 x 6 texels over 32 x 24 pixels make 4 x 4 pixels a texel, so one coloured texel changes 16.
  EXPECT_EQ(paint().PixelsDifferentFrom(OpaqueBackground), 16);
  texture->SetPixel(0, 0, Color32{10, 200, 10, 255});  // a clear row
  texture->SetPixel(7, 2, Color32{10, 10, 200, 255});  // past the row's end
  // Three coloured texels, 3 * 16. A span left over from the first paint would hide the two new
  // ones and give 16.
  EXPECT_EQ(paint().PixelsDifferentFrom(OpaqueBackground), 48);
  texture->SetPixel(3, 2, Color32{0, 0, 0, 0});
  // Clearing by Fill has to empty the spans just as clearing by SetPixel does.
  texture->Fill(Color32{0, 0, 0, 0});
  EXPECT_EQ(paint().PixelsDifferentFrom(OpaqueBackground), 0);
  texture->SetPixel(5, 5, Color32{10, 10, 200, 128});
  // A row emptied and then written again must open its span anew, here for a texel that is only
  // half opaque.
  EXPECT_EQ(paint().PixelsDifferentFrom(OpaqueBackground), 16);
}

TEST(SoftPainter, SkippingWhatAWholeBandCoverHidesChangesNoPixel) {
  constexpr int kW = 64, kH = 48;  // three bands
  std::vector<Color32> texels(8 * 8);
  for (size_t i = 0; i < texels.size(); ++i) {
    // A third of the texels are clear. An unblended copy writes them as they are, so it still
    // hides what lies below, while a blended copy lets it through.
    texels[i] = {static_cast<uint8_t>(i * 31), static_cast<uint8_t>(255 - i * 3), static_cast<uint8_t>(i * 7),
                 static_cast<uint8_t>(i % 3 == 0 ? 0 : 200)};
  }
  const PaintImage image{texels.data(), 8, 8, true};
  // Half clear: unblended it replaces what is below as fully as an opaque colour, blended it does
  // not. The mode decides, not the alpha.
  const Color32 green{20, 200, 60, 128};
  const RectInt half{0, 0, kW / 2, kH};
  struct Cover {
    const char* what;
    std::function<void(SoftPainter&)> record;
  };
  // Some of these cover whole bands and some miss by blending, by a column, by a clip or by half a
  // band. In each, the pixels must match the ones painted step by step.
  const std::vector<Cover> covers = {
      {"an unblended fill over all",
       [&](SoftPainter& p) {
         p.Fill({0, 0, kW, kH}, green, PaintBlend::None);
       }},
      {"a blended fill over all",
       [&](SoftPainter& p) {
         p.Fill({0, 0, kW, kH}, green, PaintBlend::Blend);
       }},
      {"an added fill over all",
       [&](SoftPainter& p) {
         p.Fill({0, 0, kW, kH}, green, PaintBlend::Add);
       }},
      {"an unblended fill over a band and a half",
       [&](SoftPainter& p) {
         // Rows 8 to 31: the lower half of the first band and all of the second. Only in the
         // second may the drawing below be skipped.
         p.Fill({0, 8, kW, 24}, green, PaintBlend::None);
       }},
      {"an unblended fill one pixel short of the right edge",
       [&](SoftPainter& p) {
         // Column 63 still shows what was drawn before the cover.
         p.Fill({0, 0, kW - 1, kH}, green, PaintBlend::None);
       }},
      {"an unblended fill clipped to half the width",
       [&](SoftPainter& p) {
         // The rectangle reaches across the band but the clip stops it at column 31, so judging by
         // the rectangle alone would lose the right half. The clip is removed again so that it
         // does not cut what is drawn over it.
         p.SetClip(&half);
         p.Fill({0, 0, kW, kH}, green, PaintBlend::None);
         p.SetClip(nullptr);
       }},
      {"an unblended copy over all",
       [&](SoftPainter& p) {
         p.Copy(image, {0, 0, 8, 8}, 0, 0, kW, kH, kWhite, PaintBlend::None, false, false);
       }},
      {"a blended copy over all",
       [&](SoftPainter& p) {
         p.Copy(image, {0, 0, 8, 8}, 0, 0, kW, kH, kWhite, PaintBlend::Blend, false, false);
       }},
      {"an unblended copy whose edge falls short of a pixel centre",
       [&](SoftPainter& p) {
         // The copy starts at 0.6, past the first pixel centre at 0.5, so column 0 is not painted
         // and what lies under it must show.
         p.Copy(image, {0, 0, 8, 8}, 0.6f, 0, kW, kH, kWhite, PaintBlend::None, false, false);
       }},
      {"unblended triangles over all",
       [&](SoftPainter& p) {
         Tris(p, nullptr, {V(0, 0, green), V(kW, 0, green), V(kW, kH, green), V(0, kH, green)}, {0, 1, 2, 0, 2, 3});
       }},
  };
  // Under the cover: something in every band; over it: something that must still show.
  auto under = [&](SoftPainter& p) {
    // Rows 3 to 42 reach into all three bands, and the fill in rows 30 to 41 lies in the second
    // and third.
    p.Copy(image, {0, 0, 8, 8}, 5, 3, 50, 40, kWhite, PaintBlend::Blend, true, false);
    p.Fill({10, 30, 30, 12}, Color32{200, 40, 40, 255}, PaintBlend::None);
  };
  // Blended, and in the middle band only, so its result also depends on the cover beneath being
  // painted before it.
  auto over = [&](SoftPainter& p) { p.Fill({20, 20, 8, 8}, Color32{40, 40, 220, 180}, PaintBlend::Blend); };
  SoftPainter p(3);
  for (const Cover& c : covers) {
    SCOPED_TRACE(c.what);
    Canvas together(kW, kH), apart(kW, kH);
    together.BeginOn(p);
    under(p);
    c.record(p);
    over(p);
    p.Finish();
    apart.BeginOn(p);
    // Painting after each step leaves no earlier command waiting under a cover, so nothing can be
    // skipped and these pixels serve as the reference.
    for (const auto& step : std::vector<std::function<void(SoftPainter&)>>{under, c.record, over}) {
      step(p);
      p.Paint();
    }
    p.Finish();
    EXPECT_TRUE(together.SamePixels(apart));
    EXPECT_GT(together.PixelsDifferentFrom(Background), 0);
  }
}

// Two textured squares side by side: pixels 2..17 and 24..39 across, 2..13 down.
constexpr RectInt kLeftSquare{2, 2, 16, 12}, kRightSquare{24, 2, 16, 12};
// Blends the whole image onto the rectangle as two triangles. The image's texels are read at
// painting time, which is what the tests below depend on.
void Square(SoftPainter& p, const PaintImage& im, const RectInt& r) {
  const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
  const float x1 = static_cast<float>(r.xMax()), y1 = static_cast<float>(r.yMax());
  const PaintVertex v[4] = {
      {x0, y0, kWhite, 0, 0}, {x1, y0, kWhite, 1, 0}, {x1, y1, kWhite, 1, 1}, {x0, y1, kWhite, 0, 1}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  p.Triangles(&im, PaintBlend::Blend, v, 4, idx, 6);
}

std::shared_ptr<Texture> Patterned() {
  // Each call makes a separate texture with the same content, with alpha falling from 255 to 105
  // across the columns. The next test uses that to recover the pixels of one it has since changed.
  auto t = Texture::Create(4, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      t->SetPixel(
          x, y, {static_cast<uint8_t>(60 * x), static_cast<uint8_t>(100 * y), 200, static_cast<uint8_t>(255 - 50 * x)});
    }
  }
  return t;
}

// A copy that stays as it was when the texture is later changed or destroyed.
std::vector<Color32> PixelsOf(const Texture& t) {
  std::vector<Color32> out(static_cast<size_t>(t.width() * t.height()));
  EXPECT_TRUE(t.GetPixels({0, 0, t.width(), t.height()}, out.data()));
  return out;
}

TEST(SoftPainter, ChangingATextureAFrameStillReadsPaintsTheFrameFirst) {
  constexpr Color32 kChanged{255, 0, 0, 255}, kFilled{0, 255, 0, 180};
  auto texture = Patterned();
  auto unrelated = Patterned();
  auto earlier = Patterned();
  const std::vector<Color32> before = PixelsOf(*texture);
  const std::vector<Color32> filled(before.size(), kFilled);

  Canvas canvas(48, 32);
  SoftPainter p(3);
  canvas.BeginOn(p);
  Square(p, earlier->PaintSource(), kRightSquare);
  // Ends the claim on `earlier`: its square is on the canvas, so it may change without another
  // paint.
  p.Paint();  // what reads `earlier` is painted already
  ASSERT_EQ(p.stats().paints, 1);
  Square(p, texture->PaintSource(), kLeftSquare);
  // The frame is still open here and a command is waiting, but that command reads only `texture`.
  unrelated->SetPixel(0, 0, kChanged);  // read by nothing recorded
  earlier->Fill(kChanged);              // read only by what is painted
  EXPECT_EQ(p.stats().paints, 1) << "changes to images no recorded command reads need no paint";
  // The waiting left square must show the old texel, so the change has to paint the frame before
  // it writes.
  texture->SetPixel(0, 0, kChanged);  // paints the left square first
  EXPECT_EQ(p.stats().paints, 2);
  // Nothing recorded reads the texture any more at this point, so the whole of it can be
  // overwritten.
  texture->Fill(kFilled);
  Square(p, texture->PaintSource(), kRightSquare);  // over the first right square, in green
  // The right square recorded just above must come out without this texel, since the expected
  // picture uses the plain filled pixels.
  texture->SetPixel(1, 1, kChanged);
  p.Finish();

  Canvas expected(48, 32);
  SoftPainter q(1);
  expected.BeginOn(q);
  const std::vector<Color32> earlierPixels = PixelsOf(*Patterned());
  // Rebuilt from fixed copies in the recorded order: earlier's old pixels, the left square, then
  // the filled pixels over the first. All the squares blend, so the order shows in the result.
  Square(q, {earlierPixels.data(), 4, 3, false}, kRightSquare);
  Square(q, {before.data(), 4, 3, false}, kLeftSquare);
  Square(q, {filled.data(), 4, 3, false}, kRightSquare);
  q.Finish();
  EXPECT_TRUE(canvas.SamePixels(expected));
}

TEST(SoftPainter, DestroyingATextureAFrameStillReadsPaintsTheFrameFirst) {
  auto texture = Patterned();
  const std::vector<Color32> before = PixelsOf(*texture);
  Canvas canvas(48, 32);
  SoftPainter p(3);
  canvas.BeginOn(p);
  Square(p, texture->PaintSource(), kLeftSquare);
  texture.reset();  // its pixels are freed here
  // Recording goes on in the same frame after the texture is gone, here from a copy that stays
  // alive until Finish.
  Square(p, {before.data(), 4, 3, false}, kRightSquare);
  p.Finish();

  Canvas expected(48, 32);
  SoftPainter q(1);
  expected.BeginOn(q);
  Square(q, {before.data(), 4, 3, false}, kLeftSquare);
  Square(q, {before.data(), 4, 3, false}, kRightSquare);
  q.Finish();
  EXPECT_TRUE(canvas.SamePixels(expected));
}

// --- input far beyond any picture ---------------------------------------------------------------

// Texture coordinates so large that in texels they pass the largest float: the texel looked up
// must still be one of the image's.
TEST(SoftPainter, TextureCoordinatesBeyondFloatRangeInTexelsStayInsideTheImage) {
  const std::vector<Color32> texels(5 * 4, kPaint);
  const PaintImage image{texels.data(), 5, 4, false};
  struct Case {
    float u0, v0, u1, v1;
  };
  // The image is 5 x 4 texels, so 1e38 becomes 5e38 across or 4e38 down, both beyond the largest
  // float of about 3.4e38. From -kMax to kMax even the difference overflows before any scaling.
  const Case cases[] = {{-kMax, 0, kMax, 1}, {0, 0, 1e38f, 1}, {0, -1e38f, 1, 0}, {0, 0, kMax, kMax}};
  SoftPainter p(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.u0) + "," + std::to_string(c.v0) + " to " + std::to_string(c.u1) + "," +
                 std::to_string(c.v1));
    Canvas canvas(40, 37, 53);
    canvas.BeginOn(p);
    TexturedSquare(p, &image, c.u0, c.v0, c.u1, c.v1);
    p.Finish();
    // All texels have one colour, so this shows that each pixel of the square was painted from
    // some texel of the image, whichever it was.
    EXPECT_EQ(canvas.PixelsNotShowing({5, 5, 10, 10}, kPaint), 0);
    EXPECT_EQ(canvas.GuardsOverwritten(), 0);
  }
}

// A copy whose rectangle lies wholly beyond the target, farther than a 32-bit pixel index reaches.
TEST(SoftPainter, CopiesBillionsOfPixelsAwayDrawNothing) {
  const std::vector<Color32> texels(5 * 4, kPaint);
  const PaintImage image{texels.data(), 5, 4, false};
  struct Case {
    float x, y;
  };
  // The largest 32-bit integer is 2,147,483,647. 2.2e9 lies just past it and 1e10 far past, on
  // either axis and on both sides of the target.
  const Case cases[] = {{1e10f, 3}, {3, 1e10f}, {2.2e9f, 3}, {3, 2.2e9f}, {-1e10f, 3}, {3, -1e10f}, {1e10f, 1e10f}};
  SoftPainter p(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Canvas canvas(40, 37, 53);
    canvas.BeginOn(p);
    CopyOf(p, image, {0, 0, 5, 4}, c.x, c.y, 10, 10);
    p.Finish();
    // The empty rectangle means that the background must be left everywhere; an index wrapped back
    // into range would paint a square somewhere.
    EXPECT_EQ(canvas.PixelsNotShowing({}, kPaint), 0);
    EXPECT_EQ(canvas.GuardsOverwritten(), 0);
  }
}

}  // namespace
}  // namespace platform
