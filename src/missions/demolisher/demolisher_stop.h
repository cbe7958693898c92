// A demolisher's stop: an old house beside the road, with a look for each stage from whole to a heap
// of rubble. The job rolls the demolisher up to the house and raises its arm, opens the ball
// controller, shows the hint hand (the ball pulled back) until the first touch, and ends when the
// house lies in rubble. A swing knocks a stage down when the ball is fast enough as it meets the
// wall; a slower one bonks, and the house wobbles.
#pragma once

#include <vector>

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
}
namespace road {
class TuttorialCanvas;
}

namespace missions::demolisher {

class BallController;
class Demolisher;

class DemolisherStop : public kit::MissionStop {
 public:
  static constexpr float houseHalfWidth = 1.3f;
  float hitSpeed = 2.6f;  // units a second at the wall: slower only bonks
  float bounceKeep = 0.35f;
  float restGap = 0.35f;  // between the hanging ball and the wall once rolled up
  platform::Ref<platform::GameObject> house;
  std::vector<platform::Ref<platform::GameObject>> stages;  // whole … rubble
  float hintDelay = 1.2f;
  platform::Ref<road::TuttorialCanvas> hint;
  platform::Ref<Demolisher> Wrecker;
  platform::Ref<BallController> controller;

  bool TaskOpen() const { return open_; }
  int Stage() const { return stage_; }
  int LastStage() const { return static_cast<int>(stages.size()) - 1; }
  bool Down() const { return stage_ >= LastStage(); }
  // Where the ball meets the house (its left wall, a little in).
  float WallX() const;
  // The drive that rolls the demolisher up to the house before the task opens (0 once there).
  float RollUpPower(Demolisher& d) const;
  platform::Vector2 PullPoint(Demolisher& d) const;  // where the hand pulls the ball back to

  void OpenTask();
  // Each physics step: the ball against the wall.
  void Work(Demolisher& d);
  void Touched();
  void ShowHintAgain();

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;

 private:
  void ShowStage();
  void ShowHint();
  platform::Routine HintLater();
  bool open_ = false;
  bool touched_ = false;
  int stage_ = 0;
};

}  // namespace missions::demolisher
