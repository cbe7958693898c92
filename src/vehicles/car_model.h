// The car physics model: the component on a vehicle's body that turns a signed drive power into
// wheel torque, damping, sounds and dust, and keeps a small child's car playable (it rights the
// car, keeps it low, limits its vertical speed, lifts it towards the finger).
//
// Nobody but a controller calls Move: the child's controller or the autopilot calls it once per
// physics step. The model's own physics step measures the road below and applies the aids.
//
// Angles are degrees (counter-clockwise positive), angular velocities degrees per second; a wheel
// that rolls the car to the right turns with negative angular velocity.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/vector.h"
#include "shell/game_enums.h"
#include "shell/timer.h"
#include "vehicles/car_sound_settings.h"

namespace platform {
class Collider2D;
class DistanceJoint2D;
class ParticleSystem;
class Rigidbody2D;
class Transform;
}  // namespace platform

namespace vehicles {

class ICarAudio;

// Physics layers by number.
inline constexpr int kRoadLayer = 8;
inline constexpr int kCarLayer = 10;
inline constexpr int kNoHitLayer = 17;
inline constexpr int kSecondGroundLayer = 18;
inline constexpr uint32_t kSecondGroundMask = 1u << kSecondGroundLayer;  // 0x40000

class BaseCarModel : public platform::Component {
 public:
  float maxHeight = 20.0f;
  shell::CarType carType = shell::CarType::Taxi;
  uint32_t heightMeasureLayer = 1u << kRoadLayer;
  platform::Ref<platform::ParticleSystem> cloudParticles;
  platform::Ref<platform::Rigidbody2D> body;
  std::vector<platform::Ref<platform::Rigidbody2D>> activeWheels;
  platform::Vector2 previousVelocity;
  std::optional<CarSoundSettings> soundSettings;
  float currentPitch = 1.0f;
  // Where this car's sounds go; the game's audio when null.
  ICarAudio* audio = nullptr;
  ICarAudio& Audio() const;

  platform::Vector2 Acceleration() const { return acceleration_; }
  float CarHeight() const { return carHeight_; }
  // The y of the road point below the car, measured in the last physics step.
  float RoadHeight() const { return roadHeight_; }
  float GroundHeight() const { return groundHeight_; }
  float MaxHeight() const { return maxHeight; }
  // The absolute horizontal velocity of the chassis.
  float Speed() const;

  void MeasureHeight();
  virtual void MeasureAcceleration();
  // The y of the highest road or ground surface below point, or 0 when there is none.
  float GetGroundHeightAtPosition(platform::Vector3 point) const;

  // For tests and tools that place a car by hand.
  void SetMeasuredAcceleration(platform::Vector2 a) { acceleration_ = a; }
  void SetMeasuredHeights(float carHeight, float roadHeight, float groundHeight) {
    carHeight_ = carHeight;
    roadHeight_ = roadHeight;
    groundHeight_ = groundHeight;
  }

 protected:
  float StepLength() const;

  platform::Vector2 acceleration_;
  float carHeight_ = 0.0f;
  float roadHeight_ = 0.0f;
  float groundHeight_ = 0.0f;
};

class CarModel : public BaseCarModel {
 public:
  static constexpr float FreeDrag = 0.1f;
  static constexpr float firingLimit = 0.2f;

  platform::Transform* bodyTransform = nullptr;
  std::vector<float> wheelInfluence;
  std::vector<platform::Ref<platform::Collider2D>> groundTriggers;
  // What a ground trigger counts: everything but the cars themselves.
  uint32_t groundTriggerMask = ~(1u << kCarLayer);
  bool wheelMagnet = false;
  float wheelMagnetPower = 0.0f;
  float wheelMagnetHeight = 8.0f;
  float wheelsMoveDrag = 2.0f;
  float wheelsRestDrag = 50.0f;
  float jumpCooldown = 0.5f;
  float jumpPower = 15.0f;
  float enginePower = 20.0f;
  float maxSpeed = 40.0f;
  float speedLimitY = 50.0f;
  float minLevitationHeight = 3.0f;
  platform::Vector2 levitationSpeed{20.0f, 50.0f};
  platform::Vector2 levitationSpeedup{50.0f, 100.0f};
  float magnetPower = 100.0f;
  float magnetSpeed = 20.0f;
  float autopilotOrientation = 20.0f;
  float autopilotPower = 1.0f;
  float springPower = 20.0f;
  float springSpeedLimit = 20.0f;
  float springDamping = 0.001f;
  float orientationSpeed = 30.0f;
  bool autoBalance = true;
  bool confineRotation = true;
  float uperAngle = 45.0f;
  float lowerAngle = 55.0f;
  shell::Timer jumpTimer;
  float power = 0.0f;
  bool carFired = false;
  bool breakCommitted = false;

  bool Grounded = true;
  bool Levitate = false;
  float InitialDirection = 0.0f;

  shell::CarType CarType() const { return carType; }
  float AutopilotPower() const { return autopilotPower; }
  float AutopilotOrientation() const { return autopilotOrientation; }
  float MagnetSpeed() const { return magnetSpeed; }
  platform::Rigidbody2D* Body() const { return body.Get(); }
  const std::optional<CarSoundSettings>& SoundSettings() const { return soundSettings; }
  bool AutoBalanced() const { return autoBalance; }
  void SetAutoBalanced(bool on) { autoBalance = on; }
  bool ConfineRotation() const { return confineRotation; }
  void SetConfineRotation(bool on) { confineRotation = on; }
  bool WheelMagnet() const { return wheelMagnet; }
  void SetWheelMagnet(bool on) { wheelMagnet = on; }
  float MinLevitationHeight() const { return minLevitationHeight; }
  void SetMinLevitationHeight(float h) { minLevitationHeight = h; }

  // Drives with a signed power in -1..1 (positive: to the right).
  virtual void Move(float inputPower);
  virtual void GroundCheck();

  void Brake();
  void ResumeMovement();
  void SetWheelDrag(float drag);
  void Jump();
  void AutoBalance(float strength);
  void ConfineRotationAngles();
  void ConfineHeight();
  void ConfineYSpeed();
  void MagnetWheels();
  void MagnetWheels(float magnetPowerPerSecond);
  void LevitateTowards(platform::Vector2 point);
  void MagnetTowards(platform::Vector2 point);
  void RotateBody(float direction);
  void RotateBodyWithPower(float impulse);
  void UpdateSound();

  // The chassis's lean: the signed angle from its up axis to the world's, positive when it leans
  // clockwise (nose down when facing right), in -180..180.
  float Tilt() const;
  // The firing sound of this vehicle (the default one without sound settings).
  shell::SoundType FiringSound() const;

  // At creation: the jump timer, the chassis transform, the wheel shares, locked wheels. Runs once;
  // a builder that adds wheels afterwards calls it again through Setup().
  void Awake() override;
  void Setup();
  // The model's own physics step.
  void FixedUpdate() override;
  void OnDisable() override;

 protected:
  void PullAwayCloud(float drivePower);
  // Whether the speed limit lets this power add torque.
  bool BelowSpeedLimit(float drivePower) const;
  bool BrakesByDirection(float drivePower) const;

 private:
  bool levitationSound_ = false;
};

// The caterpillar track's links, driven by the tracked model.
class TrackSegment : public platform::Component {
 public:
  platform::Ref<platform::Rigidbody2D> Rb;
  platform::Ref<platform::DistanceJoint2D> DistanceJoint;
  platform::Ref<TrackSegment> NextSegment;
  platform::Vector2 ChainRight;

  void Initialize();
  // Links to the next segment with a rope of the given length.
  void SetNextSegment(TrackSegment* segment, float distance);
  // One step of the drive: an impulse of power from the next segment towards this one, then the
  // next segment snapped back if it strays beyond 1.1 times the link.
  void MoveToNextSegment(float drivePower);
  void FixedUpdate() override;
};

class TrackChain : public platform::Component {
 public:
  float fixedDistance = 0.7f;
  std::vector<platform::Ref<TrackSegment>> Segments;
  // Takes the children as the ring of segments, each linked to the next and the last to the first.
  void Initialize();
};

// A car whose drive goes into its caterpillar track (and its road wheels, when it has any).
class TrackedCar : public CarModel {
 public:
  platform::Ref<TrackChain> tracks;
  void Move(float inputPower) override;
};

// Raises dust when the wheel spins faster than the car moves.
class DriftableWheel : public platform::Component {
 public:
  platform::Ref<platform::Rigidbody2D> rb;
  platform::Ref<platform::Collider2D> coll;
  float wheelRadius = 0.5f;
  float driftLimit = 2.0f;
  platform::Ref<platform::ParticleSystem> dustParticles;
  float smooth = 0.1f;
  float speedDelta = 0.0f;
  float smoothedDelta = 0.0f;

  void Awake() override;
  void OnCollisionStay2D(const platform::Collision2D& collision) override;
  // One contact step (the collision callback's work).
  void ContactStep();
};

}  // namespace vehicles
