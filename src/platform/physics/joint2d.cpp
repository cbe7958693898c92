/*
 * Turns joint settings into Box2D joints and keeps the two in step. Enabling a joint readies the
 * bodies on both sides, lets the subclass fill in a Box2D definition from world-space anchors, and
 * registers the result with Physics2D. Setters store their value first, then change the live Box2D
 * joint in place or, where the definition must be worked out again, go through Remake, which
 * destroys and rebuilds it. A setter called while no joint exists is therefore not lost: the next
 * Create reads the stored value.
 */
#include "platform/physics/joint2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

namespace {
inline b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V2(const b2Vec2& v) { return {v.x, v.y}; }
// Upper length limit of a springy joint, in world units: so far out that the limit does not act in
// practice.
constexpr float kHuge = 1e6f;
// Box2D clamps each limit against the other: open them up before setting both.
void SetLengths(b2DistanceJoint* j, float length, float minLength, float maxLength) {
  // Going from limits 5..5 to 2..2: the minimum first drops to about 0, the maximum can then come
  // down to 2, and the minimum rises to 2. Setting the maximum first would leave it held at the
  // old minimum of 5.
  j->SetMinLength(0.0f);
  j->SetMaxLength(maxLength);
  j->SetMinLength(minLength);
  j->SetLength(length);
  // Sleeping bodies are not solved, so without waking them a new length would have no effect until
  // something else did.
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}
}  // namespace

// Unmake returns at once when the joint is already gone, so running it again after OnDestroy is
// harmless.
Joint2D::~Joint2D() { Unmake(); }

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

// Box2D fixes a joint's two bodies when it is created, so a new partner means a new joint.
void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connected_ = body;
  Remake();
}

void Joint2D::SetEnableCollision(bool on) {
  enableCollision_ = on;
  Remake();
}

Vector2 Joint2D::reactionForce() const { return joint_ ? V2(joint_->GetReactionForce(lastInvDt())) : Vector2{}; }

float Joint2D::reactionTorque() const { return joint_ ? joint_->GetReactionTorque(lastInvDt()) : 0.0f; }

// The floor of 1e-4 s keeps a zero time step from dividing by zero; the result is at most 10000.
float Joint2D::lastInvDt() const { return 1.0f / std::max(Time::fixedDeltaTime(), 1e-4f); }

// Both limits start out infinite, and the break check passes over such joints without asking Box2D
// for forces.
bool Joint2D::Breakable() const { return std::isfinite(breakForce) || std::isfinite(breakTorque); }

void Joint2D::OnEnable() {
  // Stays true even if Make fails, so a later setter tries again through Remake.
  live_ = true;
  Make();
}
void Joint2D::OnDisable() {
  live_ = false;
  Unmake();
}
void Joint2D::OnDestroy() {
  live_ = false;
  Unmake();
}

// Makes the Box2D joint unless there is one already. On failure joint_ stays null, and the
// accessors and setters treat that as no joint.
void Joint2D::Make() {
  if (joint_) return;
  Rigidbody2D* self = GetComponent<Rigidbody2D>();
  if (!self) {
    Log::Error("Joint on '", gameObject().name, "' needs a Rigidbody2D on its object");
    return;
  }
  physics_ = &world().GetSubsystem<Physics2D>();
  Rigidbody2D* other = connected_.Get();
  // Create takes the anchors from the transforms but converts them with the bodies' own poses, so
  // each body is brought to its transform first; otherwise the anchors would land in the wrong
  // place on it.
  b2Body* a = self->EnsureBody();
  self->SyncFromTransform();
  // Without a connected body the other end is the ground body, which stands unrotated at the
  // origin, so its local space is world space.
  b2Body* b = physics_->GroundBody();
  if (other) {
    b = other->EnsureBody();
    other->SyncFromTransform();
  }
  if (a == b) {
    Log::Error("Joint on '", gameObject().name, "' is connected to its own body");
    return;
  }
  joint_ = Create(physics_->b2world(), a, b);
  if (!joint_) return;
  // Lets the destruction listener find this component when Box2D removes the joint along with one
  // of its bodies.
  joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  physics_->RegisterJoint(this);
}

// Box2D does not report joints destroyed by an explicit DestroyJoint to the destruction listener,
// so the registration and the pointer are cleared here by hand.
void Joint2D::Unmake() {
  if (!joint_ || !physics_) return;
  physics_->UnregisterJoint(this);
  physics_->b2world().DestroyJoint(joint_);
  joint_ = nullptr;
}

// A disabled joint only loses what it had; it picks up the new settings when enabled. A rebuilt
// joint takes automatic anchors, distances and reference angles from the bodies' present poses.
void Joint2D::Remake() {
  Unmake();
  if (live_) Make();
}

void Joint2D::Break() {
  // Cleared before onBreak runs, so a callback that changes a setting cannot bring the broken
  // joint back through Remake.
  live_ = false;
  Unmake();
  if (onBreak) onBreak();
  world().Destroy(this);
}

Vector2 Joint2D::SelfPointToWorld(Vector2 local) const { return transform().TransformPoint(local); }

Vector2 Joint2D::OtherPointToWorld(Vector2 local) const {
  Rigidbody2D* other = connected_.Get();
  return other ? other->transform().TransformPoint(local) : local;
}

Vector2 Joint2D::WorldToOtherPoint(Vector2 world) const {
  Rigidbody2D* other = connected_.Get();
  return other ? other->transform().InverseTransformPoint(world) : world;
}

// --- anchored -------------------------------------------------------------------------------------

void AnchoredJoint2D::SetAnchor(Vector2 a) {
  anchor_ = a;
  Remake();
}

void AnchoredJoint2D::SetConnectedAnchor(Vector2 a) {
  connectedAnchor_ = a;
  // Must be off before Remake, or WorldAnchors would overwrite the anchor just given.
  autoConnectedAnchor_ = false;
  Remake();
}

// Turning this off keeps the connected anchor last stored, computed or given; turning it on
// replaces it at the next make.
void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
  autoConnectedAnchor_ = on;
  Remake();
}

void AnchoredJoint2D::WorldAnchors(Vector2& self, Vector2& other) {
  self = SelfPointToWorld(anchor_);
  if (autoConnectedAnchor_) {
    other = self;
    // Stored so that connectedAnchor() reports the place chosen: with the anchor at world (3, 1)
    // and an unrotated, unscaled body at (2, 0) it becomes (1, 1).
    connectedAnchor_ = WorldToOtherPoint(self);
  } else {
    other = OtherPointToWorld(connectedAnchor_);
  }
}

// --- hinge ----------------------------------------------------------------------------------------

b2Joint* HingeJoint2D::Create(b2World& world, b2Body* self, b2Body* other) {
  Vector2 ws, wo;
  WorldAnchors(ws, wo);
  b2RevoluteJointDef def;
  // Box2D measures angle and speed as body B relative to body A, so this body goes in as B to read
  // relative to the connected one.
  def.bodyA = other;
  def.bodyB = self;
  def.localAnchorA = other->GetLocalPoint(B2(wo));
  def.localAnchorB = self->GetLocalPoint(B2(ws));
  // The pose at creation counts as angle zero, and the limits are measured from it. With this body
  // at 30 degrees and the other at 10 the reference is 20, and jointAngle starts at 0.
  def.referenceAngle = self->GetAngle() - other->GetAngle();
  referenceAngle_ = def.referenceAngle * Mathf::Rad2Deg;
  def.enableLimit = useLimits_;
  // Sorted because Box2D needs lower <= upper: limits given as 45 and -45 become -45..45.
  def.lowerAngle = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
  def.upperAngle = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
  def.maxMotorTorque = motor_.maxMotorTorque;
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void HingeJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint())) j->EnableMotor(on);
}

void HingeJoint2D::SetMotor(JointMotor2D m) {
  motor_ = m;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint())) {
    j->SetMotorSpeed(m.motorSpeed * Mathf::Deg2Rad);
    j->SetMaxMotorTorque(m.maxMotorTorque);
  }
}

void HingeJoint2D::SetUseLimits(bool on) {
  useLimits_ = on;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint())) j->EnableLimit(on);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D l) {
  limits_ = l;
  // Applied in place, which keeps the reference angle; a remake would measure the limits from the
  // present pose.
  if (auto* j = static_cast<b2RevoluteJoint*>(joint())) {
    j->SetLimits(std::min(l.min, l.max) * Mathf::Deg2Rad, std::max(l.min, l.max) * Mathf::Deg2Rad);
  }
}

float HingeJoint2D::jointAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  return j ? j->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

// --- wheel ----------------------------------------------------------------------------------------

b2Joint* WheelJoint2D::Create(b2World& world, b2Body* self, b2Body* other) {
  Vector2 ws, wo;
  WorldAnchors(ws, wo);
  b2WheelJointDef def;
  // The other way round from the hinge: Box2D fixes the axis in body A, so the carrying body must
  // be A for the suspension to turn with it.
  def.bodyA = self;
  def.bodyB = other;
  def.localAnchorA = self->GetLocalPoint(B2(ws));
  def.localAnchorB = other->GetLocalPoint(B2(wo));
  float a = suspension_.angle * Mathf::Deg2Rad;
  // Already in this body's frame, so no conversion from world space: 90 degrees gives (0, 1), the
  // body's up.
  def.localAxisA = b2Vec2(std::cos(a), std::sin(a));
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
  def.maxMotorTorque = motor_.maxMotorTorque;
  if (suspension_.frequency > 0.0f) {
    // Turns frequency and damping ratio into stiffness and damping for the two masses. Two 2 kg
    // bodies act as 1 kg: at 2 Hz and ratio 0.7 the stiffness is about 158 N/m and the damping
    // about 17.6 N·s/m.
    b2LinearStiffness(def.stiffness, def.damping, suspension_.frequency, suspension_.dampingRatio, self, other);
  } else {
    // No spring: a rigid axle.
    def.enableLimit = true;
    def.lowerTranslation = def.upperTranslation = 0.0f;
  }
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

// Works out the spring again for the bodies' present masses, so that the frequency holds when a
// mass changes. A rigid axle has no spring to tune.
void WheelJoint2D::Retune() {
  auto* j = static_cast<b2WheelJoint*>(joint());
  if (!j || suspension_.frequency <= 0.0f) return;
  float k, d;
  b2LinearStiffness(k, d, suspension_.frequency, suspension_.dampingRatio, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(k);
  j->SetDamping(d);
}

void WheelJoint2D::SetSuspension(JointSuspension2D s) {
  // The axis, and the choice between spring and rigid limit, are set only in Create; a change of
  // either needs a new joint. Other changes just retune the spring.
  bool axisChanged = s.angle != suspension_.angle || (s.frequency > 0) != (suspension_.frequency > 0);
  suspension_ = s;
  if (axisChanged) {
    Remake();
  } else {
    Retune();
  }
}

void WheelJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  if (auto* j = static_cast<b2WheelJoint*>(joint())) j->EnableMotor(on);
}

void WheelJoint2D::SetMotor(JointMotor2D m) {
  motor_ = m;
  if (auto* j = static_cast<b2WheelJoint*>(joint())) {
    j->SetMotorSpeed(m.motorSpeed * Mathf::Deg2Rad);
    j->SetMaxMotorTorque(m.maxMotorTorque);
  }
}

float WheelJoint2D::jointTranslation() const {
  auto* j = static_cast<b2WheelJoint*>(joint());
  return j ? j->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::jointSpeed() const {
  auto* j = static_cast<b2WheelJoint*>(joint());
  return j ? j->GetJointAngularSpeed() * Mathf::Rad2Deg : 0.0f;
}

// --- distance and spring --------------------------------------------------------------------------

b2Joint* DistanceBasedJoint2D::Create(b2World& world, b2Body* self, b2Body* other) {
  Vector2 ws, wo;
  WorldAnchors(ws, wo);
  // Measured at every make while automatic, so a remake adopts the distance the anchors have by
  // then.
  if (autoDistance_) distance_ = Vector2::Distance(ws, wo);
  b2DistanceJointDef def;
  def.bodyA = other;
  def.bodyB = self;
  def.localAnchorA = other->GetLocalPoint(B2(wo));
  def.localAnchorB = self->GetLocalPoint(B2(ws));
  def.length = distance_;
  LengthLimits(def.minLength, def.maxLength);
  // The base version writes nothing, which leaves the definition's zeros: no spring.
  Stiffness(def.stiffness, def.damping, other, self);
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void DistanceBasedJoint2D::ApplyLengths() {
  auto* j = static_cast<b2DistanceJoint*>(joint());
  if (!j) return;
  float minLength = 0.0f, maxLength = 0.0f;
  LengthLimits(minLength, maxLength);
  SetLengths(j, distance_, minLength, maxLength);
}

void DistanceBasedJoint2D::SetDistance(float d) {
  distance_ = std::max(0.0f, d);
  // Turned off so that a later remake keeps this distance instead of measuring a new one.
  autoDistance_ = false;
  ApplyLengths();
}

void DistanceBasedJoint2D::SetAutoConfigureDistance(bool on) {
  autoDistance_ = on;
  Remake();
}

// With distance 5 and minimum 2, a rope may span 2..5 and an exact joint 5..5. A minimum of 8 is
// cut to 5, so the range never turns inside out.
void DistanceJoint2D::LengthLimits(float& minLength, float& maxLength) const {
  minLength = maxDistanceOnly_ ? std::min(minDistance_, distance_) : distance_;
  maxLength = distance_;
}

void DistanceJoint2D::SetMinDistance(float d) {
  minDistance_ = std::isfinite(d) ? std::max(0.0f, d) : 0.0f;
  ApplyLengths();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
  maxDistanceOnly_ = on;
  ApplyLengths();
}

void SpringJoint2D::LengthLimits(float& minLength, float& maxLength) const {
  // A spring stretches and squeezes freely; a rigid one holds the distance.
  minLength = frequency_ > 0.0f ? 0.0f : distance_;
  maxLength = frequency_ > 0.0f ? kHuge : distance_;
}

// Leaves its outputs untouched at frequency 0, so callers either preset them or check the
// frequency first, as Retune does.
void SpringJoint2D::Stiffness(float& stiffness, float& damping, b2Body* a, b2Body* b) const {
  if (frequency_ > 0.0f) b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, a, b);
}

void SpringJoint2D::Retune() {
  auto* j = static_cast<b2DistanceJoint*>(joint());
  if (!j || frequency_ <= 0.0f) return;
  float k, d;
  Stiffness(k, d, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(k);
  j->SetDamping(d);
}

void SpringJoint2D::SetFrequency(float hz) {
  // Springy and rigid joints differ in their length limits too, which Retune does not touch. A
  // negative frequency counts as rigid.
  bool rigidChanged = (hz > 0.0f) != (frequency_ > 0.0f);
  frequency_ = std::max(0.0f, hz);
  if (rigidChanged) {
    Remake();
  } else {
    Retune();
  }
}

void SpringJoint2D::SetDampingRatio(float r) {
  dampingRatio_ = std::max(0.0f, r);
  Retune();
}

// --- fixed ----------------------------------------------------------------------------------------

b2Joint* FixedJoint2D::Create(b2World& world, b2Body* self, b2Body* other) {
  Vector2 ws, wo;
  WorldAnchors(ws, wo);
  b2WeldJointDef def;
  def.bodyA = other;
  def.bodyB = self;
  def.localAnchorA = other->GetLocalPoint(B2(wo));
  def.localAnchorB = self->GetLocalPoint(B2(ws));
  def.referenceAngle = self->GetAngle() - other->GetAngle();
  // Zero stiffness makes Box2D's weld fully rigid. A frequency softens only the rotation; the
  // anchors stay pinned together.
  if (frequency_ > 0.0f) {
    b2AngularStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, other, self);
  }
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void FixedJoint2D::Retune() {
  auto* j = static_cast<b2WeldJoint*>(joint());
  if (!j) return;
  // Zeros make the weld rigid again in place, so unlike the spring joint this one needs no remake
  // when its frequency reaches 0.
  float k = 0.0f, d = 0.0f;
  if (frequency_ > 0.0f) {
    b2AngularStiffness(k, d, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
  }
  j->SetStiffness(k);
  j->SetDamping(d);
}

void FixedJoint2D::SetFrequency(float hz) {
  frequency_ = std::max(0.0f, hz);
  Retune();
}

void FixedJoint2D::SetDampingRatio(float r) {
  dampingRatio_ = std::max(0.0f, r);
  Retune();
}

// --- slider ---------------------------------------------------------------------------------------

b2Joint* SliderJoint2D::Create(b2World& world, b2Body* self, b2Body* other) {
  Vector2 ws, wo;
  WorldAnchors(ws, wo);
  b2PrismaticJointDef def;
  def.bodyA = other;
  def.bodyB = self;
  def.localAnchorA = other->GetLocalPoint(B2(wo));
  def.localAnchorB = self->GetLocalPoint(B2(ws));
  float a = angle_ * Mathf::Deg2Rad;
  // The angle is a world direction, stored in the connected body's frame so that the rail turns
  // with that body. At 90 degrees, with that body itself turned by 90, the local axis is (1, 0).
  def.localAxisA = other->GetLocalVector(b2Vec2(std::cos(a), std::sin(a)));
  def.referenceAngle = self->GetAngle() - other->GetAngle();
  def.enableLimit = useLimits_;
  def.lowerTranslation = std::min(limits_.min, limits_.max);
  def.upperTranslation = std::max(limits_.min, limits_.max);
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed;
  // The shared motor struct is read in linear units here: speed in units/s and the torque field as
  // a force, with no degree conversion.
  def.maxMotorForce = motor_.maxMotorTorque;
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

void SliderJoint2D::SetAngle(float degrees) {
  angle_ = degrees;
  Remake();
}

void SliderJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  if (auto* j = static_cast<b2PrismaticJoint*>(joint())) j->EnableMotor(on);
}

void SliderJoint2D::SetMotor(JointMotor2D m) {
  motor_ = m;
  if (auto* j = static_cast<b2PrismaticJoint*>(joint())) {
    j->SetMotorSpeed(m.motorSpeed);
    j->SetMaxMotorForce(m.maxMotorTorque);
  }
}

void SliderJoint2D::SetUseLimits(bool on) {
  useLimits_ = on;
  if (auto* j = static_cast<b2PrismaticJoint*>(joint())) j->EnableLimit(on);
}

void SliderJoint2D::SetLimits(JointAngleLimits2D l) {
  limits_ = l;
  if (auto* j = static_cast<b2PrismaticJoint*>(joint())) {
    j->SetLimits(std::min(l.min, l.max), std::max(l.min, l.max));
  }
}

float SliderJoint2D::jointTranslation() const {
  auto* j = static_cast<b2PrismaticJoint*>(joint());
  return j ? j->GetJointTranslation() : 0.0f;
}

float SliderJoint2D::jointSpeed() const {
  auto* j = static_cast<b2PrismaticJoint*>(joint());
  return j ? j->GetJointSpeed() : 0.0f;
}

}  // namespace platform
