#include "platform/render/render_device.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace platform {

namespace {
struct DeviceState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;
  void* surfacePixels = nullptr;  // the offscreen screen's pixels, ours (see OpenOffscreen)
  uint32_t generation = 1;
  int width = 1280;
  int height = 720;
  float pixelsPerPoint = 1.0f;
  bool hasSafeOverride = false;
  Rect safeOverride;
  bool videoInitialised = false;
  bool drawsFromPixels = true;
};
DeviceState& State() {
  static DeviceState s;
  return s;
}
// " (x11 window 0x...)" on X11, so tools driving the game from outside can find its window
// without searching the whole tree; empty elsewhere.
std::string NativeWindowNote(SDL_Window* window) {
  SDL_SysWMinfo wm;
  // SDL reads the version out of the struct to learn its layout, so it must be filled in before
  // the query.
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm)) return {};
#if defined(SDL_VIDEO_DRIVER_X11)
  if (wm.subsystem == SDL_SYSWM_X11) {
    // The longest note is 15 characters of text, 16 hex digits, a bracket and the terminator: 33
    // bytes.
    char note[48];
    std::snprintf(note, sizeof note, " (x11 window 0x%lx)", static_cast<unsigned long>(wm.info.x11.window));
    return note;
  }
#endif
  return {};
}
}  // namespace

namespace RenderDevice {

bool OpenOffscreen(int width, int height) {
  Close();
  DeviceState& s = State();
  if (width <= 0 || height <= 0) {
    Log::Error("render: offscreen size ", width, "x", height, " is invalid, using 1280x720");
    width = 1280;
    height = 720;
  }
  // Zeroed pages from the system rather than a surface SDL clears itself: a run that never draws
  // (a simulation-only benchmark) never touches the screen's memory, so it costs none.
  s.surfacePixels = std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4);
  if (s.surfacePixels) {
    s.surface =
        SDL_CreateRGBSurfaceWithFormatFrom(s.surfacePixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  }
  if (!s.surface) {
    Log::Error("render: cannot create the offscreen surface: ", s.surfacePixels ? SDL_GetError() : "out of memory");
    std::free(s.surfacePixels);
    s.surfacePixels = nullptr;
    return false;
  }
  s.renderer = SDL_CreateSoftwareRenderer(s.surface);
  if (!s.renderer) {
    Log::Error("render: cannot create the software renderer: ", SDL_GetError());
    SDL_FreeSurface(s.surface);
    s.surface = nullptr;
    std::free(s.surfacePixels);
    s.surfacePixels = nullptr;
    return false;
  }
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  ++s.generation;
  s.width = width;
  s.height = height;
  s.pixelsPerPoint = 1.0f;
  return true;
}

bool OpenWindow(const char* title, int width, int height, bool vsync, bool fullscreen) {
  Close();
  DeviceState& s = State();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error("render: cannot start the video subsystem: ", SDL_GetError());
      return false;
    }
    s.videoInitialised = true;
  }
  if (width < height) std::swap(width, height);  // the game is played in landscape
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // Android's back button comes as a key (which nothing reads) instead of closing the game.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Full-screen is the desktop's own mode (no mode switch, nothing to restore). SDL binds no key
  // to leaving it or to quitting, and neither does the game: only the window manager's close
  // (SDL_QUIT) ends it.
  Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Made for OpenGL from the start: SDL's GL renderer would otherwise make the window again (a
  // window that shows, goes and shows anew, and costs a start-up a second window).
  s.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              windowFlags | SDL_WINDOW_OPENGL);
  if (!s.window) {
    Log::Warning("render: no OpenGL window (", SDL_GetError(), "), making a plain one");
    s.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, windowFlags);
  }
  if (!s.window) {
    Log::Error("render: cannot create the window: ", SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  s.renderer = SDL_CreateRenderer(s.window, -1, flags);
  if (!s.renderer) {
    Log::Warning("render: no accelerated renderer (", SDL_GetError(), "), using software");
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!s.renderer) {
    Log::Error("render: cannot create a renderer: ", SDL_GetError());
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    return false;
  }
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  ++s.generation;
  // The game reads no text: no input method pops up over it when a key is pressed.
  SDL_StopTextInput();
  RefreshOutputSize();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(s.renderer, &info);
  Log::Info("render: ", s.width, "x", s.height, fullscreen ? " full-screen" : "", " window with the ",
            info.name ? info.name : "?", " renderer", NativeWindowNote(s.window));
  return true;
}

void Close() {
  DeviceState& s = State();
  if (!s.renderer && !s.window && !s.surface) return;
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  if (s.surface) SDL_FreeSurface(s.surface);
  std::free(s.surfacePixels);
  s.renderer = nullptr;
  s.window = nullptr;
  s.surface = nullptr;
  s.surfacePixels = nullptr;
  ++s.generation;
  if (s.videoInitialised) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.videoInitialised = false;
  }
}

bool IsOpen() { return State().renderer != nullptr; }
bool IsOffscreen() { return State().surface != nullptr; }
bool IsSoftware() {
  SDL_RendererInfo info{};
  return State().renderer && SDL_GetRendererInfo(State().renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
SDL_Renderer* Renderer() { return State().renderer; }
bool DrawsFromPixels() { return State().surface && State().drawsFromPixels; }
void SetDrawsFromPixels(bool on) { State().drawsFromPixels = on; }
SDL_Window* Window() { return State().window; }
SDL_Surface* OffscreenSurface() { return State().surface; }
uint32_t Generation() { return State().generation; }

void RefreshOutputSize() {
  DeviceState& s = State();
  if (!s.renderer) return;
  int w = 0, h = 0;
  // A failed query or a zero size keeps the last good size, so later divisions by the screen size
  // have something to work with.
  if (SDL_GetRendererOutputSize(s.renderer, &w, &h) == 0 && w > 0 && h > 0) {
    s.width = w;
    s.height = h;
  }
  if (s.window) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    // An output 2560 pixels wide in a window 1280 points wide gives 2.
    if (ww > 0) s.pixelsPerPoint = static_cast<float>(s.width) / static_cast<float>(ww);
  }
}

}  // namespace RenderDevice

namespace Screen {
int width() { return State().width; }
int height() { return State().height; }
void SetSize(int width, int height) {
  if (width > 0 && height > 0 && !State().renderer) {
    State().width = width;
    State().height = height;
  }
}
float pixelsPerPoint() { return State().pixelsPerPoint; }
void SetPixelsPerPoint(float scale) { State().pixelsPerPoint = scale > 0.0f ? scale : 1.0f; }
Rect safeArea() {
  const DeviceState& s = State();
  if (s.hasSafeOverride) return s.safeOverride;
  return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}
void SetSafeAreaOverride(const Rect& area) {
  State().hasSafeOverride = true;
  State().safeOverride = area;
}
void ClearSafeAreaOverride() { State().hasSafeOverride = false; }
float dpi() {
  float ddpi = 0.0f;
  if (State().window && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(State().window), &ddpi, nullptr, nullptr) == 0 &&
      ddpi > 0.0f) {
    return ddpi;
  }
  return 96.0f * State().pixelsPerPoint;
}
}  // namespace Screen

}  // namespace platform
