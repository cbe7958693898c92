// The one SDL renderer of the process and the screen it draws to. The application's render module
// opens it (a window, or an offscreen surface, which the software painter draws); tests open an
// offscreen one with RenderDevice::OpenOffscreen. Textures remember which device generation made their GPU copy,
// so closing and reopening the device never leaves them holding a dead SDL texture.
#pragma once

#include <cstdint>

#include "platform/math/rect.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace platform {

namespace RenderDevice {
// Software renderer on an RGBA surface of width x height; needs no video driver.
bool OpenOffscreen(int width, int height);
// A resizable, high-DPI aware landscape window with an accelerated renderer (vsync when asked).
bool OpenWindow(const char* title, int width, int height, bool vsync, bool fullscreen = false);
void Close();
bool IsOpen();
bool IsOffscreen();
// The software renderer draws (headless runs, tests, machines without a GPU).
bool IsSoftware();

SDL_Renderer* Renderer();
SDL_Window* Window();             // null when offscreen
SDL_Surface* OffscreenSurface();  // null with a window
// Whether frames are drawn straight from textures' pixels by the software painter (the offscreen
// screen, unless switched off) rather than from renderer copies; textures keep their pixels then.
bool DrawsFromPixels();
// Off: the offscreen screen draws through SDL's software renderer (tools, comparisons).
void SetDrawsFromPixels(bool on);
// Bumped every time a device is opened or closed.
uint32_t Generation();
// Re-reads the output size after the window changed size.
void RefreshOutputSize();
}  // namespace RenderDevice

// The screen in output pixels (high-DPI pixels, not window points). Coordinates on the screen have
// their origin at the lower left with y up, as pointer events do.
namespace Screen {
int width();
int height();
// Used when no device is open (logic tests): the size cameras assume.
void SetSize(int width, int height);
// Output pixels per window point (2 on a typical high-DPI display, 1 otherwise).
float pixelsPerPoint();
void SetPixelsPerPoint(float scale);
// The part of the screen free of notches and rounded corners, in screen pixels (lower-left origin).
// The whole screen unless the platform reports less or an override is set.
Rect safeArea();
void SetSafeAreaOverride(const Rect& area);
void ClearSafeAreaOverride();
float dpi();
}  // namespace Screen

}  // namespace platform
