/*
 * Holds the data of the two trucks and queues buyers while the road is laid. The rule passes its
 * number of kinds to each food tile, which fills its own queue, and then keeps the tile in
 * foodStops in the order laid.
 */
#include "missions/foodtruck/food_truck.h"

#include "missions/kit/character_queue.h"
#include "platform/core/random.h"

using namespace platform;

namespace missions::foodtruck {

const FoodSet& FoodTruckSet() {
  // assets/vehicles/FoodTruck: the serving hatch at -2.05 .. 0.6 along, 0.95 .. 1.8 up.
  static const FoodSet set{shell::CarType::FoodTruck,
                           "Food",
                           "food",
                           {"burger", "hotdog", "pizza", "fries", "donut"},
                           {-0.7f, 1.35f},
                           -2.5f,
                           2.5f};
  return set;
}

const FoodSet& MilkTruckSet() {
  // assets/vehicles/Milk: the tank's tap at the back (-2.8, 0.6).
  static const FoodSet set{shell::CarType::Milk, "Milk", "milk", {"bottle", "carton", "glass", "cheese", "yoghurt"},
                           {-2.75f, 0.6f},       -2.85f, 2.55f};
  return set;
}

int FoodTile::SpawnBuyers(int kinds) {
  kit::CharacterQueue* q = queue.Get();
  if (!q) return 0;
  // The upper bound is excluded, so this gives two or three buyers.
  q->Fill(Random::Range(2, 4), kinds);
  return q->Waiting();
}

void FoodGenerationRule::OnStopLaid(int, road::GenerationTile* tile) {
  auto* stop = dynamic_cast<FoodTile*>(tile);
  // A tile of another type gets no buyers and is not recorded.
  if (!stop) return;
  stop->SpawnBuyers(kinds);
  foodStops.push_back(stop);
}

}  // namespace missions::foodtruck
