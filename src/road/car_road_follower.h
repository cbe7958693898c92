// The player's car as the road sees it: the tile under the car centres the generator's culling,
// and the road height below it moves the background layers. The spawner puts one on the car it
// makes; anything else that follows the road implements IRoadFollower itself.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "road/generation_tile.h"

namespace vehicles {
class BaseCarModel;
}

namespace road {

class CarRoadFollower : public platform::Component, public IRoadFollower {
 public:
  platform::Ref<vehicles::BaseCarModel> car;

  // The tile under the car, found against the car's own height-measure layers.
  GenerationTile* GetCurrentTile() override;
  // The road height the car measured in its last physics step.
  float RoadHeight() const override;

  // The follower on the car's object, added when there is none yet; null without a car.
  static CarRoadFollower* For(vehicles::BaseCarModel* car);
};

}  // namespace road
