// A tractor stop: a field by the road with a carrot, a cabbage and a corn cob, in an order that
// changes from stop to stop. The tractor's job there is one routine: open the harvest, wait until
// every crate has what it waits for, close it.
#pragma once

#include <array>

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
}

namespace missions::tractor {

class HarvestTractor;

class TractorStop : public kit::MissionStop {
 public:
  // The field (the vegetables lie on it) and, by kind, the place of each along it.
  platform::Ref<platform::GameObject> field;
  std::array<float, 3> placeX{-1.3f, 0.0f, 1.3f};
  platform::Ref<HarvestTractor> Tractor;

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;
};

}  // namespace missions::tractor
