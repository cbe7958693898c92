// A thing a child taps that is no button still answers: at the press it plays its sound and gives
// a little movement (a bounce of its size or a wiggle), then goes back to how it stood. Put it on
// the object under the finger or on a parent of it (presses bubble up); a UI element needs a
// raycast target, a world object a collider.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/pointer_event.h"
#include "platform/math/vector.h"
#include "shell/game_enums.h"

namespace shell {

class TapAnswer : public platform::Component {
 public:
  enum class Move { Bounce, Wiggle };
  SoundType sound = SoundType::MenuBtn;
  Move move = Move::Bounce;
  float strength = 1.0f;
  // Runs after the answer, for a tap that also does something.
  std::function<void()> onTap;
  int answers = 0;  // (tests)

  void Answer();
  bool OnPointerDown(platform::PointerEventData& e) override;

 private:
  void Awake() override;
  platform::Vector3 restScale_{1, 1, 1};
  float restRotation_ = 0.0f;
};

}  // namespace shell
