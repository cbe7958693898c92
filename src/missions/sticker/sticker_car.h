// The sticker car: a shopping trip. At each stop a panel of three empty places shows the outlines
// of the products on the car's list, a belt of products runs below, and the child drags the right
// products onto their places; when all three are in place the car drives on to its next list.
#pragma once

#include <memory>
#include <vector>

#include "characters/item_drop.h"
#include "platform/core/object.h"
#include "vehicles/vehicle.h"

namespace road {
class TuttorialCanvas;
}

namespace missions::sticker {

class StickerStop;

class StickerCar : public vehicles::Vehicle {
 public:
  std::shared_ptr<const characters::RecipeItemList> recipes;
  int ingredientCount = 3;
  float panelShowTime = 2.0f;  // after the panel, the hint hand shows unless the child has begun
  std::vector<int> IndexSequence;
  platform::Ref<road::TuttorialCanvas> Tuttorial;
  platform::Ref<StickerStop> Stop;  // the stop whose list is open, if any

  // A new list: ingredientCount different products the belt carries, in a shuffled order.
  void GenerateNewSequence();
  void Start() override;
};

}  // namespace missions::sticker
