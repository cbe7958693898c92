// A sticker-car stop: the places panel and the belt on the stop's tile. The stop's job is one
// routine: grow the panel in with the car's list, open the belt to the child, show the hint hand
// if the child has not begun after a while, and wait until every place is filled.
#pragma once

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"

namespace characters {
class ItemDropPanel;
class ProductLine;
}  // namespace characters

namespace missions::sticker {

class StickerCar;

class StickerStop : public kit::MissionStop {
 public:
  static constexpr float GrowTime = 1.0f;

  platform::Ref<characters::ItemDropPanel> dropPanel;
  platform::Ref<characters::ProductLine> belt;
  platform::Ref<StickerCar> Car;

  bool Placed() const { return placed_; }

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;

 private:
  platform::Routine HintRoutine();
  bool placed_ = false;  // the child has taken a product from the belt
};

}  // namespace missions::sticker
