// The road scenes of the vehicles: one per CarType, named after it ("Taxi", "Police", ...). Until a
// vehicle's mission brings its own rule, stops and finish, its scene is a free drive: the road of
// a SimpleGeneratorRule, the vehicle's template and music, the universal finish with the cup and
// the balloon bonus. A mission passes its own rule through LevelOptions.
#pragma once

#include <functional>

#include "shell/game_enums.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace road {

class GeneratorRule;
class RoadLevelHandler;

struct LevelOptions {
  // Adds the level's rule to the road object (a mission's rule); null: a SimpleGeneratorRule.
  std::function<GeneratorRule*(platform::GameObject& road)> makeRule;
  // Run after the level's objects exist (a mission adds its canvases, panels and props).
  std::function<void(platform::World&, RoadLevelHandler&)> dress;
  // Whether the level ends in the universal finish with the cup.
  bool universalFinish = true;
};

// The music of a vehicle's level.
shell::MusicType LevelMusic(shell::CarType type);
// Builds a road level for the vehicle into the world.
void BuildRoadLevel(platform::World& world, shell::CarType type, const LevelOptions& options = {});
// Registers the road scene of every CarType (the scenes a mission registers itself are kept).
void RegisterLevelScenes();

}  // namespace road
