// A pickup stop: a pumpkin patch by the road with three pumpkins of three sizes, in an order that
// changes from stop to stop. The pickup's job there is one routine: open the board, wait until
// the bed has every pumpkin it asks for, close it.
#pragma once

#include <array>

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
}

namespace missions::pickup {

class PickupTruck;

class PickupStop : public kit::MissionStop {
 public:
  // The patch (the pumpkins lie on it) and, by size, the place of each pumpkin along it.
  platform::Ref<platform::GameObject> patch;
  std::array<float, 3> placeX{-1.3f, 0.0f, 1.4f};
  platform::Ref<PickupTruck> Truck;

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;
};

}  // namespace missions::pickup
