// The ambulance's automatic player: when the treatment panel opens it takes a look, then works on
// the patient's problems one at a time as a child would with one finger: it presses by the
// instrument, carries it to the problem and scrubs in small circles (caries, a rash), takes a
// spike and pulls it away before letting go, or holds the potion on the aching tummy until the
// pill has gone down. On some seeds it first presses and moves about where nothing is wrong.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace missions::ambulance {

class Ambulance;
class HealthProblem;

class AmbulanceAutoPlayer : public platform::Component {
 public:
  float firstLook = 1.5f;
  float fingerSpeed = 9.0f;  // units per second

  void Update() override;

 private:
  platform::Ref<Ambulance> ambulance_;
  platform::Ref<HealthProblem> target_;
  bool opened_ = false;
  bool wrongFirst_ = false;
  bool holding_ = false;
  bool pulling_ = false;
  double next_ = 0.0;
  double heldSince_ = 0.0;
  float phase_ = 0.0f;
  platform::Vector2 finger_, pullTo_;
};

}  // namespace missions::ambulance
