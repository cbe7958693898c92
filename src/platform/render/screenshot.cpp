/*
 * Reads the renderer's pixels back into a temporary 32-bit surface, makes them opaque and encodes
 * the surface as a PNG. A failure gives one log line and a false result, and the surface is freed
 * on both outcomes once it exists.
 */
#include "platform/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/color32.h"
#include "platform/render/render_device.h"

namespace platform::Screenshot {

std::string FrameFileName(const std::string& dir, int index, double t) {
  char name[64];
  // Zero padding keeps names in index order up to 9999: index 7 at t 1.5 gives
  // frame_0007_t1.50.png.
  std::snprintf(name, sizeof(name), "frame_%04d_t%.2f.png", index, t);
  return (std::filesystem::path(dir) / name).string();
}

bool Capture(const std::string& path) {
  SDL_Renderer* r = RenderDevice::Renderer();
  if (!r) {
    Log::Error("screenshot: no render device for ", path);
    return false;
  }
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // With ec a failure does not throw; a folder that is still absent shows up as a failed save
  // below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  int w = Screen::width(), h = Screen::height();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error("screenshot: cannot make a ", w, "x", h, " surface: ", SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
  if (ok) {
    // The picture is opaque whatever alpha the renderer left behind.
    auto* px = static_cast<Color32*>(s->pixels);
    for (int y = 0; y < h; ++y) {
      // Rows are stepped by pitch, in bytes, because a surface row may be longer than w pixels.
      Color32* row = reinterpret_cast<Color32*>(reinterpret_cast<uint8_t*>(px) + static_cast<ptrdiff_t>(y) * s->pitch);
      for (int x = 0; x < w; ++x) row[x].a = 255;
    }
    ok = IMG_SavePNG(s, path.c_str()) == 0;
  }
  if (!ok) Log::Error("screenshot: cannot write ", path, ": ", SDL_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace platform::Screenshot
