// Turns the window's SDL mouse and finger events into pointer samples. The left mouse button is a
// pointer like a finger; mouse events that SDL makes up from touches are dropped, and so are
// touches it makes up from the mouse (SDL_HINT_MOUSE_TOUCH_EVENTS), so nothing is counted twice. Each pointer gets the
// smallest id that no pressed pointer uses.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input/input.h"

union SDL_Event;

namespace platform {

class SdlPointerSource {
 public:
  explicit SdlPointerSource(Input& input) : input_(&input) {}
  void SetInput(Input& input) { input_ = &input; }

  // screenWidth/Height: the screen in output pixels; pixelsPerPoint: output pixels per window
  // point (mouse coordinates come in points, fingers as fractions of the window).
  void Handle(const SDL_Event& event, int screenWidth, int screenHeight, float pixelsPerPoint);
  // Lifts every pointer (the window lost focus or the scene changed under the finger).
  void ReleaseAll();

 private:
  struct Finger {
    bool used = false;
    int64_t sdlId = 0;
    int32_t id = 0;
    Vector2 last;
  };
  Finger* Track(int64_t sdlId);
  Finger* Lookup(int64_t sdlId);

  Input* input_;
  std::array<Finger, Input::kMaxPointers + 1> fingers_{};
};

}  // namespace platform
