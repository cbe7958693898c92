/*
 * Runs a crane stop as one coroutine that repeats hook, lift and drop until the load is placed.
 * The outcome field links it to the crane: Job clears it before each attempt and waits, and the
 * crane's lift sets it through CraneFail or CraneSuccess. Those two close the panel and release
 * the load at once, while the slower work of gliding, landing and lowering the boom stays in Job.
 * The load's starting pose is saved before the first attempt so that a drop can be undone.
 */
#include "missions/crane/crane_stop.h"

#include <algorithm>
#include <cmath>

#include "missions/crane/crane.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "shell/audio_controller.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::crane {

namespace {
shell::AudioController* Audio() { return shell::AudioController::Instance(); }
constexpr float kLandWait = 4.0f;  // a dropped load that never comes to rest is set back after this
}  // namespace

// --- CranCargo -----------------------------------------------------------------------------------

Rigidbody2D* CranCargo::Body() const { return GetComponent<Rigidbody2D>(); }

Vector2 CranCargo::RingPosition() const { return transform().TransformPoint(ringLocal); }

// Any earlier hinge goes first, so the load never hangs from two. The crane passes (0, -0.62),
// which joins the ring to a point 0.62 below the hook body's origin.
void CranCargo::ConnectToRope(Rigidbody2D& hook, Vector2 hookLocal) {
  DisconectHinge();
  auto* hinge = gameObject().AddComponent<HingeJoint2D>();
  hinge->SetAnchor(ringLocal);
  hinge->SetAutoConfigureConnectedAnchor(false);
  hinge->SetConnectedAnchor(hookLocal);
  hinge->SetConnectedBody(&hook);
  hinge_ = hinge;
}

void CranCargo::DisconectHinge() {
  if (HingeJoint2D* h = hinge_.Get()) {
    // Disabled before it is destroyed, so the load is let go without depending on when the
    // destruction takes effect. A second call finds no hinge and does nothing.
    h->SetEnabled(false);
    world().Destroy(h);
  }
  hinge_ = nullptr;
}

void CranCargo::Freeze(bool on) {
  if (Rigidbody2D* rb = Body()) {
    // The speeds are cleared in both directions, so a load that is simulated again starts from
    // rest.
    rb->SetVelocity({});
    rb->SetAngularVelocity(0.0f);
    rb->SetSimulated(!on);
  }
}

// --- AvtocranStopTrigger -------------------------------------------------------------------------

bool AvtocranStopTrigger::Serves(vehicles::Vehicle& vehicle) {
  // Also records the crane that Job will use; another kind of vehicle leaves Crane as it was.
  auto* crane = dynamic_cast<Avtocran*>(&vehicle);
  if (crane) Crane = crane;
  return crane != nullptr;
}

Routine AvtocranStopTrigger::Job() {
  Avtocran* crane = Crane.Get();
  CranCargo* load = cargo.Get();
  // Checked before the pedal is hidden, so this early end leaves the vehicle's controls as they
  // were.
  if (!crane || !load || !cargoTarget || !load->Body()) {
    Log::Error("AvtocranStopTrigger: ", gameObject().name, " lacks its crane, load or platform; the stop ends at once");
    co_return;
  }
  crane->PrepareJob();
  crane->SetPedalVisible(false);
  // The crane's MoveUp does nothing without a stop, so this must be set before the panel opens.
  crane->Stop = this;
  cargoInitPosition_ = load->Body()->position();
  cargoInitRotation_ = load->Body()->rotation();
  Ref<Avtocran> craneRef = crane;
  Ref<CranCargo> cargoRef = load;
  // The start delay counts towards ResetTime: a delay of 0.5 leaves 1.5 seconds, and one of 2 or
  // more leaves none.
  co_await Wait::Seconds(ResetTime - startDelay > 0.0f ? ResetTime - startDelay : 0.0f);
  // The crane or the load can vanish while the routine is suspended, so both are checked again
  // after the long waits.
  while (craneRef && cargoRef) {
    // Must come before the panel opens: a leftover outcome would end the wait below at once and
    // make CraneFail and CraneSuccess ignore the lift.
    outcome = Outcome::None;
    ++attempts;
    co_await craneRef->RunConnectionSequence(*cargoRef.Get());
    if (!craneRef || !cargoRef) break;
    // Without a panel this calls CraneSuccess directly, and the wait below then finds the outcome
    // already set.
    craneRef->OpenControl();
    auto decided = Wait::Until([self = Ref<AvtocranStopTrigger>(this)] {
      AvtocranStopTrigger* s = self.Get();
      return !s || s->outcome != Outcome::None;
    });
    co_await decided;
    if (!craneRef || !cargoRef) break;
    if (outcome == Outcome::Placed) {
      // The load glides onto the platform, then the boom comes down.
      Vector3 from = cargoRef->transform().position();
      float fromRotation = cargoRef->transform().rotation();
      Vector3 to = cargoTarget->transform().position();
      for (float t = 0.0f; t < CranCargo::MoveTime && cargoRef;) {
        co_await Wait::Frames(1);
        t += world().time().deltaTime;
        float f = std::min(1.0f, t / CranCargo::MoveTime);
        // Eases in and out: f = 0.25 gives about 0.16 and 0.5 gives 0.5. Since f is capped at 1,
        // the last step lands exactly on the target. CraneSuccess has already stopped the body's
        // simulation, so physics does not pull against these moves.
        float e = f * f * (3.0f - 2.0f * f);
        if (CranCargo* c = cargoRef.Get()) {
          c->transform().SetPosition(from + (to - from) * e);
          c->transform().SetRotation(fromRotation + (cargoInitRotation_ - fromRotation) * e);
        }
      }
      if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::CargoPlace);
      Report::Event(
          "load_placed",
          {{"stop", StopIndex()}, {"load", cargoRef ? cargoRef->kind : std::string()}, {"attempts", attempts}});
      co_await Wait::Seconds(2.0f);
      if (craneRef) co_await craneRef->StartElbowReset();
      break;
    }
    // Dropped: the load falls and comes to rest, is set back, and the boom comes down for another go.
    auto landed = Wait::Until([c = cargoRef, self = Ref<AvtocranStopTrigger>(this), since = world().time().time] {
      CranCargo* load = c.Get();
      AvtocranStopTrigger* s = self.Get();
      if (!load || !s || !load->Body()) return true;
      if (s->world().time().time - since > kLandWait) return true;
      Rigidbody2D* rb = load->Body();
      // A load just let go may still be almost motionless, so stillness counts only after 0.3
      // seconds. At 0.1 seconds a still load keeps waiting; at 0.4 it has landed.
      return s->world().time().time - since > 0.3 && rb->velocity().Magnitude() < 0.05f &&
             std::fabs(rb->angularVelocity()) < 2.0f;
    });
    co_await landed;
    if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::CargoLand);
    ResetCargo();
    // The next attempt hooks the load only once the boom is back at rest.
    if (craneRef) co_await craneRef->StartElbowReset();
  }
  // Reached after a placement and also when the load vanished, so the crane gets its pedal back
  // either way.
  if (Avtocran* c = craneRef.Get()) {
    c->CloseControl();
    c->Stop = nullptr;
    c->SetPedalVisible(true);
  }
  if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::WinSmall);
}

// The first outcome wins, so later calls in the same attempt do nothing. The speed is the
// finger's, in reference pixels per second: with the crane's defaults a drop needs more than 60 /
// 0.022, about 2727.
void AvtocranStopTrigger::CraneFail(float speed) {
  if (outcome != Outcome::None) return;
  outcome = Outcome::Dropped;
  if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::CargoDrop);
  if (shell::ScreenShakeManager* shake = shell::ScreenShakeManager::Instance()) shake->ScreenShake();
  if (Avtocran* c = Crane.Get()) c->CloseControl();
  CranCargo* load = cargo.Get();
  if (load) load->DisconectHinge();
  Report::Event("load_dropped", {{"stop", StopIndex()},
                                 {"load", load ? load->kind : std::string()},
                                 {"speed", static_cast<int>(std::lround(speed))}});
}

void AvtocranStopTrigger::CraneSuccess() {
  if (outcome != Outcome::None) return;
  outcome = Outcome::Placed;
  if (Avtocran* c = Crane.Get()) c->CloseControl();
  if (CranCargo* load = cargo.Get()) {
    load->DisconectHinge();
    // Freed from the hook, the load would fall; freezing holds it in the air until Job glides it
    // over.
    load->Freeze(true);
  }
}

void AvtocranStopTrigger::ResetCargo() {
  CranCargo* load = cargo.Get();
  Rigidbody2D* rb = load ? load->Body() : nullptr;
  if (!rb) return;
  rb->SetPosition(cargoInitPosition_);
  rb->SetRotation(cargoInitRotation_);
  // Without this the load would keep the motion it had when the landing wait timed out.
  rb->SetVelocity({});
  rb->SetAngularVelocity(0.0f);
}

}  // namespace missions::crane
