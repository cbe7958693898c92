// The blinker: makes a vehicle (and, apart from it, its driver and passengers) flash a few times,
// when it is hit by debris or put back on the road. Initialize collects the drawables under the
// vehicle, those under a character apart; StartBlinking switches them off and on blinkCounts
// times. Each drawable comes back as it was before the blink: one that was off stays off.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {
class Drawable;
}

namespace vehicles {

class CarBlinker : public platform::Component {
 public:
  // One off-and-on cycle.
  float blinkDuration = 0.3f;
  int blinkCounts = 3;
  bool blinkCharacter = true;
  bool blinkCar = true;
  std::vector<platform::Ref<platform::Drawable>> carRenderers;
  std::vector<platform::Ref<platform::Drawable>> charRenderers;

  // Collects the drawables again (the driver and the passengers may have changed): every one
  // under the vehicle's object, those under a driver or a road character in charRenderers.
  void Initialize();
  // Stops a blink under way (putting every drawable back) and starts one.
  void StartBlinking();
  bool Blinking() const { return blinking_; }
  int BlinksStarted() const { return blinksStarted_; }

  void OnDisable() override;

 private:
  platform::Routine BlinkRoutine();
  void Show(bool visible);
  void Restore();
  struct Held {
    platform::Ref<platform::Drawable> drawable;
    bool wasEnabled = true;
  };
  // The blinking drawables with the state each had when the blink began.
  std::vector<Held> held_;
  platform::RoutineId routine_ = 0;
  bool blinking_ = false;
  int blinksStarted_ = 0;
};

}  // namespace vehicles
