// The road scenes of the vehicles: one per CarType, named after it ("Taxi", "Police", ...). Until a
// vehicle's mission brings its own rule, stops and finish, its scene is a free drive: the road of
// a SimpleGeneratorRule, the vehicle's template and music, the universal finish with the cup and
// the balloon bonus. A mission gives its level's options with SetLevelOptions (the missions' kit
// does it for them); the scene reads them each time it is built, so the order in which missions
// and scenes are registered does not matter.
#pragma once

#include <functional>
#include <string>

#include "shell/game_enums.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace vehicles {
class VehicleController;
}

namespace road {
class GeneratorRule;
class RoadLevelHandler;
}  // namespace road

namespace level {

struct LevelOptions {
  // Adds the level's rule to the road object (a mission's rule); null: a SimpleGeneratorRule. A
  // rule derived from SimpleGeneratorRule gets the finish tiles when it names none, and the
  // finish tile it lays is dressed with the cup.
  std::function<road::GeneratorRule*(platform::GameObject& road)> makeRule;
  // The vehicle template the spawner makes; empty: the vehicle's own ("Vehicle_<CarType>").
  std::string vehicleTemplate;
  // Run after the level's objects exist (a mission adds its canvases, panels and props).
  std::function<void(platform::World&, road::RoadLevelHandler&)> dress;
  // Whether the level ends in the universal finish with the cup.
  bool universalFinish = true;
  // The child's controller on the full-screen touch zone; null: the pedal (CarController) with
  // the start hint. A lane level's controller takes taps instead.
  std::function<vehicles::VehicleController*(platform::GameObject& touchZone)> makeController;
  // Whether the level's automatic player holds the pedal and taps the car (a level whose car
  // drives by itself has a player of its own for its taps; balloons are popped either way).
  bool levelPlayerDrives = true;
};

// The music of a vehicle's level.
shell::MusicType LevelMusic(shell::CarType type);
// Builds a road level for the vehicle into the world.
void BuildRoadLevel(platform::World& world, shell::CarType type, const LevelOptions& options = {});
// The options of a vehicle's road level: a mission's, once given, else the free drive's. Giving
// options twice for one vehicle is an error (the first stay).
void SetLevelOptions(shell::CarType type, LevelOptions options);
const LevelOptions& GetLevelOptions(shell::CarType type);
// Registers the road scene of every CarType and the templates they share. Safe to call more
// than once.
void RegisterLevelScenes();

}  // namespace level
