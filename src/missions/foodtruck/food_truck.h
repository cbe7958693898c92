// The food truck and the milk truck: one mission told twice. At each of three stops two or three
// buyers queue and, one after the other at the truck's hatch, show in their cloud the food (or the
// milk, cheese, yoghurt) they want; the child taps it among three; the buyer takes it in hand and
// walks off, and the next steps up. The two trucks share every rule and number; they differ in the
// names of their pieces and in the pictures (a FoodSet each).
#pragma once

#include <string>
#include <vector>

#include "missions/kit/mission_rule.h"
#include "missions/kit/serving_stop.h"
#include "platform/core/object.h"
#include "road/generation_tile.h"
#include "shell/game_enums.h"

namespace missions::kit {
class CharacterQueue;
}

namespace missions::foodtruck {

// What tells the two trucks apart.
struct FoodSet {
  shell::CarType type;
  std::string name;          // "Food", "Milk": the prefix of the templates
  std::string pictureGroup;  // "food": the pictures are "wishes/<group>_<kind>.svg"
  std::vector<std::string> kinds;
  platform::Vector2 window;  // where the truck hands things out, in its own frame
  float rear = -2.5f, front = 2.5f;
};
const FoodSet& FoodTruckSet();
const FoodSet& MilkTruckSet();

class FoodTruck : public kit::ServingVehicle {};
using MilkTruck = FoodTruck;

class FoodTile : public road::GenerationTile {
 public:
  platform::Ref<kit::CharacterQueue> queue;
  // Queues two or three buyers (uniformly), each wanting one of kinds pictures; how many wait.
  int SpawnBuyers(int kinds);
};
using MilkTile = FoodTile;

class FoodStopTrigger : public kit::ServingStop {};
using MilkStopTrigger = FoodStopTrigger;

// Three stops at least 100 units of path apart, then the finish; each stop's buyers are queued as
// it is laid.
class FoodGenerationRule : public kit::MissionRule {
 public:
  FoodGenerationRule() {
    stopCount = 3;
    minStopInterval = 100.0f;
  }
  int kinds = 5;  // how many pictures the buyers choose their wishes from
  std::vector<FoodTile*> foodStops;

 protected:
  void OnLayoutStarted() override { foodStops.clear(); }
  void OnStopLaid(int index, road::GenerationTile* tile) override;
};
using MilkGenerationRule = FoodGenerationRule;

}  // namespace missions::foodtruck
