// A roadside bush with eyes: it idles, and after a car's wheel rolls through it fast it rustles,
// throws leaves and blinks a moment later.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "shell/game_enums.h"

namespace platform {
class Collider2D;
class GameObject;
class ParticleSystem;
class SkeletonAnimation;
}  // namespace platform

namespace characters {

class Eyes : public platform::Component {
 public:
  shell::SoundType defaultSound = shell::SoundType::BushBlink;
  float BlinkDelay = 3.0f;
  platform::Ref<platform::SkeletonAnimation> skeletonAnimation;  // the one on this object when unset
  float activationVelocity = 3.0f;
  platform::Ref<platform::ParticleSystem> ps;  // the leaves

  // Which colliders are a vehicle's wheels; by default objects tagged "Wheel".
  static inline std::function<bool(const platform::GameObject&)> IsWheel;

  void Start() override;
  void OnTriggerStay2D(platform::Collider2D* other) override;

  bool BlinkPending() const { return blinkPending_; }

 private:
  platform::Routine Idle();
  platform::Routine Blink();
  bool blinkPending_ = false;
};

}  // namespace characters
