/*
 * Turns the bytes of an image file into tightly packed R, G, B, A rows. The bytes are first sorted
 * into SVG or bitmap, an SVG is checked before it is rasterised, and both paths end in a surface
 * that is converted to one pixel format and copied out. A failure at any step gives back null,
 * with the reason in *error when the caller passed one.
 */
#include "platform/assets/image_data.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/core/svg_check.h"
#include "platform/core/svg_header.h"

namespace platform {

namespace {
// Only s is lowered, so suffix must be given in lower case: "A.SVG" ends with ".svg" here.
bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  }
  return true;
}
bool LooksLikeSvg(const uint8_t* bytes, size_t size) {
  std::string head(reinterpret_cast<const char*>(bytes), std::min<size_t>(size, 4096));
  return head.find("<svg") != std::string::npos;
}
}  // namespace

std::shared_ptr<ImageData> DecodeImage(const uint8_t* bytes, size_t size, const std::string& path, std::string* error,
                                       int width, int height) {
  if (size == 0) {
    if (error) *error = "empty file";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // Name or content is enough, so an SVG under another ending is still rasterised, while a .svg
  // file with no svg tag in its first 4096 bytes is refused below.
  bool svg = EndsWith(path, ".svg") || LooksLikeSvg(bytes, size);
  SDL_Surface* surface = nullptr;
  if (svg) {
    if (!LooksLikeSvg(bytes, size) || !SvgIsWhole(std::string_view(reinterpret_cast<const char*>(bytes), size))) {
      SDL_RWclose(rw);
      if (error) *error = "not a whole SVG document with a size (cut short?)";
      return nullptr;
    }
    std::string problem = SvgProblem(std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!problem.empty()) {
      SDL_RWclose(rw);
      if (error) *error = "SVG not well formed: " + problem;
      return nullptr;
    }
    surface = (width > 0 || height > 0) ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    // The SVG loaders leave the stream open, so it is closed here; IMG_Load_RW closes it itself
    // because of its second argument.
    SDL_RWclose(rw);
  } else {
    surface = IMG_Load_RW(rw, 1);
  }
  if (!surface) {
    if (error) *error = std::string(svg ? "cannot rasterise SVG: " : "cannot decode image: ") + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
    if (rgba) SDL_FreeSurface(rgba);
    if (error) *error = std::string("cannot convert pixels: ") + SDL_GetError();
    return nullptr;
  }
  auto image = std::make_shared<ImageData>();
  image->width = rgba->w;
  image->height = rgba->h;
  image->pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be more than w * 4 bytes, while the rows in
  // pixels have no padding between them.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image->pixels[static_cast<size_t>(y) * rgba->w * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  if (svg) image->svgSource.assign(reinterpret_cast<const char*>(bytes), size);
  return image;
}

}  // namespace platform
