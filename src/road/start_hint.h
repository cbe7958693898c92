// The hand that shows a child how to drive at the start of a road level: it presses and holds on
// the right half of the screen, where a held finger drives forward. The car controller shows it
// until the first press and again after a long idle; this component starts the gesture each time
// the hint object is shown and logs `hint` events (shown true/false) for tools and tests.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class RectTransform;
class World;
}  // namespace platform

namespace road {

class TuttorialCanvas;

class StartHint : public platform::Component {
 public:
  // Where the hand presses, as fractions of the canvas from its lower left.
  platform::Vector2 pressAt{0.78f, 0.36f};
  platform::Ref<TuttorialCanvas> hand;
  std::vector<platform::Ref<platform::RectTransform>> points;
  bool Showing() const { return showing_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool pending_ = false;
  bool showing_ = false;
};

// Builds the hint's canvas (active: shown from the level's first frame).
StartHint* BuildStartHint(platform::World& w);

// The scene's hand for a task at a stop: a hint hand that is not the driving one (which is a
// hint hand too). Null when the scene has none.
TuttorialCanvas* FindTaskHint(platform::World& w);

}  // namespace road
