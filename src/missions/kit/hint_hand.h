// The hint hand of a task: a hand on a canvas of its own that shows the gesture the child should
// make, over and over, until the task starts (TuttorialCanvas::Deactivate). A drag presses on a
// thing, carries it to its target and lifts; a tap presses and lifts. The mission moves the
// gesture's first and last points to the screen points of the thing and its target when the task
// opens (SetFirstPoint, SetLastPoint).
#pragma once

#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace platform {
class World;
}
namespace road {
class TuttorialCanvas;
}

namespace missions::kit {

// One movement of the hand: to `at` (canvas pixels, origin at the lower left) in `time`
// seconds, growing or shrinking to `scale` (a press is a little smaller).
struct HintStep {
  std::string name;
  float scale = 1.0f;
  float time = 0.5f;
  platform::Vector2 at;
};

// Press on from, carry to to, lift: the first step follows SetFirstPoint, the others SetLastPoint.
std::vector<HintStep> DragHint(platform::Vector2 from, platform::Vector2 to);
// Press on at and lift.
std::vector<HintStep> TapHint(platform::Vector2 at);

// A canvas named canvasName (drawn at sortOrder) with the hand and its steps; switched off until
// the mission activates it.
road::TuttorialCanvas* BuildHintHand(platform::World& world, const std::string& canvasName,
                                     const std::vector<HintStep>& steps, int sortOrder = 25);

}  // namespace missions::kit
