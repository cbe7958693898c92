/*
 * Moves a car along the road by working out its pose anew each physics step. FixedUpdate turns
 * currentSpeed_ into a step along x, has ScanRoad find the road at the new x, then adds offset and
 * currentLineOffset_ to get the height. Two routines feed it through shared fields: the hop writes
 * currentLineOffset_, the brake writes currentSpeed_. Starting either one first stops its running
 * predecessor, since two writers would fight over the same field. Automatic acceleration pauses
 * while a brake runs.
 */
#include "vehicles/auto_car_model.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/drawable.h"
#include "vehicles/car_audio.h"

using namespace platform;

namespace vehicles {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kScanAbove = 20.0f;
constexpr float kScanLength = 40.0f;
}  // namespace

// --- lanes ---------------------------------------------------------------------------------------

void AutoCarModel::LineUp() {
  if (!LaneChangeAllowed()) return;
  if (roadLine_ < reserveLines) {
    StartHop(roadLine_ + 1);
  } else {
    // With reserveLines at 1, a car on lane 1 comes here and hops back to lane 0.
    roadLine_ = reserveLines;
    StartHop(roadLine_ - 1);
  }
}

void AutoCarModel::LineDown() {
  if (!LaneChangeAllowed()) return;
  if (roadLine_ >= 1) {
    StartHop(std::min(roadLine_, reserveLines) - 1);
  } else {
    roadLine_ = 0;
    StartHop(1);
  }
}

void AutoCarModel::OnFirstLine() {
  if (roadLine_ != 0) StartHop(0);
}

void AutoCarModel::OnSecondLine() {
  if (roadLine_ != 1 && reserveLines >= 1) StartHop(1);
}

void AutoCarModel::PlaceOnLine(int k) {
  // The inner max keeps the upper bound from falling below 0; std::clamp is undefined when its
  // bounds are crossed.
  k = std::clamp(k, 0, std::max(reserveLines, 0));
  // A hop left running would overwrite the offset set below on its next step.
  if (hopRunning_) StopRoutine(hop_);
  hopRunning_ = false;
  ShiftOrders(k - roadLine_);
  roadLine_ = k;
  currentLineOffset_ = linesOffset * static_cast<float>(k);
}

void AutoCarModel::ShiftOrders(int lanes) {
  // Orders move by a difference, so the drawables keep their order among themselves: with a step
  // of -10, lane 0 to 1 subtracts 10 and the way back adds it again.
  if (laneOrderStep == 0 || lanes == 0) return;
  for (Drawable* d : gameObject().GetComponentsInChildren<Drawable>(true)) d->sortingOrder += laneOrderStep * lanes;
}

void AutoCarModel::StartHop(int to) {
  int from = roadLine_;
  ShiftOrders(to - from);
  if (hopRunning_) StopRoutine(hop_);
  // The lane changes when the hop begins, not when it lands, so RoadLine() gives the target while
  // the car is still in the air.
  roadLine_ = to;
  hopRunning_ = true;
  Audio().PlaySound(shell::SoundType::CarJump, false);
  hop_ = StartRoutine(HopRoutine(currentLineOffset_, to));
  if (onLaneChanged) onLaneChanged(from, to);
}

Routine AutoCarModel::HopRoutine(float from, int to) {
  const float T = std::max(transitionTime, 0.02f);
  const float end = linesOffset * static_cast<float>(to);
  // Solves end = from + v·T - g·T²/2 for the take-off speed. From 0 to 1.2 in 1 s with gravity 20,
  // v is 11.2: the offset is 3.1 at half time and 1.2 at the end.
  const float v = (end - from) / T + T * gravity * 0.5f;
  float t = 0.0f;
  while (t < T) {
    t += StepLength();
    // The last step may run past T; without the cap the car would dip below its lane.
    float tt = std::min(t, T);
    currentLineOffset_ = from + v * tt - 0.5f * gravity * tt * tt;
    co_await Wait::FixedStep();
  }
  currentLineOffset_ = end;
  hopRunning_ = false;
}

// --- speed ---------------------------------------------------------------------------------------

void AutoCarModel::SlowDown(float value) {
  if (currentSpeed_ <= minSpeed) return;
  currentSpeed_ -= value;
}

void AutoCarModel::Accelerate() {
  float step = acceleration * StepLength();
  // Works from both sides: after SetSpeed lowers maxSpeed, a faster car eases down by the same
  // step instead of dropping at once.
  if (currentSpeed_ < maxSpeed) currentSpeed_ = std::min(currentSpeed_ + step, maxSpeed);
  else currentSpeed_ = std::max(currentSpeed_ - step, maxSpeed);
}

void AutoCarModel::Stop(float stopPointX, std::function<void()> callback) {
  // A newer Stop replaces the braking under way, and the earlier callback is not called.
  if (stopRunning_) StopRoutine(stop_);
  stopRunning_ = false;
  float distance = stopPointX - transform().position().x;
  if (distance <= 0.01f || currentSpeed_ <= 0.01f) {
    // At or past the point: stand here (braking towards a point behind would speed the car up).
    currentSpeed_ = 0.0f;
    if (callback) callback();
    return;
  }
  // Constant braking from v to 0 over distance d takes v²/(2d): speed 20 with 10 to go gives 20
  // per second, so about one second.
  float brake = currentSpeed_ * currentSpeed_ / (2.0f * distance);
  stopRunning_ = true;
  stop_ = StartRoutine(BrakeRoutine(brake, std::move(callback)));
}

Routine AutoCarModel::BrakeRoutine(float brake, std::function<void()> callback) {
  while (currentSpeed_ > 0.01f) {
    currentSpeed_ = std::max(0.0f, currentSpeed_ - brake * StepLength());
    co_await Wait::FixedStep();
  }
  currentSpeed_ = 0.0f;
  // Lowered before the callback, so that a Stop made from inside it keeps its own flag.
  stopRunning_ = false;
  if (callback) callback();
}

// --- the physics step ----------------------------------------------------------------------------

void AutoCarModel::ScanRoad(float x) {
  Vector3 p = transform().position();
  // The ray starts 20 above the car and is 40 long, so it finds road up to 20 above or below the
  // car's origin.
  RaycastHit2D hit = Physics2D::Raycast({x, p.y + kScanAbove}, Vector2::down(), kScanLength, roadLayer);
  if (!hit) return;  // no road here: keep the last way point (and height) rather than the origin
  hasWaypoint_ = true;
  waypoint_ = hit.point;
  Vector2 n = hit.normal.Normalized();
  // A nearly vertical face would tip the car on its end, so the last usable normal stays.
  if (n.y > 0.1f) waypointNormal_ = n;
}

void AutoCarModel::FixedUpdate() {
  const float dt = StepLength();
  if (AutoAcceleration && !stopRunning_) Accelerate();
  MeasureHeight();
  Vector3 pos = transform().position();
  // Along the road: the step's length measured on the slope of the last way point.
  float dx = currentSpeed_ * dt * std::max(waypointNormal_.y, 0.2f);
  // Scans where the car will be after this step, so height and tilt match the new x. The step's
  // length above still used the previous normal.
  ScanRoad(pos.x + dx);
  Vector2 next{pos.x + dx, pos.y};
  if (hasWaypoint_) next.y = waypoint_.y + offset + currentLineOffset_;
  // Angle of the normal from straight up: a normal of (-0.5, 0.87), a road rising to the right,
  // gives about 30 degrees.
  float angle = std::atan2(-waypointNormal_.x, waypointNormal_.y) * kRadToDeg;
  Rigidbody2D* rb = body.Get();
  float current = rb ? rb->rotation() : transform().rotation();
  // Covers a share of the remaining turn each step: towards 30 degrees at 0.2, the car goes from 0
  // to 6, then to 10.8.
  float turned = current + Mathf::DeltaAngle(current, angle) * orientationShare;
  if (rb && rb->isKinematic()) {
    rb->MovePosition(next);
    rb->MoveRotation(turned);
  } else if (rb) {
    // A body that is not kinematic gets the velocities that would cover the gap in one step.
    rb->SetVelocity((next - pos.xy()) / dt);
    rb->SetAngularVelocity((turned - current) / dt);
  } else {
    transform().SetPosition({next.x, next.y, pos.z});
    transform().SetRotation(turned);
  }
  // Rolling without slip: speed 30 on radius 3 is 10 radians a second, about 11.5 degrees in a
  // 0.02 s step, negative for clockwise.
  float spin = -currentSpeed_ * kRadToDeg / std::max(wheelRadius, 0.01f) * dt;
  for (auto& w : wheels) {
    if (GameObject* g = w.Get()) g->transform().Rotate(spin);
  }
  UpdateSound();
}

void AutoCarModel::UpdateSound() {
  if (!soundSettings) return;
  ICarAudio& a = Audio();
  shell::SoundType engine = soundSettings->EngineSound();
  float lo = soundSettings->MinEnginePitch(), hi = soundSettings->MaxEnginePitch();
  if (currentSpeed_ > 0.0f) {
    if (!a.SoundIsPlaying(engine)) a.PlaySound(engine, true);
  } else if (lo + 0.1f > currentPitch && a.SoundIsPlaying(engine)) {
    a.StopSound(engine);
  }
  // Uses the body's measured speed, not currentSpeed_, and the pitch set here decides in the next
  // step whether a standing car's engine loop may stop.
  currentPitch = lo + (hi - lo) * Mathf::Clamp01(maxSpeed > 0.0f ? Speed() / maxSpeed : 0.0f);
  a.SetSoundPitch(engine, currentPitch);
}

void AutoCarModel::OnDisable() {
  // Routines end with the object: land the hop and the braking where they were heading.
  if (hopRunning_) currentLineOffset_ = linesOffset * static_cast<float>(roadLine_);
  hopRunning_ = false;
  stopRunning_ = false;
}

}  // namespace vehicles
