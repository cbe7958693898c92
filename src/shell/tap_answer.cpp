/*
 * Answers each press with a sound and a short punch animation around a pose that is stored once,
 * in Awake.
 */
#include "shell/tap_answer.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "shell/audio_controller.h"

namespace shell {

void TapAnswer::Awake() {
  restScale_ = transform().localScale();
  restRotation_ = transform().localRotation();
}

void TapAnswer::Answer() {
  ++answers;
  if (auto* a = AudioController::Instance()) a->PlaySound(sound);
  platform::Transform& t = transform();
  // A tap during the last answer starts it afresh from the rest pose.
  platform::Tween::Kill(t);
  // A killed tween leaves the pose wherever it had got to, so without this reset quick taps would
  // drift away from rest.
  t.SetLocalScale(restScale_);
  t.SetLocalRotation(restRotation_);
  if (move == Move::Bounce) {
    platform::Tween::PunchScale(t, restScale_ * (0.18f * strength), 0.45f, 6, 0.6f);
  } else {
    platform::Tween::PunchRotation(t, 9.0f * strength, 0.6f, 8, 0.7f);
  }
  if (onTap) onTap();
}

bool TapAnswer::OnPointerDown(platform::PointerEventData&) {
  Answer();
  return true;
}

}  // namespace shell
