/*
 * Answers both road queries through the car reference and gives null or 0 without a car.
 */
#include "road/car_road_follower.h"

#include "platform/core/game_object.h"
#include "vehicles/car_model.h"

namespace road {

GenerationTile* CarRoadFollower::GetCurrentTile() {
  vehicles::BaseCarModel* c = car.Get();
  return c ? road::GetCurrentTile(c->transform().position().xy(), c->heightMeasureLayer) : nullptr;
}

float CarRoadFollower::RoadHeight() const {
  vehicles::BaseCarModel* c = car.Get();
  return c ? c->RoadHeight() : 0.0f;
}

CarRoadFollower* CarRoadFollower::For(vehicles::BaseCarModel* car) {
  if (!car) return nullptr;
  auto* follower = car->GetComponent<CarRoadFollower>();
  if (!follower) {
    follower = car->gameObject().AddComponent<CarRoadFollower>();
    // A follower already on the object keeps the car it has; a new one starts unbound and is tied
    // to its car here.
    follower->car = car;
  }
  return follower;
}

}  // namespace road
