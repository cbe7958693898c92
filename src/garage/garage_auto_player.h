// The automatic player of the garage (--autoplay): fits one or two wheels the way a child does,
// dragging them from the shelf onto the vehicle, then presses play.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace garage {

class GarageAutoPlayer : public platform::Component {
 public:
  float thinkTime = 0.8f;  // seconds between the player's moves
  float dragTime = 0.6f;   // seconds a wheel travels from the shelf to the vehicle
  void Start() override;

 private:
  platform::Routine Play();
};

}  // namespace garage
