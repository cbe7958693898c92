// Decoded pixels of an image asset, ready to become a texture on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ImageData {
  int width = 0;
  int height = 0;
  // width * height * 4 bytes: R, G, B, A per pixel (straight alpha), rows from the top.
  std::vector<uint8_t> pixels;
  // For an SVG, its text, so that a texture can be rasterised again at another size.
  std::string svgSource;

  bool IsVector() const { return !svgSource.empty(); }
  const uint8_t* Pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Decodes PNG (or any bitmap SDL_image reads) and SVG (rasterised at its own size, or at width x
// height when given; one of them 0 keeps the aspect). Null with the reason in *error on failure.
// Safe on worker threads once the loader has started (it initialises SDL_image first).
std::shared_ptr<ImageData> DecodeImage(const uint8_t* bytes, size_t size, const std::string& path, std::string* error,
                                       int width = 0, int height = 0);

}  // namespace platform
