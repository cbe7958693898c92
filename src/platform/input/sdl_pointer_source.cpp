/*
 * Follows each pressed finger and the left mouse button from press to release and pushes its
 * samples to Input in screen pixels. A press takes a slot in fingers_ through Track, while motion
 * and release go through Lookup and are dropped when no slot matches. ReleaseAll ends the presses
 * still tracked when the window loses focus or goes out of sight.
 */
#include "platform/input/sdl_pointer_source.h"

#include <SDL.h>

namespace platform {

namespace {
// The mouse gets its own key among the fingers' SDL ids.
constexpr int64_t kMouseKey = INT64_MIN;
}  // namespace

SdlPointerSource::Finger* SdlPointerSource::Lookup(int64_t sdlId) {
  for (auto& f : fingers_) {
    if (f.used && f.sdlId == sdlId) return &f;
  }
  return nullptr;
}

// A key that is already tracked keeps its slot and id. Returns null when every slot is in use;
// that press is then dropped, and so are its later motion and release, since Lookup finds nothing.
SdlPointerSource::Finger* SdlPointerSource::Track(int64_t sdlId) {
  if (Finger* f = Lookup(sdlId)) return f;
  for (auto& f : fingers_) {
    if (f.used) continue;
    // The smallest id neither the stream nor another tracked pointer holds.
    int32_t id = 0;
    // Both checks are needed: IsHeld covers pointers from elsewhere, such as a replay, and
    // fingers_ covers presses still waiting for the input phase. With 0 and 1 taken, the loop ends
    // at 2.
    for (bool clash = true; clash;) {
      clash = input_->IsHeld(id);
      for (auto& g : fingers_) clash = clash || (g.used && g.id == id);
      if (clash) ++id;
    }
    f = Finger{true, sdlId, id, {}};
    return &f;
  }
  return nullptr;
}

void SdlPointerSource::Handle(const SDL_Event& e, int w, int h, float ppp) {
  auto mouse = [&](int x, int y) {
    // Points are scaled to pixels before y is flipped: with h = 1440 and ppp = 2, y = 100 becomes
    // 1440 - 200 = 1240.
    return Vector2{static_cast<float>(x) * ppp, static_cast<float>(h) - static_cast<float>(y) * ppp};
  };
  auto finger = [&](float x, float y) {
    return Vector2{x * static_cast<float>(w), (1.0f - y) * static_cast<float>(h)};
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      if (Finger* f = Track(kMouseKey)) {
        f->last = mouse(e.button.x, e.button.y);
        input_->Push(PointerKind::Down, f->id, f->last);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      // Motion with no button pressed finds no slot, so plain hovering sends nothing.
      if (Finger* f = Lookup(kMouseKey)) {
        f->last = mouse(e.motion.x, e.motion.y);
        input_->Push(PointerKind::Move, f->id, f->last);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      // Finds nothing if ReleaseAll has already lifted the pointer, so the late release does not
      // send a second Up.
      if (Finger* f = Lookup(kMouseKey)) {
        input_->Push(PointerKind::Up, f->id, mouse(e.button.x, e.button.y));
        f->used = false;
      }
      break;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse as a finger: counted as the mouse
      if (Finger* f = Track(e.tfinger.fingerId)) {
        f->last = finger(e.tfinger.x, e.tfinger.y);
        input_->Push(PointerKind::Down, f->id, f->last);
      }
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      if (Finger* f = Lookup(e.tfinger.fingerId)) {
        f->last = finger(e.tfinger.x, e.tfinger.y);
        input_->Push(PointerKind::Move, f->id, f->last);
      }
      break;
    case SDL_FINGERUP:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      if (Finger* f = Lookup(e.tfinger.fingerId)) {
        input_->Push(PointerKind::Up, f->id, finger(e.tfinger.x, e.tfinger.y));
        f->used = false;
      }
      break;
    case SDL_WINDOWEVENT:
      // The real release may never reach this window once it is out of focus, which would leave
      // the pointer held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        ReleaseAll();
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: ReleaseAll(); break;
    default: break;
  }
}

void SdlPointerSource::ReleaseAll() {
  for (auto& f : fingers_) {
    if (!f.used) continue;
    // No event supplies a position here, so the Up goes out at the last one seen.
    input_->Push(PointerKind::Up, f.id, f.last);
    f.used = false;
  }
}

}  // namespace platform
