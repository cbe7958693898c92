// The lift panel: a plate on the screen the child drags on to raise something (the crane's boom,
// the garbage truck's loader). Every movement of the finger on it, up, down or sideways, lifts;
// the lift's speed is how far the finger travelled over the last tenth of a second, in pixels of
// the 1920 x 1080 reference screen per second. Faster than criticalSpeed and the lift fails (the
// mission drops its load). One finger is followed at a time: from its press to its release, or
// until it leaves the plate, or the panel is switched off; a second finger meanwhile is ignored.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/pointer_event.h"
#include "platform/math/vector.h"

namespace platform {
class World;
}
namespace road {
class TuttorialCanvas;
}

namespace missions::kit {

class LiftPanel : public platform::Component {
 public:
  static constexpr int kWindow = 8;  // frames of movement the speed is measured over (at most)
  float window = 0.1f;               // seconds
  float criticalSpeed = 2700.0f;     // reference pixels per second
  // Each frame the followed finger moved: the speed, the frame's game time step.
  std::function<void(float speed, float dt)> onLift;
  // The first press on the panel since it opened (the hint hand goes).
  std::function<void()> onFirstPress;
  platform::Ref<road::TuttorialCanvas> hint;

  bool PressDetected() const { return pressDetected_; }
  int32_t PointerId() const { return pointerId_; }
  float Speed() const { return speed_; }
  // Shows the panel and its hint (until the first press) and logs "lift_opened"; Close hides both.
  void Open();
  void Close();
  bool IsOpen() const;
  // Where a finger should drag on the panel, in screen pixels (for the player and the hint).
  platform::Vector2 ScreenPoint(float fx, float fy) const;

  bool OnPointerDown(platform::PointerEventData& e) override;
  bool OnPointerUp(platform::PointerEventData& e) override;
  bool OnPointerExit(platform::PointerEventData& e) override;
  bool OnBeginDrag(platform::PointerEventData& e) override;
  bool OnDrag(platform::PointerEventData& e) override;
  bool OnEndDrag(platform::PointerEventData& e) override;
  void OnDisable() override;
  void Update() override;

 private:
  void Forget();
  float Scale() const;
  bool pressDetected_ = false;
  int32_t pointerId_ = platform::kNoPointer;
  bool pressedSinceOpen_ = false;
  float moved_ = 0.0f;  // reference pixels since the last frame
  std::array<float, kWindow> travel_{};
  std::array<float, kWindow> steps_{};
  int head_ = 0;
  float speed_ = 0.0f;
};

// Plays a lift panel as a child would: when it opens, a look (firstLook seconds), then a finger
// rubs up and down the plate at safeSpeed (reference pixels per second) through the pointer stream
// until the panel closes. On some openings (one in tooFastOneIn, never twice running) the first
// lift is at fastSpeed, too fast, so the run shows the game answering it.
class LiftAutoPlayer : public platform::Component {
 public:
  std::function<LiftPanel*()> findPanel;
  float firstLook = 1.2f;
  float safeSpeed = 900.0f;
  float fastSpeed = 5200.0f;
  int tooFastOneIn = 3;
  int pointerId = 3;

  void Update() override;

 private:
  bool opened_ = false, pressed_ = false, fast_ = false, lastFast_ = false;
  double next_ = 0.0;
  float fy_ = 0.25f;  // the finger's height on the plate, 0..1
  float dir_ = 1.0f;
  platform::Vector2 at_;
};

// A screen canvas named name with the lift panel on its right side: a plate with an up arrow,
// size reference pixels tall. Hidden until opened.
LiftPanel* BuildLiftPanel(platform::World& world, const std::string& name, int sortOrder = 20);

}  // namespace missions::kit
