/*
 * Moves the arm that takes a can, lifts it over the truck's back and sets it down or throws it.
 * The arm's state is one number, angle_: LoaderDown and MoveUp change it, and FixedUpdate turns it
 * into the loader's rotation and carries the can along. A stop's job calls PrepareJob first, then
 * TakeCan, OpenControl and CloseControl, and PlaceCan once the can is empty. While the control is
 * open the panel's onLift feeds MoveUp, and a lift that is too fast fails the stop's attempt
 * through ThrowCan.
 */
#include "missions/garbage/garbage_truck.h"

#include <algorithm>
#include <cmath>

#include "missions/garbage/garbage_stop.h"
#include "missions/kit/lift_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody2d.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::garbage {

namespace {
shell::AudioController* Audio() { return shell::AudioController::Instance(); }
constexpr float kTakeTime = 0.2f;  // the can glides onto the fork, and off it
}  // namespace

// The fork is a fixed point in the loader's frame, so it follows both the truck and the arm's
// swing; without a loader the truck's own position is used.
Vector2 GarbageTruck::ForkPosition() const {
  GameObject* l = loader_.Get();
  return l ? l->transform().TransformPoint(forkLocal) : transform().position().xy();
}

float GarbageTruck::ForkRotation() const {
  GameObject* l = loader_.Get();
  return l ? l->transform().rotation() : transform().rotation();
}

void GarbageTruck::PrepareJob() {
  // Later stops return here. The rest rotation must be read just once, before FixedUpdate starts
  // turning the loader; read from a raised arm it would shift every later angle.
  if (prepared_) return;
  prepared_ = true;
  for (Transform* child : transform().children()) {
    if (child->gameObject().name == "loader") loader_ = &child->gameObject();
  }
  if (GameObject* l = loader_.Get()) restRotation_ = l->transform().localRotation();
  else Log::Error("GarbageTruck: the vehicle has no loader; it cannot take cans");
  BindPanel();
}

void GarbageTruck::BindPanel() {
  if (panel_) return;
  auto* panel = world().FindObjectOfType<kit::LiftPanel>(true);
  if (!panel) return;
  panel_ = panel;
  // The panel keeps these callbacks, so they hold a Ref and do nothing once the truck is gone.
  Ref<GarbageTruck> self = this;
  panel->onLift = [self](float speed, float dt) {
    if (GarbageTruck* t = self.Get()) t->MoveUp(speed, dt);
  };
  panel->onFirstPress = [self] {
    if (GarbageTruck* t = self.Get()) {
      if (kit::LiftPanel* p = t->Panel()) p->hint = nullptr;
    }
  };
  panel->Close();
}

void GarbageTruck::FixedUpdate() {
  GameObject* l = loader_.Get();
  if (!l) return;
  l->transform().SetLocalRotation(restRotation_ - angle_);  // the arm swings up over the back
  // The can rides on the fork (where the body will be after this step).
  if (TrashCan* can = Can.Get()) {
    // During the glides of TakeCan and PlaceCan the can is not on the arm, so only one place moves
    // it at a time.
    if (Rigidbody2D* rb = can->Rb(); rb && can->OnArm && rb->isKinematic()) {
      float dt = world().time().fixedDeltaTime;
      Vector2 at = ForkPosition();
      // Without this the can would trail a moving truck by one step: at 5 units a second and steps
      // of 0.02 s, by 0.1.
      if (auto* body = GetComponent<Rigidbody2D>()) at += body->velocity() * dt;
      rb->MovePosition(at);
      rb->MoveRotation(ForkRotation());
    }
  }
  float now = static_cast<float>(world().time().time);
  // Each MoveUp pushes the deadline 0.3 s ahead, so the sound ends shortly after the last lift;
  // zero means there is nothing to stop.
  if (shell::AudioController* a = Audio(); a && soundUntil_ > 0.0f && now > soundUntil_) {
    a->StopSoundIfPlaying(shell::SoundType::Loader);
    soundUntil_ = 0.0f;
  }
}

Routine GarbageTruck::LoaderDown() {
  if (shell::AudioController* a = Audio()) a->PlaySoundIfNotPlaying(shell::SoundType::Loader, true);
  while (angle_ > 0.0f) {
    // The max makes the arm land on exactly 0, which ends the loop; an arm already down costs no
    // frame.
    angle_ = std::max(0.0f, angle_ - autoMoveSpeed * world().time().deltaTime);
    co_await Wait::Frames(1);
  }
  if (shell::AudioController* a = Audio()) a->StopSoundIfPlaying(shell::SoundType::Loader);
  lifted_ = false;
}

Routine GarbageTruck::TakeCan(TrashCan& canRef) {
  // The can may be destroyed while this routine waits, so it is checked again after each wait.
  Ref<TrashCan> can = &canRef;
  co_await LoaderDown();
  if (!can || !can->Rb()) co_return;
  Rigidbody2D* rb = can->Rb();
  // Kinematic first, so that gravity and old speed do not pull against the glide.
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetVelocity({});
  rb->SetAngularVelocity(0.0f);
  Vector2 from = rb->position();
  float fromRotation = rb->rotation();
  for (float t = 0.0f; t < kTakeTime && can;) {
    co_await Wait::FixedStep();
    t += world().time().fixedDeltaTime;
    float f = std::min(1.0f, t / kTakeTime);
    if (Rigidbody2D* r = can ? can->Rb() : nullptr) {
      // The target is read anew each step, so the can still meets a fork that moves. At t = 0.1 of
      // 0.2 s, f is 0.5 and the can is halfway.
      r->MovePosition(from + (ForkPosition() - from) * f);
      r->MoveRotation(fromRotation + (ForkRotation() - fromRotation) * f);
    }
  }
  if (!can) co_return;
  // Set only after the glide: from here on FixedUpdate carries the can and a piece on the road
  // fails the attempt.
  can->OnArm = true;
  can->Fade(true);
  Can = can.Get();
}

Routine GarbageTruck::PlaceCan(Vector2 at) {
  co_await LoaderDown();
  TrashCan* can = Can.Get();
  Ref<TrashCan> ref = can;
  // Let go before the glide, or FixedUpdate would pull the can back to the fork.
  Can = nullptr;
  if (!can || !can->Rb()) co_return;
  can->OnArm = false;
  can->Fade(false);
  Vector2 from = can->Rb()->position();
  for (float t = 0.0f; t < kTakeTime && ref;) {
    co_await Wait::FixedStep();
    t += world().time().fixedDeltaTime;
    if (Rigidbody2D* r = ref ? ref->Rb() : nullptr) r->MovePosition(from + (at - from) * std::min(1.0f, t / kTakeTime));
  }
  if (Rigidbody2D* r = ref ? ref->Rb() : nullptr) {
    // Stood upright before it becomes dynamic again, so it does not start out tilted.
    r->MoveRotation(0.0f);
    r->SetBodyType(RigidbodyType2D::Dynamic);
  }
}

void GarbageTruck::OpenControl() {
  BindPanel();
  kit::LiftPanel* panel = panel_.Get();
  if (!panel) {
    Log::Error("GarbageTruck: no lift panel in the level; the can is emptied without it");
    // The job waits until the stop has failed or is emptied; with no panel to lift by, this is
    // what lets it go on.
    if (GarbageStopTrigger* s = Stop.Get()) s->Emptied();
    return;
  }
  if (hintShown_) panel->hint = nullptr;
  hintShown_ = true;
  panel->Open();
}

void GarbageTruck::CloseControl() {
  if (kit::LiftPanel* panel = panel_.Get()) panel->Close();
}

void GarbageTruck::MoveUp(float speed, float dt) {
  GarbageStopTrigger* stop = Stop.Get();
  TrashCan* can = Can.Get();
  // A NaN speed would pass through the clamp and stay in angle_ for good, so speeds that are not
  // finite are dropped.
  if (!stop || !can || stop->failed || stop->emptied || !std::isfinite(speed)) return;
  float degreesPerSecond = speed * liftGain;
  // A negative speed lowers the arm, down to 0 at most.
  angle_ = std::clamp(angle_ + degreesPerSecond * dt, 0.0f, upperAngle);
  if (shell::AudioController* a = Audio()) a->PlaySoundIfNotPlaying(shell::SoundType::Loader);
  soundUntil_ = static_cast<float>(world().time().time) + 0.3f;
  // Reported once per take, as lifted_ stays set until LoaderDown has finished.
  if (!lifted_ && angle_ > liftedAngle) {
    lifted_ = true;
    Report::Event("can_lifted", {{"stop", stop->StopIndex()}, {"attempt", stop->attempts}});
  }
  // The speed is tested as asked for, not as clamped, so a fast pull throws the can even with the
  // arm at its upper limit. Below liftedAngle no speed throws it, unless it was already lifted in
  // this take.
  if (lifted_ && degreesPerSecond > criticalSpeed) ThrowCan();
}

void GarbageTruck::ThrowCan() {
  TrashCan* can = Can.Get();
  GarbageStopTrigger* stop = Stop.Get();
  if (!can || !can->Rb()) return;
  // Released before the body turns dynamic, so FixedUpdate no longer holds it. With OnArm off and
  // Thrown on, pieces hitting the road do not count as a spill; the stop keeps its own reference
  // and destroys the can later.
  Can = nullptr;
  can->OnArm = false;
  can->Thrown = true;
  can->Fade(false);
  Rigidbody2D* rb = can->Rb();
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  // Off the fork the way the fork was moving.
  float r = (ForkRotation() - 90.0f) * 3.14159265f / 180.0f;
  // The direction has length 1, so trashFallSpeed is the full speed. A fork rotation of 90 degrees
  // gives r = 0 and the direction (0, 1); a rotation of 0 gives (1, 0).
  rb->SetVelocity(Vector2{-std::sin(r), std::cos(r)} * trashFallSpeed);
  if (stop) stop->GarbageFail("thrown");
}

}  // namespace missions::garbage
