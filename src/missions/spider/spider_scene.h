// The spider car's level: its templates (the stops with their broken bridges, posts, web bridge and
// flying strand; the spider car with its web gun), the web controller's canvas, the hint hand and
// the automatic player, and the level options that make the SpiderCar scene play the mission.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace missions::spider {

std::vector<std::string> StopTileNames();
void RegisterSpiderTemplates();
// Makes the SpiderCar road scene play the mission (called once at start-up).
void RegisterMission();

// Plays the spider car's task as a child would, through the pointer stream: a look at the broken
// bridge, then a tap on each ring in turn; on one stop in three a tap on the empty air over the
// ravine first (the strand falls).
class SpiderAutoPlayer : public platform::Component {
 public:
  float firstLook = 1.3f;
  float between = 0.7f;

  void Update() override;

 private:
  bool open_ = false;
  bool missFirst_ = false;
  double next_ = 0.0;
};

}  // namespace missions::spider
