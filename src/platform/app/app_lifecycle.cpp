/*
 * Keeps a set of reasons for being in the background, one bit each, and counts the game as paused
 * while any bit is set. Window and system events set or clear their own bit, so reasons can
 * overlap and end in any order.
 */
#include "platform/app/app_lifecycle.h"

#include <SDL.h>

namespace platform::AppLifecycle {

namespace {
unsigned g_reasons = 0;

void Set(unsigned reason, bool on) {
  if (on) {
    g_reasons |= reason;
  } else {
    g_reasons &= ~reason;
  }
}
}  // namespace

bool Handle(const SDL_Event& e) {
  const bool before = g_reasons != 0;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: Set(kMinimised, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: Set(kMinimised, false); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Set(kUnfocused, true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Set(kUnfocused, false); break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: Set(kBackground, true); break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND: Set(kBackground, false); break;
    default: break;
  }
  // Reports only the step between no reason and some reason. Minimising gives true, losing the
  // focus after that false; restoring the window is false too, and regaining the focus, which
  // clears the last bit, is true.
  return (g_reasons != 0) != before;
}

bool Paused() { return g_reasons != 0; }
unsigned Reasons() { return g_reasons; }

std::string Describe(unsigned reasons) {
  std::string s;
  auto add = [&](unsigned bit, const char* word) {
    if (!(reasons & bit)) return;
    if (!s.empty()) s += ' ';
    s += word;
  };
  add(kMinimised, "minimised");
  add(kUnfocused, "unfocused");
  add(kBackground, "background");
  return s.empty() ? "none" : s;
}

void Reset() { g_reasons = 0; }

}  // namespace platform::AppLifecycle
