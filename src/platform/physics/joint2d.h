// Joints between the Rigidbody2D on the joint's object and a connected body (or the world when
// there is none). Anchors are in the local space of their object: `anchor` on this object,
// `connectedAnchor` on the connected body's object (or in world space without one). With
// autoConfigureConnectedAnchor the connected anchor is placed where the anchor is when the joint
// is made. Disabling a joint removes it; enabling or reconnecting it makes it anew. A joint whose
// reaction force or torque exceeds its break limit breaks: it is removed, `onBreak` runs and the
// component is destroyed.
#pragma once

#include <functional>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

class b2Body;
class b2Joint;
class b2World;

namespace platform {

class Physics2D;
class Rigidbody2D;

struct JointMotor2D {
  float motorSpeed = 0.0f;       // degrees/s (hinge, wheel) or units/s (slider)
  float maxMotorTorque = 10000;  // N·m, or N for the slider
};

struct JointAngleLimits2D {
  float min = 0.0f;  // degrees (hinge) or units (slider)
  float max = 0.0f;
};

struct JointSuspension2D {
  float frequency = 2.0f;     // Hz
  float dampingRatio = 0.7f;  // 0..1
  float angle = 90.0f;        // degrees, in the body's frame: 90 = its up axis
};

class Joint2D : public Component {
 public:
  ~Joint2D() override;

  Rigidbody2D* connectedBody() const { return connected_.Get(); }
  // Null connects to the world. Remakes the joint.
  void SetConnectedBody(Rigidbody2D* body);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  float breakForce = std::numeric_limits<float>::infinity();
  float breakTorque = std::numeric_limits<float>::infinity();
  std::function<void()> onBreak;

  Rigidbody2D* attachedRigidbody() const;
  // Of the last step.
  Vector2 reactionForce() const;
  float reactionTorque() const;
  bool IsInWorld() const { return joint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- used inside physics/ ---------------------------------------------------------------------
  void ForgetJoint() { joint_ = nullptr; }
  b2Joint* joint() const { return joint_; }
  bool Breakable() const;
  void Break();
  // Remakes the joint if it is in the world (after a setting changed).
  void Remake();
  // Springs set by frequency follow the bodies' masses.
  virtual void Retune() {}

 protected:
  Joint2D() = default;
  virtual b2Joint* Create(b2World& world, b2Body* self, b2Body* other) = 0;
  // World position of a point in the local space of the joint's object / of the connected side.
  Vector2 SelfPointToWorld(Vector2 local) const;
  Vector2 OtherPointToWorld(Vector2 local) const;
  Vector2 WorldToOtherPoint(Vector2 world) const;
  Physics2D* physics_ = nullptr;
  float lastInvDt() const;

 private:
  void Make();
  void Unmake();
  Ref<Rigidbody2D> connected_;
  b2Joint* joint_ = nullptr;
  bool enableCollision_ = false;
  bool live_ = false;  // enabled in the world: settings remake the joint at once
};

class AnchoredJoint2D : public Joint2D {
 public:
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 a);
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 a);
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on);

 protected:
  explicit AnchoredJoint2D(bool autoConnectedAnchor = true) : autoConnectedAnchor_(autoConnectedAnchor) {}
  // Anchors in world space; fills in the connected anchor when it is configured automatically.
  void WorldAnchors(Vector2& self, Vector2& other);

 private:
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConnectedAnchor_;
};

// Pins two bodies at one point. jointAngle is this body's angle relative to the connected one.
class HingeJoint2D : public AnchoredJoint2D {
 public:
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D m);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D l);
  float jointAngle() const;  // degrees
  float jointSpeed() const;  // degrees/s
  float referenceAngle() const { return referenceAngle_; }

 protected:
  b2Joint* Create(b2World& world, b2Body* self, b2Body* other) override;

 private:
  bool useMotor_ = false, useLimits_ = false;
  JointMotor2D motor_;
  JointAngleLimits2D limits_;
  float referenceAngle_ = 0.0f;
};

// A wheel on a sprung axle: sits on the body that carries it (the chassis), the connected body is
// the wheel, and the anchor is where the wheel hangs. The motor turns the wheel relative to the
// chassis.
class WheelJoint2D : public AnchoredJoint2D {
 public:
  void Retune() override;
  JointSuspension2D suspension() const { return suspension_; }
  void SetSuspension(JointSuspension2D s);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D m);
  float jointTranslation() const;  // along the suspension axis
  float jointSpeed() const;        // of the wheel relative to the chassis, degrees/s

 protected:
  b2Joint* Create(b2World& world, b2Body* self, b2Body* other) override;

 private:
  JointSuspension2D suspension_;
  bool useMotor_ = false;
  JointMotor2D motor_;
};

// What the distance and the spring joints share: a distance between the anchors that defaults to
// the one between them when the joint is made (the connected anchor defaults to the connected
// body's origin). Each says how far the length may stray from it and how springy it is.
class DistanceBasedJoint2D : public AnchoredJoint2D {
 public:
  float distance() const { return distance_; }
  void SetDistance(float d);
  bool autoConfigureDistance() const { return autoDistance_; }
  void SetAutoConfigureDistance(bool on);

 protected:
  DistanceBasedJoint2D() : AnchoredJoint2D(false) {}
  b2Joint* Create(b2World& world, b2Body* self, b2Body* other) override;
  // The shortest and longest the anchors may be apart.
  virtual void LengthLimits(float& minLength, float& maxLength) const = 0;
  // The spring's stiffness and damping between the bodies (0 and 0: no spring).
  virtual void Stiffness(float& /*stiffness*/, float& /*damping*/, b2Body* /*a*/, b2Body* /*b*/) const {}
  // Puts the distance and the limits on the joint made.
  void ApplyLengths();

  float distance_ = 1.0f;
  bool autoDistance_ = true;
};

// Keeps the anchors at a distance: exactly, or at most with maxDistanceOnly (a rope), then no
// closer than minDistance (0 by default; a rope's link that does not fold up on itself).
class DistanceJoint2D : public DistanceBasedJoint2D {
 public:
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool on);
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float d);

 protected:
  void LengthLimits(float& minLength, float& maxLength) const override;

 private:
  bool maxDistanceOnly_ = false;
  float minDistance_ = 0.0f;
};

// A spring towards a rest distance. A frequency of 0 makes it rigid.
class SpringJoint2D : public DistanceBasedJoint2D {
 public:
  void Retune() override;
  float frequency() const { return frequency_; }
  void SetFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float r);

 protected:
  void LengthLimits(float& minLength, float& maxLength) const override;
  void Stiffness(float& stiffness, float& damping, b2Body* a, b2Body* b) const override;

 private:
  float frequency_ = 1.0f;
  float dampingRatio_ = 0.0f;
};

// Holds two bodies in their relative pose; a frequency above 0 makes it springy.
class FixedJoint2D : public AnchoredJoint2D {
 public:
  void Retune() override;
  float frequency() const { return frequency_; }
  void SetFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float r);

 protected:
  b2Joint* Create(b2World& world, b2Body* self, b2Body* other) override;

 private:
  float frequency_ = 0.0f;
  float dampingRatio_ = 0.0f;
};

// Lets this body slide along a line through the anchor; `angle` is the line's direction in
// degrees in world space when the joint is made (relative to the connected body afterwards).
class SliderJoint2D : public AnchoredJoint2D {
 public:
  float angle() const { return angle_; }
  void SetAngle(float degrees);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D m);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D l);
  float jointTranslation() const;
  float jointSpeed() const;

 protected:
  b2Joint* Create(b2World& world, b2Body* self, b2Body* other) override;

 private:
  float angle_ = 0.0f;
  bool useMotor_ = false, useLimits_ = false;
  JointMotor2D motor_;
  JointAngleLimits2D limits_;
};

}  // namespace platform
