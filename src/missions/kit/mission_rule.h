// The road of a mission: the start, the spawn tile, stopCount stop tiles at least minStopInterval
// of path apart, the finish and road beyond it, all laid at the start of the level. A mission's
// rule derives from it, names its stop templates in stopPool and says what happens to each stop
// as it is laid (OnStopLaid). The level dresses finishTile with the cup, so a mission brings its
// rule through LevelOptions::makeRule and nothing more.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "road/generator_rule.h"

namespace missions::kit {

class MissionRule : public road::SimpleGeneratorRule {
 public:
  road::TilePool stopPool;
  int stopCount = 4;
  float minStopInterval = 200.0f;
  // The stop templates in the order laid (indices into stopPool's list).
  std::vector<int> sequence;
  // The stops of the last layout, in road order.
  std::vector<road::GenerationTile*> stops;

  void GenerateTilesByRule() override;

 protected:
  // The order of the stop templates: each template once, shuffled, before any repeats.
  virtual std::vector<int> StopOrder();
  // The layout begins (after the start tiles, before the first stop).
  virtual void OnLayoutStarted() {}
  // A stop tile about to be attached (index from 0, in road order).
  virtual void OnStopLaid(int /*index*/, road::GenerationTile* /*tile*/) {}
};

// Adds a rule of type Rule on a child of the road object: what a mission's makeRule returns.
template <typename Rule>
Rule* AddMissionRule(platform::GameObject& road, const char* name) {
  platform::GameObject* go = platform::GameObject::Create(name, &road.transform());
  return go->AddComponent<Rule>();
}

}  // namespace missions::kit
