// A cola stop: a road tile with a shop that orders crates. The truck's job there is one routine:
// open the shop's order, wait until the child has delivered every crate, close it.
#pragma once

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
}

namespace missions::cola {

class ColaTruck;

class ColaStop : public kit::MissionStop {
 public:
  // The shop's drop area (crates dropped anywhere on it count) and where the order's board sits.
  platform::Ref<platform::GameObject> shop;
  platform::Ref<ColaTruck> Truck;

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;
};

}  // namespace missions::cola
