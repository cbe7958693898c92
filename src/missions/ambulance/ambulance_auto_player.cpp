/*
 * Plays the treatment panel with one simulated finger, as a small state machine stepped by Update.
 * Each step looks up the stop, panel and patient again, then waits, presses, or moves the held
 * finger a little towards its goal. The finger's position lives in finger_ between steps, and a
 * hold reaches the panel as OnClickStarted, then OnDrag, then OnDrop.
 */
#include "missions/ambulance/ambulance_auto_player.h"

#include <cmath>

#include "missions/ambulance/ambulance_stop.h"
#include "missions/ambulance/patient.h"
#include "missions/ambulance/treatment_panel.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/mission_setup.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace platform;

namespace missions::ambulance {

void AmbulanceAutoPlayer::Update() {
  double now = world().time().time;
  if (!ambulance_) ambulance_ = kit::PlayerVehicle<Ambulance>();
  Ambulance* a = ambulance_.Get();
  AmbulanceStop* stop = a ? a->Stop.Get() : nullptr;
  AmbulanceControl* panel = stop ? stop->ambulanceControl.Get() : nullptr;
  Patient* patient = stop ? stop->patient.Get() : nullptr;
  // A closed panel or a healed patient ends the round. A finger still down is dropped first, and
  // clearing opened_ makes the next stop start with a new pause and a new draw for the wrong first
  // press.
  if (!panel || !patient || !panel->gameObject().activeInHierarchy() || patient->Healed()) {
    if (holding_ && panel) panel->OnDrop(finger_, nullptr);
    holding_ = pulling_ = opened_ = false;
    return;
  }
  if (!opened_) {
    opened_ = true;
    next_ = now + firstLook;
    wrongFirst_ = kit::ChanceOneIn(3);
  }
  const float dt = Time::deltaTime();
  // Moves at most one step and tells whether the goal was reached. At 9 units per second and a
  // 0.02 s frame the step is 0.18, so a goal 0.9 away takes five frames. Landing exactly on a near
  // goal also avoids dividing by a zero distance.
  auto moveFinger = [&](Vector2 goal) {
    Vector2 d = goal - finger_;
    float m = std::sqrt(d.x * d.x + d.y * d.y);
    float step = fingerSpeed * dt;
    finger_ = m <= step ? goal : finger_ + d * (step / m);
    return m <= step;
  };
  auto letGo = [&](double pause) {
    panel->OnDrop(finger_, nullptr);
    holding_ = pulling_ = false;
    next_ = now + pause;
  };
  if (!holding_) {
    // A drag already under way on the panel isn't ours, so the player keeps off until it ends.
    if (now < next_ || panel->DragStarted()) return;
    HealthProblem* p = patient->NextProblem();
    while (p && dynamic_cast<Stomach*>(p) && static_cast<Stomach*>(p)->PillComing()) p = nullptr;
    if (!p && !wrongFirst_) return;
    // May be null when a wrong first press is due; that branch below runs before target_ is read.
    target_ = p;
    // Pick the instrument up where it lies.
    finger_ = panel->FingerFor(panel->ActingPoint());
    panel->OnClickStarted(finger_);
    holding_ = true;
    heldSince_ = now;
    phase_ = 0.0f;
    return;
  }
  if (wrongFirst_) {
    // A look around where nothing is wrong, then let go.
    moveFinger(panel->FingerFor(panel->RestPoint() + Vector2{-1.2f, 1.6f}));
    panel->OnDrag(finger_);
    if (now - heldSince_ > 1.0) {
      wrongFirst_ = false;
      letGo(0.6);
    }
    return;
  }
  HealthProblem* p = target_.Get();
  // Solving destroys the problem's object, so an empty reference counts as done, just like
  // Solved().
  if (!p || p->Solved()) {
    letGo(0.5);
    return;
  }
  Vector2 at = p->transform().position().xy();
  if (auto* spike = dynamic_cast<Spike*>(p)) {
    if (!spike->Held()) {
      // Onto the spike's middle; the tweezers close on it there.
      Vector2 mid = p->transform().TransformPoint(Vector2{0.0f, 0.3f});
      moveFinger(panel->FingerFor(mid));
      // The goal lies beyond the spike, on the line from a point 1.4 above the patient's origin: a
      // spike 1 unit to the right of it is pulled to 1.8. It is set only while the spike isn't
      // held, since afterwards the spike moves with the finger and the goal would run away.
      pullTo_ = mid + (mid - patient->transform().position().xy() - Vector2{0.0f, 1.4f}) * 0.8f;
    } else if (moveFinger(panel->FingerFor(pullTo_))) {
      panel->OnDrag(finger_);
      letGo(0.5);
      return;
    }
  } else if (dynamic_cast<Stomach*>(p)) {
    moveFinger(panel->FingerFor(at));
  } else {
    // Small circles over the spot.
    phase_ += dt * 14.0f;
    // The circle's point moves at 0.1 * 14 = 1.4 units per second, well under fingerSpeed, so the
    // finger keeps up with it once it has arrived.
    moveFinger(panel->FingerFor(at + Vector2{std::cos(phase_), std::sin(phase_)} * 0.1f));
  }
  panel->OnDrag(finger_);
  if (now - heldSince_ > 8.0) letGo(0.5);  // not getting anywhere: again
}

}  // namespace missions::ambulance
