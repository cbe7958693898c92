// The bulldozer's level: its templates (the stops with their holes and heaps, the bulldozer with
// its blade), the blade controller's canvas, the hint hand and the automatic player, and the level
// options that make the Bulldozer scene play the mission.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace missions::bulldozer {

std::vector<std::string> StopTileNames();
void RegisterBulldozerTemplates();
// Makes the Bulldozer road scene play the mission (called once at start-up).
void RegisterMission();

// Plays the bulldozer's task as a child would, through the pointer stream: a look when the hole
// opens, on one stop in three a press on a heap first (refused), then a press on the blade dragged
// to the hole and held until the sand has fallen in, again while heaps are left.
class BulldozerAutoPlayer : public platform::Component {
 public:
  float firstLook = 1.3f;
  int dragFrames = 40;
  float holdLimit = 6.0f;

  void Update() override;

 private:
  enum class State { Idle, Looking, Dragging, Holding };
  State state_ = State::Idle;
  bool wrongFirst_ = false;
  double next_ = 0.0;
  int step_ = 0;
  int filledAtPress_ = 0;
  platform::Vector2 from_, to_;
};

}  // namespace missions::bulldozer
