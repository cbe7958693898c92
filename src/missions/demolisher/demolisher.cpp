/*
 * Simulates a ball on a chain as a damped pendulum hung from a moving arm tip, and turns a
 * finger's position into chain angles. In each physics step the vehicle works out how the tip
 * accelerates sideways, advances the swing unless the ball is held, and turns the rig to match.
 * The controller works between Begin and End: a press near the ball sets the vehicle's held flag,
 * drags only store a target, and the controller's own physics step eases the ball towards it. That
 * same step drives the vehicle up to the house and then hands the ball to the stop's hit test.
 */
#include "missions/demolisher/demolisher.h"

#include <algorithm>
#include <cmath>

#include "missions/demolisher/demolisher_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "shell/audio_controller.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace missions::demolisher {

namespace {
constexpr float kDegrees = 57.2957795f;
void Play(shell::SoundType s) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(s);
}
}  // namespace

// The rate is updated before the angle, and the angle uses the new rate, which keeps the swing
// from gaining energy step by step. With angle 0.5, length 1.6 and gravity 9.81 and a steady
// pivot, the acceleration is about -2.94, so a step of 0.02 s changes the rate by about -0.059.
void SwingStep(float& angle, float& rate, float dt, float length, float gravity, float damping, float pivotAccelX) {
  if (length <= 0.0f || dt <= 0.0f) return;
  float accel = -(gravity / length) * std::sin(angle) - (pivotAccelX / length) * std::cos(angle);
  rate += accel * dt;
  // The factor stops at zero, so heavy damping or a long step can halt the ball but not reverse
  // it. Damping 4 at 0.02 s keeps 92% of the rate.
  rate *= std::max(0.0f, 1.0f - damping * dt);
  angle += rate * dt;
  // The chain never swings over the top.
  constexpr float kMax = 2.6f;
  if (angle > kMax || angle < -kMax) {
    angle = std::clamp(angle, -kMax, kMax);
    rate = 0.0f;
  }
}

float ChainAngleTowards(Vector2 at, float minAngle, float maxAngle) {
  // With at.y zero, -at.y is a negative zero, and atan2 would answer pi, clamped to maxAngle. A
  // point right at the chain's top counts as hanging straight down instead.
  if (at.x == 0.0f && at.y == 0.0f) return std::clamp(0.0f, minAngle, maxAngle);
  // The swapped arguments put zero straight down and positive towards +x: a point at (-1, -1)
  // gives atan2(-1, 1), about -0.785.
  return std::clamp(std::atan2(at.x, -at.y), minAngle, maxAngle);
}

// --- Demolisher --------------------------------------------------------------------------------------

void Demolisher::Initialize() {
  vehicles::Vehicle::Initialize();
  // An arm that is already set is kept; otherwise only direct children of the vehicle are
  // searched.
  if (!arm) {
    for (Transform* child : transform().children()) {
      if (child->gameObject().name == "arm") arm = &child->gameObject();
    }
  }
  if (!arm || !ballRig) Log::Error("Demolisher: the vehicle lacks its arm or its ball; it cannot swing");
  SetArmAngle(0.0f);
}

void Demolisher::SetArmAngle(float degrees) {
  armAngle_ = degrees;
  if (GameObject* a = arm.Get()) a->transform().SetLocalRotation(degrees);
  PlaceBall();
}

Vector2 Demolisher::ChainTop() const {
  if (GameObject* a = arm.Get()) return a->transform().TransformPoint(tipLocal);
  return transform().TransformPoint(Vector2{2.8f, 2.1f});
}

Vector2 Demolisher::Ball() const {
  Vector2 top = ChainTop();
  return {top.x + chainLength * std::sin(angle_), top.y - chainLength * std::cos(angle_)};
}

float Demolisher::BallSpeed() const { return std::fabs(rate_) * chainLength; }

// The rate is cleared too, so a ball that is let go starts from rest and gravity alone sets its
// speed.
void Demolisher::HoldAt(float angle) {
  angle_ = angle;
  rate_ = 0.0f;
  PlaceBall();
}

void Demolisher::Bounce(float keep) { rate_ = -rate_ * keep; }

void Demolisher::PlaceBall() {
  GameObject* rig = ballRig.Get();
  if (!rig) return;
  // The rig hangs at the arm's tip; its turn is the chain's in the world, less the body's and arm's.
  float worldTurn = angle_ * kDegrees;
  // A chain at 0.5 rad is about 28.6 degrees in the world; under a parent turned by 20 degrees the
  // rig's local turn is 8.6.
  float parentTurn = rig->transform().parent() ? rig->transform().parent()->rotation() : 0.0f;
  rig->transform().SetLocalRotation(worldTurn - parentTurn);
}

void Demolisher::FixedUpdate() {
  float dt = world().time().fixedDeltaTime > 0.0f ? world().time().fixedDeltaTime : 0.02f;
  Vector2 top = ChainTop();
  // The first step has no earlier tip position, so it counts as standing still; otherwise the
  // distance from the origin would read as a huge speed.
  float vx = started_ ? (top.x - lastTop_.x) / dt : 0.0f;
  float ax = started_ ? std::clamp((vx - lastTopVx_) / dt, -40.0f, 40.0f) : 0.0f;
  // The tip is tracked while the ball is held as well, so letting go does not kick it with a stale
  // difference.
  lastTop_ = top;
  lastTopVx_ = vx;
  started_ = true;
  if (!held) SwingStep(angle_, rate_, dt, chainLength, gravity, damping, ax);
  PlaceBall();
}

// --- BallController -----------------------------------------------------------------------------------

void BallController::Begin(DemolisherStop& at, Demolisher& vehicle) {
  stop = &at;
  demolisher = &vehicle;
  Car = vehicle.Model;
  finger_ = kNoPointer;
  Active = true;
  if (vehicles::CarControlManager* m = vehicle.CarControll.Get()) m->DisableAutopilot();
  gameObject().SetActive(true);
}

void BallController::End() {
  finger_ = kNoPointer;
  Active = false;
  // With finger_ cleared, a later release no longer matches, so held must be dropped here or the
  // ball would stay frozen.
  if (Demolisher* d = demolisher.Get()) d->held = false;
  if (vehicles::CarModel* car = Car.Get()) car->Move(0.0f);
  stop = nullptr;
  gameObject().SetActive(false);
}

Vector2 BallController::World(Vector2 screen) const {
  Camera* cam = Camera::main();
  return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).xy() : Vector2{};
}

bool BallController::OnPointerDown(PointerEventData& e) {
  DemolisherStop* s = stop.Get();
  Demolisher* d = demolisher.Get();
  if (!Active || !s || !d || finger_ != kNoPointer) return true;
  Vector2 at = World(e.position);
  // Until the task opens even a press right on the ball is only a nudge. The distance is measured
  // in world units.
  if (!s->TaskOpen() || Vector2::Distance(at, d->Ball()) > grabRadius) {
    // Beside the ball, or still rolling up to the house: the ball gets a nudge.
    if (s->TaskOpen()) s->Touched();
    d->Push(at.x < d->Ball().x ? 1.2f : -1.2f);  // a nudge away from the finger
    Play(shell::SoundType::BallCarMove);
    Report::Event("ball_nudged", {});
    // This comes after Touched: the hand hides now, and the call arms it to return after the
    // stop's hintDelay.
    s->ShowHintAgain();
    return true;
  }
  s->Touched();
  finger_ = e.pointerId;
  target_ = at;
  d->held = true;
  Play(shell::SoundType::BallLeft);
  Report::Event("ball_taken", {});
  return true;
}

bool BallController::OnBeginDrag(PointerEventData& e) { return e.pointerId == finger_; }

bool BallController::OnDrag(PointerEventData& e) {
  if (e.pointerId != finger_) return false;
  target_ = World(e.position);
  return true;
}

bool BallController::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != finger_) return true;
  finger_ = kNoPointer;
  if (Demolisher* d = demolisher.Get()) {
    d->held = false;
    Play(shell::SoundType::BallRight);
    Report::Event("ball_let_go", {{"angle", static_cast<int>(std::lround(d->Angle() * 57.2957795f))}});
  }
  return true;
}

void BallController::FixedUpdate() {
  vehicles::CarModel* car = Car.Get();
  Demolisher* d = demolisher.Get();
  DemolisherStop* s = stop.Get();
  if (!Active || !car || !d || !s) return;
  car->InitialDirection = 0.0f;
  car->AutoBalance(car->AutopilotOrientation());
  // Drive is asked for only before the task opens; after that the power is zero and the vehicle
  // stays braked.
  float power = s->TaskOpen() ? 0.0f : s->RollUpPower(*d);
  if (power != 0.0f) {
    car->Move(power);
  } else {
    car->Move(0.0f);
    car->Brake();
  }
  if (Holding()) {
    // The ball follows the finger round its chain, a little behind it.
    float want = ChainAngleTowards(target_ - d->ChainTop(), -1.5f, 0.3f);
    // Each step closes 35% of the gap: from 0 towards -1.2 the ball goes to -0.42, then to about
    // -0.69.
    d->HoldAt(d->Angle() + (want - d->Angle()) * 0.35f);
  }
  s->Work(*d);
}

}  // namespace missions::demolisher
