/*
 * Simulates a car driven by torque on its wheels, a tracked variant pushed along by a ring of
 * jointed segments, and a wheel that raises dust when its rim outruns its travel. Move takes the
 * input: it records power and sets wheel locks, drag and torque. FixedUpdate measures first and
 * applies the aids afterwards, because they read carHeight_ and Grounded. The engine sound follows
 * the recorded power and the body's speed. Setup leaves the wheels frozen, so they turn only after
 * a Move with input releases them.
 */
#include "vehicles/car_model.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "vehicles/car_audio.h"

using namespace platform;

namespace vehicles {

// --- BaseCarModel -------------------------------------------------------------------------------

ICarAudio& BaseCarModel::Audio() const { return audio ? *audio : CarAudio::Get(); }

float BaseCarModel::StepLength() const {
  float dt = world().time().fixedDeltaTime;
  // The fallback keeps the result above zero, which callers that divide by it rely on.
  return dt > 0.0f ? dt : 0.02f;
}

float BaseCarModel::Speed() const {
  Rigidbody2D* rb = body.Get();
  return rb ? std::fabs(rb->velocity().x) : 0.0f;
}

void BaseCarModel::MeasureHeight() {
  Vector2 origin = transform().position().xy();
  RaycastHit2D hit = Physics2D::Raycast(origin, Vector2::down(), 100.0f, heightMeasureLayer);
  // A miss keeps the last car and road heights, while groundHeight_, cast with a wider mask, falls
  // back to 0.
  if (hit) {
    carHeight_ = origin.y - hit.point.y;
    roadHeight_ = hit.point.y;
  }
  RaycastHit2D ground = Physics2D::Raycast(origin, Vector2::down(), 100.0f, heightMeasureLayer | kSecondGroundMask);
  groundHeight_ = ground ? ground.point.y : 0.0f;
}

void BaseCarModel::MeasureAcceleration() {
  Rigidbody2D* rb = body.Get();
  if (!rb) return;
  Vector2 v = rb->velocity();
  Vector2 raw = (v - previousVelocity) / StepLength();
  // Takes a fifth of the difference each step to calm the jitter of a raw velocity change: a jump
  // from 0 to 10 reads 2, then 3.6.
  acceleration_ = acceleration_ + (raw - acceleration_) * 0.2f;
  previousVelocity = v;
}

float BaseCarModel::GetGroundHeightAtPosition(Vector3 point) const {
  // Starts 50 above the point and reaches 50 below it, so ground higher than the point is found
  // too. A miss returns 0, which looks the same as ground at height 0.
  RaycastHit2D hit = Physics2D::Raycast(point.xy() + Vector2{0.0f, 50.0f}, Vector2::down(), 100.0f,
                                        heightMeasureLayer | kSecondGroundMask);
  return hit ? hit.point.y : 0.0f;
}

// --- CarModel: set-up ---------------------------------------------------------------------------

void CarModel::Awake() { Setup(); }

void CarModel::Setup() {
  jumpTimer = shell::Timer();
  jumpTimer.EndTime = jumpCooldown;
  // A body assigned beforehand is kept; the lookup only fills a gap.
  if (!body) body = GetComponent<Rigidbody2D>();
  bodyTransform = body ? &body->transform() : &transform();
  while (wheelInfluence.size() < activeWheels.size()) wheelInfluence.push_back(1.0f);
  Brake();
}

void CarModel::OnDisable() {
  // UpdateSound normally ends this loop, so a car disabled in mid-lift has to end it here.
  if (levitationSound_) {
    Audio().StopSound(shell::SoundType::CarEngineIdle);
    levitationSound_ = false;
  }
}

// --- CarModel: the physics step -----------------------------------------------------------------

void CarModel::FixedUpdate() {
  MeasureHeight();
  MeasureAcceleration();
  GroundCheck();
  UpdateSound();
  jumpTimer.RunTimer(StepLength());
  if (!Grounded && confineRotation) ConfineRotationAngles();
  // The magnet works near the road only and yields to levitation, which it would pull against.
  if (carHeight_ < wheelMagnetHeight && wheelMagnet && !Levitate) MagnetWheels();
  if (autoBalance) AutoBalance(orientationSpeed);
  ConfineHeight();
  if (!Grounded) ConfineYSpeed();
}

void CarModel::GroundCheck() {
  ContactFilter2D filter;
  filter.SetLayerMask(groundTriggerMask);
  for (auto& ref : groundTriggers) {
    Collider2D* trigger = ref.Get();
    if (!trigger) continue;
    Collider2D* one[1];
    // One contact is enough, hence the buffer of one. The first touching trigger settles the
    // answer; Grounded turns false only when a live trigger has been checked and none before or
    // after it touches.
    if (trigger->GetContacts(filter, one, 1) > 0) {
      Grounded = true;
      return;
    }
    Grounded = false;
  }
}

// --- CarModel: the drive ------------------------------------------------------------------------

shell::SoundType CarModel::FiringSound() const {
  return soundSettings ? soundSettings->firingSound : shell::SoundType::CarFired;
}

bool CarModel::BrakesByDirection(float drivePower) const {
  // True when the input opposes InitialDirection: power 1 with direction -1 brakes. With a
  // direction of 0 nothing counts as braking.
  return (drivePower > 0.0f && InitialDirection < 0.0f) || (drivePower < 0.0f && InitialDirection > 0.0f);
}

bool CarModel::BelowSpeedLimit(float drivePower) const {
  Rigidbody2D* rb = body.Get();
  float vx = rb ? rb->velocity().x : 0.0f;
  // The limit applies only in the direction of the input, so a car at 45 with a limit of 40 can
  // still be driven backwards. Zero power gives false, which ends Move before any torque.
  return (vx < maxSpeed && drivePower > 0.0f) || (vx > -maxSpeed && drivePower < 0.0f);
}

void CarModel::PullAwayCloud(float drivePower) {
  ParticleSystem* cloud = cloudParticles.Get();
  if (!cloud) return;
  // Without a positive maxSpeed the ratio counts as 1, which keeps the cloud off.
  float ratio = maxSpeed > 0.0f ? Speed() / maxSpeed : 1.0f;
  if (ratio < 0.5f && drivePower != 0.0f) {
    if (!cloud->isEmitting()) cloud->Play();
  } else {
    cloud->Stop();
  }
}

void CarModel::Move(float inputPower) {
  power = inputPower;
  if (activeWheels.empty()) return;

  if (BrakesByDirection(inputPower)) {
    Brake();
    // The flag gives one screech per braking. If braking starts in the air, the sound waits until
    // a Move finds the car grounded.
    if (!breakCommitted && Grounded) {
      Audio().PlaySound(shell::SoundType::CarStop, false);
      breakCommitted = true;
    }
    return;
  }
  breakCommitted = false;

  // The firing sound plays once as the input passes firingLimit and is armed again when it falls
  // back.
  if (std::fabs(inputPower) > firingLimit) {
    if (!carFired) {
      Audio().PlaySound(FiringSound(), false);
      carFired = true;
    }
  } else {
    carFired = false;
  }

  // Well off the ground the wheels get the free drag. Only the last branch unfreezes wheels that
  // Brake locked, so coasting or flying does not release them.
  if (!Grounded && carHeight_ > 2.0f * minLevitationHeight) {
    SetWheelDrag(FreeDrag);
  } else if (inputPower == 0.0f) {
    SetWheelDrag(wheelsRestDrag);
  } else {
    ResumeMovement();
    SetWheelDrag(wheelsMoveDrag);
  }

  PullAwayCloud(power);

  if (!BelowSpeedLimit(power)) return;

  // Negative because rolling towards +x is a clockwise turn. The power is split evenly:
  // enginePower 100 at full input on two wheels gives -50 each, before wheelInfluence.
  float share = -(enginePower * power) / static_cast<float>(activeWheels.size());
  for (size_t i = 0; i < activeWheels.size(); ++i) {
    Rigidbody2D* w = activeWheels[i].Get();
    if (!w) continue;
    float influence = i < wheelInfluence.size() ? wheelInfluence[i] : 1.0f;
    w->AddTorque(share * influence, ForceMode2D::Impulse);
  }
}

void CarModel::Brake() {
  for (auto& ref : activeWheels) {
    // Braking locks the wheels' rotation outright; the car then slows through the friction of
    // wheels that no longer roll.
    if (Rigidbody2D* w = ref.Get()) w->SetFreezeRotation(true);
  }
  if (ParticleSystem* cloud = cloudParticles.Get()) cloud->Stop();
}

void CarModel::ResumeMovement() {
  for (auto& ref : activeWheels) {
    if (Rigidbody2D* w = ref.Get()) w->SetFreezeRotation(false);
  }
}

void CarModel::SetWheelDrag(float drag) {
  for (auto& ref : activeWheels) {
    if (Rigidbody2D* w = ref.Get()) w->SetAngularDrag(drag);
  }
}

void CarModel::Jump() {
  if (!Grounded || !jumpTimer.TimerIsEnded) return;
  Rigidbody2D* rb = body.Get();
  if (!rb) return;
  Vector2 v = rb->velocity();
  // Added to the present vertical speed, so a car already rising leaves the ground faster; the
  // horizontal speed is kept.
  rb->SetVelocity({v.x, v.y + jumpPower});
  jumpTimer.ResetTimer(jumpCooldown);
}

// --- CarModel: the aids -------------------------------------------------------------------------

float CarModel::Tilt() const {
  Rigidbody2D* rb = body.Get();
  float r = rb ? rb->rotation() : transform().rotation();
  // The sign is flipped so that a positive tilt is a clockwise lean and a torque of the same sign
  // rights the car: a rotation of 20 gives -20.
  return -Mathf::NormalizeAngle(r);
}

void CarModel::AutoBalance(float strength) {
  Rigidbody2D* rb = body.Get();
  if (!rb) return;
  float a = Tilt();
  // a·|a| squares the lean but keeps its sign, so the correction is gentle near level and strong
  // far from it: 10 degrees gives 100 times strength, 20 gives 400.
  rb->AddTorque(a * std::fabs(a) * strength, ForceMode2D::Force);
}

void CarModel::ConfineRotationAngles() {
  Rigidbody2D* rb = body.Get();
  if (!rb) return;
  float a = Tilt();
  // Beyond the limit the spin is replaced, not added to: a lean of 30 sets 90 degrees a second
  // back towards level. The next line does the same for the other side with its own limit.
  if (a >= lowerAngle) rb->SetAngularVelocity(a * std::fabs(a) / 10.0f);
  if (a <= -uperAngle) rb->SetAngularVelocity(a * std::fabs(a) / 10.0f);
}

void CarModel::ConfineHeight() {
  Rigidbody2D* rb = body.Get();
  if (!rb) return;
  float d = carHeight_ - maxHeight;
  if (d <= 0.0f) return;
  float dt = StepLength();
  Vector2 v = rb->velocity();
  // Acts as a soft ceiling: the further above maxHeight, the faster the vertical speed is drawn
  // towards -springSpeedLimit. At 2 above, springPower 50 and a 0.02 s step, it changes by 2 per
  // step before damping.
  float vy = Mathf::MoveTowards(v.y, -springSpeedLimit, d * springPower * dt);
  vy *= 1.0f - springDamping * dt;
  rb->SetVelocity({v.x, vy});
}

void CarModel::ConfineYSpeed() {
  Rigidbody2D* rb = body.Get();
  if (!rb) return;
  Vector2 v = rb->velocity();
  rb->SetVelocity({v.x, Mathf::Clamp(v.y, -speedLimitY, speedLimitY)});
}

void CarModel::MagnetWheels() {
  Vector2 down = -(bodyTransform ? bodyTransform->up() : Vector2::up());
  for (auto& ref : activeWheels) {
    // An impulse on each call, not scaled by the step's length; the overload below takes a rate
    // per second instead.
    if (Rigidbody2D* w = ref.Get()) w->AddForce(down * wheelMagnetPower, ForceMode2D::Impulse);
  }
}

void CarModel::MagnetWheels(float magnetPowerPerSecond) {
  Vector2 up = bodyTransform ? bodyTransform->up() : Vector2::up();
  float dt = StepLength();
  for (auto& ref : activeWheels) {
    // Changes the velocity directly, so the pull does not depend on the wheel's mass.
    if (Rigidbody2D* w = ref.Get()) w->SetVelocity(w->velocity() - up * magnetPowerPerSecond * dt);
  }
}

void CarModel::LevitateTowards(Vector2 point) {
  Rigidbody2D* rb = body.Get();
  if (!rb) return;
  SetWheelDrag(0.1f);
  Vector3 carPos = transform().position();
  float side = Mathf::Sign(point.x - carPos.x);
  // Samples the ground 12 units ahead on the side of the target, and the next line takes the
  // higher of that and the ground below, so the car starts to climb before it reaches a rise.
  float g = GetGroundHeightAtPosition(carPos + Vector3{12.0f * side, 0.0f, 0.0f});
  g = std::max(g, groundHeight_);
  point.y = Mathf::Clamp(point.y, g + minLevitationHeight, g + 2.0f * maxHeight);

  // Full speed from 10 units away and proportionally less when closer: at 5 units the car aims for
  // half speed, so it settles on the point instead of overshooting it.
  Vector2 dir = (point - rb->position()) / 10.0f;
  if (dir.Magnitude() > 1.0f) dir = dir.Normalized();
  float dt = StepLength();
  Vector2 v = rb->velocity();
  float vx = Mathf::MoveTowards(v.x, dir.x * levitationSpeed.x, levitationSpeedup.x * dt);
  float vy;
  // From 5 below maxHeight upwards the spring's speed and power take over from the levitation
  // values. With maxHeight 20 that starts above 15.
  if (carHeight_ - maxHeight > -5.0f) {
    vy = Mathf::MoveTowards(v.y, dir.y * springSpeedLimit, springPower * dt);
  } else {
    vy = Mathf::MoveTowards(v.y, dir.y * levitationSpeed.y, levitationSpeedup.y * dt);
  }
  rb->SetVelocity({vx, vy});
}

void CarModel::MagnetTowards(Vector2 point) {
  Rigidbody2D* rb = body.Get();
  if (!rb) return;
  // Held within the height band over the road that MeasureHeight last found, so a target high in
  // the air cannot lift the car past maxHeight above it.
  point.y = Mathf::Clamp(point.y, roadHeight_ + minLevitationHeight, roadHeight_ + maxHeight);
  Vector2 dir = (point - rb->position()) / 10.0f;
  if (dir.Magnitude() > 1.0f) dir = dir.Normalized();
  float dt = world().time().deltaTime;
  // Uses the frame's length, with the physics step standing in when that is not positive.
  if (dt <= 0.0f) dt = StepLength();
  rb->SetVelocity(Vector2::MoveTowards(rb->velocity(), dir * magnetSpeed, magnetPower * dt));
}

void CarModel::RotateBody(float direction) {
  if (Rigidbody2D* rb = body.Get()) rb->AddTorque(orientationSpeed * direction, ForceMode2D::Impulse);
}

void CarModel::RotateBodyWithPower(float impulse) {
  if (Rigidbody2D* rb = body.Get()) rb->AddTorque(impulse, ForceMode2D::Impulse);
}

// --- CarModel: the engine sound -----------------------------------------------------------------

void CarModel::UpdateSound() {
  if (!soundSettings) return;
  const CarSoundSettings& s = *soundSettings;
  ICarAudio& sink = Audio();
  constexpr shell::SoundType idle = shell::SoundType::CarEngineIdle;
  if (Levitate) {
    if (!sink.SoundIsPlaying(idle)) {
      // Starts the loop at the lowest pitch, from which the lines below raise it a little each
      // step.
      currentPitch = s.minEnginePitch;
      sink.PlaySound(idle, true);
    }
    // Set even if the loop was already playing, so that the end of the lift always passes through
    // the clean-up below.
    levitationSound_ = true;
    currentPitch = Mathf::MoveTowards(currentPitch, s.maxEnginePitch, s.pitchBuildup * StepLength());
    sink.SetSoundPitch(idle, currentPitch);
    return;
  }
  if (levitationSound_) {
    // The lift is over: its idle loop goes with it, unless the idle loop is this car's engine
    // sound and the engine is running.
    levitationSound_ = false;
    if (!(s.engineSound == idle && power != 0.0f)) sink.StopSound(idle);
  }
  if (power != 0.0f) {
    if (!sink.SoundIsPlaying(s.engineSound)) sink.PlaySound(s.engineSound, true);
  } else if (s.minEnginePitch + 0.1f > currentPitch) {
    if (sink.SoundIsPlaying(s.engineSound)) sink.StopSound(s.engineSound);
  }
  Rigidbody2D* rb = body.Get();
  // Full velocity, not just the x part that Speed() gives, so falling raises the pitch too. With
  // pitches from 0.8 to 1.6, half of maxSpeed gives 1.2.
  float speed = rb ? rb->velocity().Magnitude() : 0.0f;
  float ratio = maxSpeed > 0.0f ? speed / maxSpeed : 0.0f;
  currentPitch = s.minEnginePitch + (s.maxEnginePitch - s.minEnginePitch) * ratio;
  sink.SetSoundPitch(s.engineSound, currentPitch);
}

// --- the tracked car ----------------------------------------------------------------------------

void TrackSegment::Initialize() {
  // Has to run on every segment before linking, because SetNextSegment reads the neighbour's Rb.
  Rb = GetComponent<Rigidbody2D>();
  if (!DistanceJoint) DistanceJoint = gameObject().AddComponent<DistanceJoint2D>();
}

void TrackSegment::SetNextSegment(TrackSegment* segment, float distance) {
  NextSegment = segment;
  DistanceJoint2D* j = DistanceJoint.Get();
  if (!j || !segment) return;
  j->SetAutoConfigureDistance(false);
  // The joint acts as a rope, not a rod: neighbours may come closer than distance but not drift
  // further apart.
  j->SetMaxDistanceOnly(true);
  j->SetDistance(distance);
  j->SetConnectedBody(segment->Rb.Get());
}

void TrackSegment::MoveToNextSegment(float drivePower) {
  TrackSegment* next = NextSegment.Get();
  Rigidbody2D* rb = Rb.Get();
  if (!next || !rb) return;
  Rigidbody2D* nextRb = next->Rb.Get();
  if (!nextRb) return;
  Vector2 here = rb->position();
  Vector2 there = nextRb->position();
  // Positive power pushes the segment away from its next one, so the ring's order decides which
  // way the belt runs.
  if (drivePower != 0.0f) rb->AddForce((here - there).Normalized() * drivePower, ForceMode2D::Impulse);
  float link = DistanceJoint ? DistanceJoint->distance() : 0.7f;
  Vector2 d = there - here;
  // A link stretched by more than a tenth is pulled back by placing the next segment at link
  // length: with 0.7, anything beyond 0.77.
  if (d.Magnitude() > 1.1f * link) nextRb->SetPosition(here + d.Normalized() * link);
}

void TrackSegment::FixedUpdate() {
  TrackSegment* next = NextSegment.Get();
  if (next) ChainRight = next->transform().position().xy() - transform().position().xy();
}

void TrackChain::Initialize() {
  Segments.clear();
  for (Transform* child : transform().children()) {
    if (auto* s = child->gameObject().GetComponent<TrackSegment>()) {
      s->Initialize();
      Segments.push_back(s);
    }
  }
  for (size_t i = 0; i < Segments.size(); ++i) {
    // The modulo closes the ring: three segments link 0 to 1, 1 to 2 and 2 to 0. An empty list
    // skips the loop, so there is no division by zero.
    Segments[i]->SetNextSegment(Segments[(i + 1) % Segments.size()].Get(), fixedDistance);
  }
}

void TrackedCar::Move(float inputPower) {
  TrackChain* chain = tracks.Get();
  // Without a ring of segments the road wheels inside the belt drive it (the shoes go round with
  // the machine's speed, see fake_tracks.h).
  if (!chain) {
    CarModel::Move(inputPower);
    return;
  }
  // Recorded first, so that the engine sound hears a tracked engine too.
  power = inputPower;
  if (activeWheels.empty() && !chain) return;
  // Opposed input freezes the wheels and pushes no segment.
  if (BrakesByDirection(inputPower)) {
    Brake();
    return;
  }
  if (inputPower != 0.0f) ResumeMovement();
  PullAwayCloud(inputPower);
  if (!BelowSpeedLimit(inputPower)) return;
  if (!chain) return;
  for (auto& ref : chain->Segments) {
    TrackSegment* s = ref.Get();
    if (!s) continue;
    s->MoveToNextSegment(inputPower != 0.0f ? enginePower * inputPower : 0.0f);
  }
}

// --- wheel dust ---------------------------------------------------------------------------------

void DriftableWheel::Awake() {
  rb = GetComponent<Rigidbody2D>();
  coll = GetComponent<Collider2D>();
  if (Collider2D* c = coll.Get()) {
    Bounds b = c->bounds();
    float h = b.size().y;
    // Half the collider's height replaces the configured radius; a collider without height leaves
    // it as it was.
    if (h > 0.0f) wheelRadius = h * 0.5f;
  }
  if (ParticleSystem* dust = dustParticles.Get()) {
    dust->gameObject().SetActive(true);
    dust->Stop();
  }
}

void DriftableWheel::OnCollisionStay2D(const Collision2D&) { ContactStep(); }

void DriftableWheel::ContactStep() {
  Rigidbody2D* w = rb.Get();
  if (!w) return;
  Vector2 v = w->velocity();
  // Rim speed minus travel speed, with clockwise spin counted as positive. At -573 degrees a
  // second and radius 1 the rim runs at about 10; moving right at 6 leaves a surplus of 4.
  float surplus = -w->angularVelocity() * wheelRadius / 57.29578f - v.Magnitude() * Mathf::Sign(v.x);
  speedDelta = surplus;
  // The clamp keeps the smoothed value between its old value and the new surplus, so it cannot
  // overshoot.
  smoothedDelta = smoothedDelta + (surplus - smoothedDelta) * Mathf::Clamp01(smooth);
  if (smoothedDelta > driftLimit) {
    if (ParticleSystem* dust = dustParticles.Get()) {
      if (!dust->isEmitting()) dust->Play();
    }
  }
}

}  // namespace vehicles
