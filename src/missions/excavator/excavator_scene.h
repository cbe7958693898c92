// The excavator's level: its templates (the stops with their earth piles and dump trucks, the
// excavator with a bucketful of earth to show), the arm controller's canvas, the hint hand and the
// automatic player, and the level options that make the Excavator scene play the mission.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace missions::excavator {

std::vector<std::string> StopTileNames();
void RegisterExcavatorTemplates();
// Makes the Excavator road scene play the mission (called once at start-up).
void RegisterMission();

// Plays the excavator's task as a child would, through the pointer stream: a look when the truck
// waits, then a press on the bucket carried down into the pile and held until it fills, carried up
// over the truck's bed and let go there; on one stop in three the first bucketful is let go
// halfway, over the road, and spills.
class ExcavatorAutoPlayer : public platform::Component {
 public:
  float firstLook = 1.3f;
  int dragFrames = 36;
  float holdLimit = 5.0f;

  void Update() override;

 private:
  enum class State { Idle, Looking, ToPile, Digging, ToBed, Over };
  void Carry(platform::Vector2 to, State next);
  State state_ = State::Idle, after_ = State::Idle;
  bool spillFirst_ = false;
  double next_ = 0.0;
  int step_ = 0;
  platform::Vector2 at_, from_, to_;
};

}  // namespace missions::excavator
