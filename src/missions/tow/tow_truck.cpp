/*
 * Builds a hook on a rope under the truck's arm and runs it through a tow. PrepareJob makes a
 * kinematic tip, a loose hook and the rope between them; FixedUpdate then keeps the tip at the
 * arm. ConnectCar hooks a car, winds it in and only then sets towing_, which lets FixedUpdate turn
 * the smoothed pull into rope length. The tow ends in DisconectCar or, if the rope breaks, in
 * RopeBreakCallback, which leaves MendLater to restore the rope.
 */
#include "missions/tow/tow_truck.h"

#include <algorithm>
#include <cmath>

#include "missions/kit/scene_parts.h"
#include "missions/tow/tow_stops.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/rope2d.h"
#include "shell/audio_controller.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::tow {

namespace {
shell::AudioController* Audio() { return shell::AudioController::Instance(); }
}  // namespace

// Without an arm this falls back to the truck's own position, so callers need no check.
Vector2 Evacuator::ArmHookPosition() const {
  GameObject* arm = arm_.Get();
  return arm ? arm->transform().TransformPoint(hookLocal) : transform().position().xy();
}

float Evacuator::Tension() const {
  kit::Rope* r = rope_.Get();
  Rope2D* p = r ? r->Physics() : nullptr;
  return p ? p->Tension() : 0.0f;
}

void Evacuator::PrepareJob() {
  if (prepared_) return;
  // Set before anything is built, so a later call returns at once even if this one stops at an
  // error.
  prepared_ = true;
  World& w = world();
  for (Transform* child : transform().children()) {
    if (child->gameObject().name == "arm") arm_ = &child->gameObject();
  }
  if (!arm_) {
    Log::Error("Evacuator: the vehicle has no arm; it cannot tow");
    return;
  }
  GameObject& container = Container();
  Vector2 at = ArmHookPosition();
  GameObject* tipGo = w.CreateGameObject("TowRopeTip", &container.transform());
  tipGo->transform().SetPosition({at.x, at.y, 0.0f});
  auto* tip = tipGo->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  tip_ = tip;
  GameObject* hookGo = w.CreateGameObject("TowHook", &container.transform());
  hookGo->transform().SetPosition({at.x, at.y - initRopeLength, 0.0f});
  auto* hook = hookGo->AddComponent<Rigidbody2D>();
  hook->SetMass(1.0f);
  hook->SetGravityScale(3.0f);
  hook->SetDrag(0.5f);
  hook->SetFreezeRotation(true);
  kit::AddPicture(*hookGo, "Picture", "vehicles/Avtocran/hook.svg", {0.5547f, 0.9244f}, {0, 0, 0}, 24, 0.8f);
  hook_ = hook;
  GameObject* ropeGo = w.CreateGameObject("TowRope", &container.transform());
  kit::RopeLook look;
  look.sortingOrder = 22;
  kit::Rope* rope = kit::AddRope(*ropeGo, tip, {}, hook, {}, initRopeLength, 10, &container, look);
  if (!rope) {
    Log::Error("Evacuator: the rope was not made; it cannot tow");
    return;
  }
  rope->critElongation = critElongation;
  // The callback holds a Ref and checks it, so a break that comes after the truck is gone does
  // nothing.
  Ref<Evacuator> self = this;
  rope->BreakCallback = [self] {
    if (Evacuator* e = self.Get()) e->RopeBreakCallback();
  };
  if (Rope2D* r = rope->Physics()) r->swingDamping = 1.5f;
  rope_ = rope;
}

void Evacuator::FixedUpdate() {
  float dt = world().time().fixedDeltaTime;
  if (Rigidbody2D* tip = tip_.Get()) {
    Vector2 at = ArmHookPosition();
    // Leads by one step's travel, so the tip does not trail behind the moving arm: at 5 units per
    // second and a 0.02 s step, 0.1 units.
    if (auto* body = GetComponent<Rigidbody2D>()) at += body->velocity() * dt;
    tip->MovePosition(at);
  }
  kit::Rope* rope = rope_.Get();
  if (!towing_ || !rope || rope->Broken() || !CurrentDamagedCar) return;
  // Pulled too hard the rope stretches towards breaking; eased off it comes back.
  // The pull felt over the last half second or so: a snap as the rope goes taut is not a pull.
  float raw = Tension();
  // At a 0.02 s step and 0.4 s smoothing each step closes a twentieth of the gap: a single 2000
  // reading from rest gives 100. A non-finite reading is skipped, as it would stay in pull_ for
  // good.
  if (std::isfinite(raw)) pull_ += (raw - pull_) * std::min(1.0f, dt / pullSmoothing);
  float t = pull_;
  peakTension_ = std::max(peakTension_, t);
  bool hard = t > ropeStrength;
  // "rope_strained" once each time the rope starts to stretch, again only after it came back.
  if (hard) {
    relaxed_ = 0.0f;
    if (!strained_) {
      strained_ = true;
      Report::Event("rope_strained", {{"pull", static_cast<int>(std::lround(t))}});
    }
  } else if (t < ropeStrength * 0.7f && rope->Length() <= rope->NormalLength() + 0.01f) {
    // Counts only below 70% of ropeStrength (980 of 1400) with the rope back at length. Between
    // the two limits the time is kept; a hard pull clears it.
    relaxed_ += dt;
    if (relaxed_ >= 1.0f) strained_ = false;  // eased off for a second: the next strain is a new one
  }
  // From a normal length of 2.6 the target under strain is 4.6, one second away at tensionBuildup;
  // the way back at relaxationSpeed takes two.
  float target = hard ? rope->NormalLength() + critElongation : rope->NormalLength();
  rope->SetLength(Mathf::MoveTowards(rope->Length(), target, (hard ? tensionBuildup : relaxationSpeed) * dt));
}

Routine Evacuator::ConnectCar(DamagedCar& carRef, int stopIndex) {
  Ref<DamagedCar> car = &carRef;
  kit::Rope* rope = rope_.Get();
  if (!rope || !hook_) co_return;
  Vector2 eye = car->EyePosition();
  // Long enough to reach the eye, but never shorter than the free-hanging length.
  float normal = std::max(initRopeLength, Vector2::Distance(ArmHookPosition(), eye));
  rope->SetNormalLength(normal);
  rope->SetLength(normal);
  if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::RopeExtend);
  co_await rope->HookMove(eye, 0.5f);
  // The car, hook or rope may have gone during the wait, so all are checked again.
  if (!car || !hook_ || !rope_) co_return;
  car->ConnectToRope(*hook_.Get(), {});
  CurrentDamagedCar = car.Get();
  peakTension_ = 0.0f;
  pull_ = 0.0f;
  strained_ = false;
  relaxed_ = 0.0f;
  if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::CarConnect);
  Report::Event("car_hooked", {{"stop", stopIndex}});
  // Wound in to towing length: the car rolls up behind the truck.
  while (rope_ && car && rope_->Length() > towLength) {
    co_await Wait::Frames(1);
    if (kit::Rope* r = rope_.Get())
      r->SetLength(std::max(towLength, r->Length() - connectSpeed * world().time().deltaTime));
  }
  // The wound-in length becomes the normal one; otherwise FixedUpdate would let the rope out again
  // to its pay-out length.
  if (kit::Rope* r = rope_.Get()) r->SetNormalLength(r->Length());
  towing_ = true;
}

void Evacuator::DisconectCar() {
  towing_ = false;
  if (DamagedCar* car = CurrentDamagedCar.Get()) car->DisconectHinge();
  CurrentDamagedCar = nullptr;
  if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::CarDisconnect);
  if (kit::Rope* r = rope_.Get()) {
    r->SetNormalLength(initRopeLength);
    r->SetLength(initRopeLength);
  }
}

void Evacuator::RopeBreakCallback() {
  towing_ = false;
  Report::Event("rope_broken", {{"tension", static_cast<int>(std::lround(peakTension_))}});
  if (shell::ScreenShakeManager* shake = shell::ScreenShakeManager::Instance()) shake->ScreenShake();
  if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::CarDisconnect);
  if (DamagedCar* car = CurrentDamagedCar.Get()) {
    car->DisconectHinge();
    car->Lose();
  }
  CurrentDamagedCar = nullptr;
  StartRoutine(MendLater());
}

Routine Evacuator::MendLater() {
  co_await Wait::Seconds(2.0f);
  kit::Rope* rope = rope_.Get();
  Rigidbody2D* hook = hook_.Get();
  if (!rope || !hook) co_return;
  // The hook comes back under the arm and the rope is whole again.
  hook->SetPosition(ArmHookPosition() - Vector2{0.0f, initRopeLength});
  // Drops the speed gained while loose, so the hook does not jerk the mended rope.
  hook->SetVelocity({});
  rope->SetNormalLength(initRopeLength);
  rope->FixBreak();
}

}  // namespace missions::tow
