// Value types of the 2D physics layer: body kinds, force modes, materials, contact records, ray
// hits and contact filters. Units are world units and seconds; angles are degrees at this surface.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/core/transform.h"
#include "platform/math/vector.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
class Transform;
class GameObject;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: applied over the step (N, N·m). Impulse: an instant change of momentum (N·s, N·m·s).
enum class ForceMode2D { Force, Impulse };

struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
};

// Layer masks are 32-bit: bit n is layer n.
namespace LayerMask {
inline constexpr uint32_t kAll = 0xFFFFFFFFu;
constexpr uint32_t GetMask(std::initializer_list<int> layers) {
  uint32_t m = 0;
  for (int l : layers) {
    if (l >= 0 && l < 32) m |= 1u << l;
  }
  return m;
}
}  // namespace LayerMask

struct ContactPoint2D {
  Vector2 point;
  // Points from the other collider towards the one that receives the callback.
  Vector2 normal;
  float separation = 0.0f;  // negative when the shapes overlap
  float normalImpulse = 0.0f;
  float tangentImpulse = 0.0f;
};

// What OnCollision*2D receives. As seen from the receiving side: `collider`, `rigidbody`,
// `gameObject` and `transform` are the OTHER side; `otherCollider` and `otherRigidbody` are the
// receiver's own.
struct Collision2D {
  static constexpr int kMaxContacts = 2;

  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // Velocity of the other side relative to the receiver at the first contact point.
  Vector2 relativeVelocity;
  std::array<ContactPoint2D, kMaxContacts> contacts{};
  int contactCount = 0;  // 0 in exit callbacks

  const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0.0f;
  float fraction = 0.0f;  // of the cast's length

  explicit operator bool() const { return collider != nullptr; }
};

// Which colliders a contact or overlap query counts. The default counts every layer and leaves
// out trigger colliders; NoFilter() counts everything.
struct ContactFilter2D {
  bool useTriggers = false;
  bool useLayerMask = false;
  uint32_t layerMask = LayerMask::kAll;

  static ContactFilter2D NoFilter() {
    ContactFilter2D f;
    f.useTriggers = true;
    return f;
  }
  ContactFilter2D& SetLayerMask(uint32_t mask) {
    useLayerMask = true;
    layerMask = mask;
    return *this;
  }
  bool Accepts(const Collider2D& other) const;
};

// Result of Collider2D::Distance.
struct ColliderDistance2D {
  Vector2 pointA;  // on the first collider
  Vector2 pointB;  // on the second
  Vector2 normal;  // from A towards B
  float distance = 0.0f;
  bool isOverlapped = false;
  bool isValid = false;
};

// What a transform looked like when physics last synced with it: its local values and its
// parent's world matrix. Comparing these finds moves by game code (of the object or of any parent)
// without building the object's own world matrix.
struct PoseStamp {
  Vector2 local;
  float localRotation = 0.0f;
  Affine2 parent;
  float worldRotation = 0.0f;  // degrees, as the body last had it

  bool Same(const Transform& t) const {
    Vector3 lp = t.localPosition();
    if (lp.x != local.x || lp.y != local.y || t.localRotation() != localRotation) return false;
    if (const Transform* p = t.parent()) {
      const Affine2& m = p->WorldMatrix();
      return m.a == parent.a && m.b == parent.b && m.c == parent.c && m.d == parent.d && m.tx == parent.tx &&
             m.ty == parent.ty;
    }
    return true;
  }
  void Take(const Transform& t, float worldDegrees) {
    Vector3 lp = t.localPosition();
    local = {lp.x, lp.y};
    localRotation = t.localRotation();
    parent = t.parent() ? t.parent()->WorldMatrix() : Affine2{};
    worldRotation = worldDegrees;
  }
};

}  // namespace platform
