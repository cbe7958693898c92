// The fire engine's automatic player: at a burning house it takes a look, drags the rear hose to
// the hydrant (on some seeds it first lets go short of it, and the hose winds back), then pulls
// the nozzle out in front of the flames and sweeps it up and down over the one burning, holding
// on until the last flame is out; on some seeds it lets go once in the middle, and takes it again.
#pragma once

#include "missions/kit/auto_player.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace missions::fire {

class FireTruck;

class FireAutoPlayer : public platform::Component {
 public:
  float firstLook = 1.2f;

  void Update() override;

 private:
  enum class Phase { Idle, Hydrant, Nozzle };
  void PlayHydrant(FireTruck& truck, double now);
  void PlayNozzle(FireTruck& truck, double now);

  platform::Ref<FireTruck> truck_;
  kit::ScriptedDrag drag_;
  Phase phase_ = Phase::Idle;
  bool shortFirst_ = false;
  bool letGoOnce_ = false;
  bool holding_ = false;
  double next_ = 0.0;
  double heldSince_ = 0.0;
  platform::Vector2 finger_;
  float sweep_ = 0.0f;
};

}  // namespace missions::fire
