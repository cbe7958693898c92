// A 2D rigid body on a scene object. Colliders on the same object and on its children (down to
// the next body) are its shapes. The body follows the object's world position and rotation:
// physics writes its pose back after each step, and moving the transform from game code
// teleports the body at the next step.
//
// Units: velocity in units/s, angular velocity in degrees/s, torque in N·m, angular impulse in
// N·m·s. Settings made before the body exists (inside a scene build) are applied when it is made.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_types.h"

class b2Body;

namespace platform {

class Physics2D;
class Collider2D;
class Joint2D;

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  explicit Rigidbody2D(RigidbodyType2D type) : bodyType_(type) {}
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  // Mass: explicit (default 1; inertia scaled to match the shapes) or from collider densities.
  float mass() const;
  void SetMass(float mass);
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool on);
  float inertia() const;  // kg·units²

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float s);
  float drag() const { return drag_; }  // linear damping
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool on);
  // Off: the body leaves the simulation (no contacts, no motion) but keeps its state.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);
  // Continuous collision against other moving bodies.
  bool isBullet() const { return bullet_; }
  void SetBullet(bool on);

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  // The body's pose. Setting it teleports the body (and its transform) at once.
  Vector2 position() const;
  void SetPosition(Vector2 p);
  float rotation() const;  // degrees, not wrapped
  void SetRotation(float degrees);
  // Kinematic targets for the next step: a kinematic body moves there with the velocity that
  // reaches it in one step (pushing what is in the way); a dynamic body is placed there.
  void MovePosition(Vector2 p);
  void MoveRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  Vector2 worldCenterOfMass() const;
  Vector2 centerOfMass() const;  // in the body's local frame
  // World point -> body-local point, and back.
  Vector2 GetPoint(Vector2 worldPoint) const;
  Vector2 GetRelativePoint(Vector2 localPoint) const;
  Vector2 GetVector(Vector2 worldVector) const;
  Vector2 GetRelativeVector(Vector2 localVector) const;
  Vector2 GetPointVelocity(Vector2 worldPoint) const;

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();

  // Contacts after the last step, over all of this body's colliders.
  bool IsTouching(const Collider2D* other) const;
  bool IsTouchingLayers(uint32_t layerMask = LayerMask::kAll) const;
  int GetContacts(const ContactFilter2D& filter, Collider2D** results, int maxResults) const;
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- used inside physics/ ---------------------------------------------------------------------
  b2Body* body() const { return body_; }
  b2Body* EnsureBody();
  void AttachCollider(Collider2D* c);
  void DetachCollider(Collider2D* c);
  void ApplyMass();
  void UpdateEnabled();
  // Teleports the body to the transform if game code moved it since physics last looked.
  void SyncFromTransform();
  bool dying = false;  // being destroyed: colliders look further up for a body
  // Transform sync: what the transform said when physics last looked at it.
  PoseStamp synced;
  int depth = 0;
  uint32_t serial = 0;

 private:
  friend class Physics2D;
  bool WantsEnabled() const;
  void DestroyBody();

  Physics2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  bool useAutoMass_ = false;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  bool bullet_ = false;
  // Pending kinematic targets.
  bool hasMovePosition_ = false, hasMoveRotation_ = false, movedByTarget_ = false;
  Vector2 movePosition_;
  float moveRotation_ = 0.0f;
  // Velocities set before the body exists.
  Vector2 initialVelocity_;
  float initialAngularVelocity_ = 0.0f;
};

}  // namespace platform
