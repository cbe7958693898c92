// A crane stop: a load on the ground ahead of the stopping crane and a platform beyond it where the
// load must go. The job: hook the load and wind it up, let the child raise the boom; a lift too
// fast drops it ("load_dropped": it falls, lands, is set back and hooked again); up to the top it
// glides onto the platform ("load_placed") and the boom comes down.
#pragma once

#include <string>

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
}  // namespace platform

namespace missions::crane {

class Avtocran;

// The load: a body on the road with a ring on top that the hook takes.
class CranCargo : public platform::Component {
 public:
  static constexpr float MoveTime = 1.0f;
  std::string kind;                      // "crate", "pipes", "bricks"
  platform::Vector2 ringLocal{0, 1.2f};  // where the hook takes it, in its own frame

  platform::Rigidbody2D* Body() const;
  platform::Vector2 RingPosition() const;
  bool Connected() const { return static_cast<bool>(hinge_); }
  // Hangs the load on the hook (its hook point hookLocal in the hook's frame).
  void ConnectToRope(platform::Rigidbody2D& hook, platform::Vector2 hookLocal);
  void DisconectHinge();
  // The body stops being simulated (it is placed by hand), or simulated again.
  void Freeze(bool on);

 private:
  platform::Ref<platform::HingeJoint2D> hinge_;
};

class AvtocranStopTrigger : public kit::MissionStop {
 public:
  static constexpr float ResetTime = 2.0f;
  platform::Ref<CranCargo> cargo;
  platform::Ref<platform::GameObject> cargoTarget;  // where the load sits in the end
  platform::Ref<Avtocran> Crane;

  enum class Outcome { None, Dropped, Placed };
  Outcome outcome = Outcome::None;
  int attempts = 0;

  // From the crane's lift: too fast, or up to the top.
  void CraneFail(float speed);
  void CraneSuccess();
  void ResetCargo();

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;

 private:
  platform::Vector2 cargoInitPosition_;
  float cargoInitRotation_ = 0.0f;
};

}  // namespace missions::crane
