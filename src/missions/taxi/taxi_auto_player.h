// The taxi's automatic player, added to the level under --autoplay: at a paying stop it drags the
// wanted coins onto the taxi as a finger would (or now and then taps one, which flies there), and
// at some stops (one in three) offers a wrong one first, which is refused.
#pragma once

#include "missions/kit/auto_player.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace missions::taxi {

class Taxi;

class TaxiAutoPlayer : public platform::Component {
 public:
  platform::Ref<Taxi> taxi;  // found through the level handler when not set

  void Update() override;

 private:
  kit::ScriptedDrag drag_;
  bool opened_ = false;
  bool wrongFirst_ = false;
  double next_ = 0.0;
};

}  // namespace missions::taxi
