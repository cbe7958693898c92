// The demolisher's level: its templates (the stops with their old houses, the demolisher with its
// wrecking ball in place of the claw), the ball controller's canvas, the hint hand and the automatic
// player, and the level options that make the Demolisher scene play the mission.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace missions::demolisher {

std::vector<std::string> StopTileNames();
void RegisterDemolisherTemplates();
// Makes the Demolisher road scene play the mission (called once at start-up).
void RegisterMission();

// Plays the demolisher's task as a child would, through the pointer stream: a look when the house
// waits, a press on the ball pulled well back and let go, again until the house is down; on one stop
// in three the first pull is only a little one, and the ball just bonks the wall.
class DemolisherAutoPlayer : public platform::Component {
 public:
  float firstLook = 1.3f;
  int dragFrames = 30;

  void Update() override;

 private:
  enum class State { Idle, Looking, Pulling, Swinging };
  State state_ = State::Idle;
  bool weakFirst_ = false;
  double next_ = 0.0;
  int step_ = 0, hitsAtLetGo_ = 0;
  platform::Vector2 from_, to_, at_;
};

}  // namespace missions::demolisher
