/*
 * Runs the end-of-level ceremony as a chain of steps: after a wait the driver leaves the vehicle
 * and walks to the cup, the cup moves to the hand, and the fireworks, the continue button and the
 * change of scene follow. Steps hand over through completion callbacks, or directly where there is
 * nothing to animate, and FinishCup's flags let the start, the taking and the finale run once
 * each. The panel and the balloons are timed from the start of the walk, not its end. Callbacks
 * hold a Ref and test it, because they run later. The loot classes work apart from the ceremony.
 */
#include "finish/finish_cup.h"

#include <cmath>

#include "characters/road_character.h"
#include "characters/route_container.h"
#include "characters/sub_path.h"
#include "characters/super_path.h"
#include "finish/balloons.h"
#include "platform/anim/skeleton.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "shell/audio_controller.h"
#include "shell/scene_transition_controll.h"
#include "shell/session_data.h"
#include "vehicles/vehicle.h"

using namespace platform;

namespace finish {

namespace {
void PlaySound(shell::SoundType s, bool loop = false) {
  if (auto* a = shell::AudioController::Instance()) a->PlaySound(s, loop);
}
void Show(Button* b, bool on) {
  if (b) b->gameObject().SetActive(on);
}
}  // namespace

// --- FinalCanvas ----------------------------------------------------------------------------------

void FinalCanvas::Initialize() {
  Ref<FinalCanvas> self = this;
  // The handlers are added once even if Initialize is called again; added twice, one click would
  // run its action twice. Hiding the buttons sits outside this test and is repeated on each call.
  if (!bound_) {
    bound_ = true;
    if (Button* b = resetSpeedButton.Get())
      b->onClick += [self] {
        if (self) self->ResetTimeSpeed();
      };
    if (Button* b = speedUpButton.Get())
      b->onClick += [self] {
        if (self) self->SpeedUp();
      };
    if (Button* b = continueButton.Get())
      b->onClick += [self] {
        if (self) self->Continue();
      };
  }
  ShowOnly(nullptr);
}

// Shows the given button and hides the other two, so they cannot be on screen together. With
// nullptr no button matches and all three are hidden.
void FinalCanvas::ShowOnly(Button* button) {
  for (Button* b : {speedUpButton.Get(), resetSpeedButton.Get(), continueButton.Get()}) Show(b, b && b == button);
}

void FinalCanvas::ShowUp() {
  gameObject().SetActive(true);
  // Moves one half from where it stands to its point; a half without a point stays in place. With
  // OutBack k goes a little over 1 before it settles, so the half overshoots its point and comes
  // back.
  auto slide = [this](RectTransform* half, RectTransform* point, bool last) {
    if (!half) return;
    half->gameObject().SetActive(true);
    Vector2 from = half->anchoredPosition;
    Vector2 to = point ? point->anchoredPosition : from;
    Ref<RectTransform> h = half;
    Ref<FinalCanvas> self = this;
    auto t = Tween::Value(0.0f, 1.0f, showUpTime, [h, from, to](float k) {
      if (RectTransform* r = h.Get()) r->anchoredPosition = from + (to - from) * k;
    });
    t.SetEase(Ease::OutBack).SetTarget(half);
    if (last)
      t.OnComplete([self] {
        if (self) self->ShowTimeButton();
      });
  };
  slide(left.Get(), leftPoint.Get(), false);
  slide(right.Get(), rightPoint.Get(), true);
  // Without a right half no tween would call ShowTimeButton, so it is called at once.
  if (!right) ShowTimeButton();
}

void FinalCanvas::ShowTimeButton() {
  Time::SetTimeScale(1.0f);
  ShowOnly(speedUpButton.Get());
  if (GameObject* b = adBanner.Get()) b->SetActive(true);
}

void FinalCanvas::SpeedUp() {
  Time::SetTimeScale(speedUpValue);
  ShowOnly(resetSpeedButton.Get());
  PlaySound(shell::SoundType::MenuBtn);
}

void FinalCanvas::ResetTimeSpeed() {
  Time::SetTimeScale(1.0f);
  ShowOnly(speedUpButton.Get());
  PlaySound(shell::SoundType::MenuBtn);
}

void FinalCanvas::ShowContinueButton() {
  // The next line hides the reset button, so a game still sped up has to return to normal speed
  // here; the player has no button left for it.
  Time::SetTimeScale(1.0f);
  ShowOnly(continueButton.Get());
}

void FinalCanvas::Continue() {
  PlaySound(shell::SoundType::MenuBtn);
  if (auto* s = shell::SceneTransitionControll::Instance()) s->SwitchScene(shell::GameScene::CharacterSelection);
}

// --- FinishCup ------------------------------------------------------------------------------------

void FinishCup::GoToCupDelayed() {
  if (started_) return;  // a second finish trigger, or the same one twice
  started_ = true;
  StartRoutine(GoToCupRoutine());
  if (FinalCanvas* c = finalCanvas.Get()) c->Initialize();
}

SkeletonAnimation* FinishCup::DriverSkeleton() const {
  vehicles::VehicleDriver* d = Driver.Get();
  return d ? d->GetComponentInChildren<SkeletonAnimation>(true) : nullptr;
}

CupHold FinishCup::HoldOfDriver() const {
  vehicles::VehicleDriver* d = Driver.Get();
  auto* character = d ? d->GetComponent<characters::RoadCharacter>() : nullptr;
  return character ? CupHold{character->CupScale(), character->CupRotation()} : hold;
}

Routine FinishCup::GoToCupRoutine() {
  co_await Wait::Seconds(exitDelay);
  vehicles::Vehicle* v = TargetVehicle.Get();
  characters::SuperPath chain;
  if (v) {
    // The driver changes hands: this class keeps the Ref for the walk, the bone look-up and the
    // animations, and the vehicle lets go of it.
    Driver = v->Driver;
    v->Driver.Reset();
    if (GameObject* route = v->ExitRoute()) {
      route->transform().SetParent(nullptr, true);  // stays where it is while the car is left behind
      chain.AddPaths(route->GetComponent<characters::RouteContainer>());
    }
  }
  chain.AddPaths(driverExitRoute.Get());
  vehicles::VehicleDriver* driver = Driver.Get();
  Ref<FinishCup> self = this;
  // Only a driver with a RoadCharacter can follow the path chain. The other branches end in
  // TakeCup too, so the ceremony goes on with any driver or none.
  auto* walker = driver ? driver->GetComponent<characters::RoadCharacter>() : nullptr;
  if (walker) {
    // The driver climbs out along the vehicle's exit and walks the paths to the cup, with its
    // footsteps, each path's drawing order and its size there.
    Transform& dt = driver->transform();
    dt.SetParent(nullptr, true);
    // The vehicle may stand tilted; with the parent gone, a zero local rotation sets the driver
    // upright.
    dt.SetLocalRotation(0.0f);
    chain.MoveAlongSuperPath(
        walker,
        [self] {
          if (self) self->TakeCup();
        },
        0);
  } else if (driver) {
    // A driver that cannot walk paths goes straight through their way-points.
    std::vector<Vector3> points;
    for (auto& path : chain.LinkedSubPaths) {
      if (!path) continue;
      for (auto& wp : path->WayPoints) {
        if (GameObject* g = wp.Get()) points.push_back(g->transform().position());
      }
    }
    Transform& dt = driver->transform();
    dt.SetParent(nullptr, true);
    dt.SetLocalRotation(0.0f);
    // Adds up the straight xy distances between the points, leaving out z, to time the tween
    // below: 12 units at a walkSpeed of 6 take 2 seconds.
    float length = 0.0f;
    Vector3 at = dt.position();
    // The start is entered twice here and the last point again after the loop, which gives the
    // spline an extra control point at both ends.
    std::vector<Vector3> spline{at, at};
    for (const Vector3& p : points) {
      length += (p.xy() - at.xy()).Magnitude();
      at = p;
      spline.push_back(p);
    }
    spline.push_back(at);
    if (points.empty()) {
      TakeCup();
    } else {
      driver->PlayAnimation("walk", true, nullptr);
      // The inner limit keeps a walkSpeed of zero from being a divisor; the outer one gives even a
      // very short way 0.2 seconds.
      Tween::MoveAlongSpline(dt, spline, std::max(0.2f, length / std::max(0.1f, walkSpeed)))
          .SetEase(Ease::Linear)
          .OnComplete([self] {
            if (self) self->TakeCup();
          });
    }
  } else {
    Log::Warning("FinishCup: the vehicle has no driver; the cup stays on its podium");
    TakeCup();
  }
  // Both calls are scheduled as soon as the walk has begun. With the default delays the panel
  // comes 1 second and the balloons 3 seconds from here, which is 4 and 6 seconds after
  // GoToCupDelayed.
  Invoke(
      [self] {
        if (self && self->balloons) self->balloons->Activate();
      },
      balloonDelay);
  Invoke(
      [self] {
        if (self && self->finalCanvas) self->finalCanvas->ShowUp();
      },
      canvasDelay);
}

void FinishCup::TakeCup() {
  if (cupTaken_) return;
  cupTaken_ = true;
  Transform* c = cup ? &cup->transform() : nullptr;
  SkeletonAnimation* skeleton = DriverSkeleton();
  // Null without a driver, a valid skeleton or a bone of that name. The cup then stays put, but
  // AttachCup still runs, so the finale is not lost.
  cupBone = skeleton && skeleton->valid() ? skeleton->FindBone(cupBoneName) : nullptr;
  if (!c || !cupBone) {
    if (c && Driver) Log::Warning("FinishCup: the driver has no bone '", cupBoneName, "'; the cup stays where it is");
    AttachCup();
    return;
  }
  Vector3 target = skeleton->GetBoneWorldPosition(cupBoneName);
  Ref<FinishCup> self = this;
  // The three tweens share 0.2 seconds, so the cup has its place, size and angle when AttachCup
  // starts to follow the bone. The angle is negated: the default hold of 30 turns the cup to -30.
  Tween::Move(*c, {target.x, target.y, c->position().z}, 0.2f).OnComplete([self] {
    if (self) self->AttachCup();
  });
  CupHold inHand = HoldOfDriver();
  Tween::Scale(*c, inHand.scale, 0.2f);
  Tween::Rotate(*c, -inHand.rotation, 0.2f);
}

void FinishCup::AttachCup() {
  if (cupBone && cup) StartRoutine(FollowRoutine());
  if (vehicles::VehicleDriver* d = Driver.Get()) {
    Ref<vehicles::VehicleDriver> dr = d;
    // The lift plays once and its end starts the looping idle; FinalDelayed below waits for
    // neither.
    d->PlayAnimation("cup", false, [dr] {
      if (dr) dr->PlayAnimation("cup_idle", true, nullptr);
    });
  }
  FinalDelayed();
}

Routine FinishCup::FollowRoutine() {
  for (;;) {
    co_await Wait::FixedStep();
    SkeletonAnimation* skeleton = DriverSkeleton();
    Transform* c = cup ? &cup->transform() : nullptr;
    if (!skeleton || !c || !skeleton->valid()) co_return;
    Vector3 bone = skeleton->GetBoneWorldPosition(cupBoneName);
    Vector3 p = c->position();
    // Each step halves the distance left to the hand: 0.4 units become 0.2, then 0.1. The cup
    // trails a moving hand smoothly and keeps its own z.
    c->SetPosition({(p.x + bone.x) * 0.5f, (p.y + bone.y) * 0.5f, p.z});
  }
}

void FinishCup::FinalDelayed() {
  if (finalStarted_) return;
  finalStarted_ = true;
  StartRoutine(FinalRoutine());
}

Routine FinishCup::FinalRoutine() {
  PlaySound(shell::SoundType::Fireworks, true);
  if (ParticleSystem* f = fireworks.Get()) f->Play();
  Report::Event("cup_lifted", {{"held", cupBone != nullptr}});
  co_await Wait::Seconds(canvasDelay);
  if (FinalCanvas* c = finalCanvas.Get()) c->ShowContinueButton();
  shell::SessionData::IncRated();
  // The driver choice comes after the delay and once the balloon bonus is over: every balloon
  // released and risen out or popped (the Continue button still leaves at once).
  float waited = 0.0f;
  BalloonGenerator* bonus = balloons.Get();
  // With the default limits, a bonus over after 12 seconds ends the wait at 12, one over after 3
  // still waits until 5, and one that does not end is cut off at 45. A missing generator counts as
  // over.
  while (waited < sceneTransitionDelay || (bonus && !bonus->BonusOver() && waited < maxBonusWait)) {
    co_await Wait::EndOfFrame();
    waited += Time::deltaTime();
    // Read again after each frame, since the generator may be gone by then.
    bonus = balloons.Get();
  }
  if (bonus) Report::Event("bonus_over", {{"popped", bonus->popped}, {"waited", waited}});
  if (auto* s = shell::SceneTransitionControll::Instance()) {
    s->SwitchSceneDelayed(shell::GameScene::CharacterSelection, 0.0f);
  }
}

// --- Loot -----------------------------------------------------------------------------------------

void Loot::Activate() {
  BaseSceneHandler::Activate();
  if (GameObject* p = particlesGo.Get()) p->SetActive(false);
  GameObject* go = lootGo.Get();
  if (!go) return;
  // OnEnable calls Activate as well, so tweens of an earlier activation may still be running; left
  // alive, they would work against the new rocking.
  Tween::Kill(go);
  go->SetActive(true);
  go->transform().SetLocalRotation(-lootRotAngle);
  // By default a sweep from -20 to 20 degrees takes one second and the way back another, repeated
  // until the tween is killed.
  Tween::LocalRotate(go->transform(), lootRotAngle, lootRotTime).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void Loot::Hit() {
  // A second collider that touches the loot while it still grows is ignored, because the
  // Deactivate at the end of the first hit has already run.
  if (!IsActive()) return;
  ++collected;
  Ref<Loot> self = this;
  if (GameObject* go = lootGo.Get()) {
    Tween::Scale(go->transform(), lootGrowScale, lootLifeTime).OnComplete([self] {
      if (self) self->DeactivateStar();
    });
  }
  PlaySound(sound);
  if (GameObject* p = particlesGo.Get()) {
    p->SetActive(true);
    Invoke(
        [self] {
          if (self) self->DeactivateParticles();
        },
        particlesLifeTime);
  }
  Deactivate();
}

void Loot::DeactivateStar() {
  GameObject* go = lootGo.Get();
  if (!go) return;
  Tween::Kill(go);
  go->SetActive(false);
  // Hit has changed the scale and Activate does not set it, so it goes back to 1 here for the next
  // round.
  go->transform().SetLocalScale({1, 1, 1});
}

void Loot::DeactivateParticles() {
  if (GameObject* p = particlesGo.Get()) p->SetActive(false);
}

void LootsHandler::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  if (Loot* l = other->gameObject().GetComponentInParent<Loot>()) l->Hit();
}

}  // namespace finish
