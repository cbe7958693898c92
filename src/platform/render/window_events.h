// The window's SDL events, for areas that read them (pointers, keys). The render module polls SDL
// once per frame, before the world's frame, and hands every event to the listeners in the order
// they were added; it handles quitting and resizing itself.
#pragma once

#include <cstdint>
#include <functional>

union SDL_Event;

namespace platform::WindowEvents {

using Listener = std::function<void(const SDL_Event&)>;
using ListenerId = uint64_t;

ListenerId AddListener(Listener listener);
void RemoveListener(ListenerId id);
// Hands one event to every listener (the render module calls this; tests may too).
void Dispatch(const SDL_Event& event);

}  // namespace platform::WindowEvents
