/*
 * Turns a finger's movement into the digging motion of an excavator: the arm swings, the body
 * rolls and the bucket follows the arm's tip. A stop opens control with Begin, which ties the
 * controller to that stop and vehicle, and closes it with End. In between, pointer events only
 * record which finger holds the bucket and the world point it aims for; FixedUpdate turns that
 * target into an arm angle and drive power, then hands the excavator to the stop's Work. Letting
 * go is passed to the stop as well, while the vehicle itself keeps only the arm's angle and
 * whether the bucket is full.
 */
#include "missions/excavator/excavator.h"

#include <algorithm>
#include <cmath>

#include "missions/excavator/excavator_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "shell/audio_controller.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace missions::excavator {

namespace {
constexpr float kDegrees = 57.2957795f;
void Play(shell::SoundType s) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(s);
}
// Rotates counter-clockwise about the origin: {1, 0} by 90 degrees gives {0, 1}.
Vector2 Turned(Vector2 v, float degrees) {
  float r = degrees / kDegrees, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// The tip already has a bearing of its own at rest, so that is subtracted from the target's. With
// tipLocal {1.95, 0.3}, about 8.7 degrees, a target at {2, 2} bears 45 and gives about 36.3.
float ArmAngleTowards(Vector2 to, Vector2 tipLocal, float minAngle, float maxAngle) {
  // A target exactly on the pivot has no direction, so the arm goes to rest, or to the limit
  // nearest it.
  if (to.x == 0.0f && to.y == 0.0f) return std::clamp(0.0f, minAngle, maxAngle);
  float a = (std::atan2(to.y, to.x) - std::atan2(tipLocal.y, tipLocal.x)) * kDegrees;
  return std::clamp(a, minAngle, maxAngle);
}

float DriveTowards(float x, float targetX, float minX, float maxX, float maxPower) {
  float to = std::clamp(targetX, minX, maxX) - x;
  if (std::fabs(to) <= 0.15f) return 0.0f;
  // Full power from 2.5 units away, then proportional, but never under a quarter, so the vehicle
  // doesn't stall before it is within 0.15. At 1 unit with maxPower 0.55 the result is 0.4 * 0.55
  // = 0.22.
  float p = std::clamp(std::fabs(to) / 2.5f, 0.25f, 1.0f) * maxPower;
  return to > 0.0f ? p : -p;
}

// --- Excavator -------------------------------------------------------------------------------------

void Excavator::Initialize() {
  vehicles::Vehicle::Initialize();
  for (Transform* child : transform().children()) {
    if (child->gameObject().name == "arm" && !arm) arm = &child->gameObject();
    if (child->gameObject().name == "bucket" && !bucket) bucket = &child->gameObject();
  }
  if (!arm || !bucket) Log::Error("Excavator: the vehicle lacks its 'arm' or 'bucket' part; it cannot dig");
  SetArmAngle(0.0f);
}

void Excavator::SetArmAngle(float degrees) {
  armAngle_ = std::clamp(degrees, minArmAngle, maxArmAngle);
  GameObject* a = arm.Get();
  if (!a) return;
  a->transform().SetLocalRotation(armAngle_);
  if (GameObject* b = bucket.Get()) {
    Vector3 p = a->transform().localPosition();
    // Turning the arm doesn't carry the bucket along, so its position is worked out from the
    // arm's, in the frame they share. Its own rotation is left alone, which keeps it hanging
    // level, and its z is kept.
    Vector2 tip = Vector2{p.x, p.y} + Turned(tipLocal, armAngle_);
    b->transform().SetLocalPosition({tip.x, tip.y, b->transform().localPosition().z});
  }
}

Vector2 Excavator::Pivot() const {
  if (GameObject* a = arm.Get()) return a->transform().position().xy();
  return transform().TransformPoint(Vector2{0.95f, 1.1f});
}

Vector2 Excavator::Tip() const {
  if (GameObject* a = arm.Get()) return a->transform().TransformPoint(tipLocal);
  return transform().TransformPoint(Vector2{2.9f, 1.4f});
}

Vector2 Excavator::Mouth() const {
  if (GameObject* b = bucket.Get()) return b->transform().TransformPoint(mouthLocal);
  return Tip() + mouthLocal;
}

bool Excavator::Under(Vector2 world) const {
  Vector3 at = transform().position();
  // The reach ends ahead of the tip or of the body, whichever is further forward, so a raised or
  // lowered arm still counts.
  float front = std::max(Tip().x, at.x) + grabAhead;
  return world.x >= at.x - grabBehind && world.x <= front && world.y >= at.y - 1.0f && world.y <= at.y + grabHeight;
}

void Excavator::Fill() {
  // Repeated calls while full do nothing, so the sound and the scoop play once per filling.
  if (full_) return;
  full_ = true;
  Play(shell::SoundType::ExcTake);
  if (GameObject* e = bucketEarth.Get()) {
    e->SetActive(true);
    e->transform().SetLocalScale({0.2f, 0.2f, 1.0f});
    Tween::Scale(e->transform(), 1.0f, 0.2f);
  }
  if (GameObject* b = bucket.Get()) {
    // A swing cut short would leave the bucket tilted; it is stopped and set level first, so that
    // the two yoyo loops end level again.
    Tween::Kill(b);
    b->transform().SetLocalRotation(0.0f);
    Tween::Rotate(b->transform(), 25.0f, 0.15f).SetLoops(2, LoopType::Yoyo);  // the scoop
  }
}

void Excavator::Empty() {
  if (!full_) return;
  full_ = false;
  if (GameObject* e = bucketEarth.Get()) e->SetActive(false);
  if (GameObject* b = bucket.Get()) {
    Tween::Kill(b);
    b->transform().SetLocalRotation(0.0f);
    Tween::Rotate(b->transform(), -70.0f, 0.2f).SetLoops(2, LoopType::Yoyo);  // tipped out
  }
}

void Excavator::NodArm() {
  GameObject* a = arm.Get();
  // The nod below is tied to the arm as its target, so this check finds it and quick presses don't
  // stack.
  if (!a || Tween::IsTweening(a)) return;
  Play(shell::SoundType::LiftUp);
  Ref<Excavator> self = this;
  float from = armAngle_;
  Tween::Value(0.0f, 1.0f, 0.3f, [self, from](float t) {
    // Half a sine wave: up 10 degrees at mid-time and back to the starting angle. SetArmAngle
    // still clamps, so from 35 it peaks at 40 by default.
    if (Excavator* x = self.Get()) x->SetArmAngle(from + 10.0f * std::sin(t * 3.14159265f));
  }).SetTarget(a);
  Report::Event("arm_nodded", {});
}

// --- ArmController -----------------------------------------------------------------------------------

void ArmController::Begin(ExcavatorStop& at, Excavator& vehicle) {
  stop = &at;
  excavator = &vehicle;
  Car = vehicle.Model;
  finger_ = kNoPointer;
  Active = true;
  if (vehicles::CarControlManager* m = vehicle.CarControll.Get()) m->DisableAutopilot();
  gameObject().SetActive(true);
}

void ArmController::End() {
  // The hold is dropped without calling LetGo, so closing the task doesn't count as a release by
  // the child.
  finger_ = kNoPointer;
  Active = false;
  if (vehicles::CarModel* car = Car.Get()) car->Move(0.0f);
  if (Excavator* x = excavator.Get()) {
    Ref<Excavator> self = x;
    float from = x->ArmAngle();
    Tween::Value(from, 0.0f, 0.4f, [self](float a) {
      if (Excavator* v = self.Get()) v->SetArmAngle(a);
    });
  }
  stop = nullptr;
  gameObject().SetActive(false);
}

Vector2 ArmController::World(Vector2 screen) const {
  Camera* cam = Camera::main();
  return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).xy() : Vector2{};
}

bool ArmController::OnPointerDown(PointerEventData& e) {
  ExcavatorStop* s = stop.Get();
  Excavator* x = excavator.Get();
  // While one finger holds the bucket, further presses are swallowed without effect.
  if (!Active || !s || !x || finger_ != kNoPointer) return true;
  s->Touched();
  Vector2 at = World(e.position);
  if (!x->Under(at)) {
    x->NodArm();  // the excavator is worked by its bucket: the arm nods to say so
    s->ShowHintAgain();
    return true;
  }
  finger_ = e.pointerId;
  // The bucket is taken where it is: the finger moves it from there.
  target_ = x->Tip();
  // Keeping the offset stops the bucket jumping to the finger. Pressed at {5, 2} with the tip at
  // {4, 3}, it is {1, -1}; a drag to {6, 2} then aims the tip at {5, 3}.
  grabOffset_ = at - target_;
  Play(shell::SoundType::ObjectTake);
  Report::Event("bucket_taken", {});
  return true;
}

bool ArmController::OnBeginDrag(PointerEventData& e) { return e.pointerId == finger_; }

bool ArmController::OnDrag(PointerEventData& e) {
  if (e.pointerId != finger_) return false;
  target_ = World(e.position) - grabOffset_;
  return true;
}

bool ArmController::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != finger_) return true;
  // Cleared before LetGo, so Holding() is already false while the stop handles the release.
  finger_ = kNoPointer;
  if (ExcavatorStop* s = stop.Get()) {
    if (Excavator* x = excavator.Get()) s->LetGo(*x);
  }
  return true;
}

void ArmController::FixedUpdate() {
  vehicles::CarModel* car = Car.Get();
  Excavator* x = excavator.Get();
  ExcavatorStop* s = stop.Get();
  if (!Active || !car || !x || !s) return;
  float power = 0.0f;
  if (Holding()) {
    // The arm turns towards the finger (a quarter turn a second at most) …
    float want = ArmAngleTowards(target_ - x->Pivot(), x->tipLocal, x->minArmAngle, x->maxArmAngle);
    float step = 90.0f * StepLength();
    x->SetArmAngle(x->ArmAngle() + std::clamp(want - x->ArmAngle(), -step, step));
    // … and the excavator rolls to bring the bucket under it.
    float body = x->transform().position().x;
    // Measured after the arm has turned. The limits apply to the body, not the tip: with the tip 3
    // ahead and the target at x 10, the body heads for 7, held within MinX and MaxX.
    float tipAhead = x->Tip().x - body;
    power = DriveTowards(body, target_.x - tipAhead, s->MinX(), s->MaxX(), maxPower);
  }
  car->InitialDirection = 0.0f;                   // the pedal's last direction does not brake this drive
  car->AutoBalance(car->AutopilotOrientation());  // kept upright, as the autopilot keeps it
  if (power != 0.0f) {
    car->Move(power);
  } else {
    car->Move(0.0f);
    car->Brake();
  }
  // Runs on every step of an open task, held or not, and after the arm has moved, so the stop sees
  // its new angle.
  s->Work(*x);
}

}  // namespace missions::excavator
