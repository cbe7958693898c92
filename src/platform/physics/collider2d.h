// Colliders: the shapes of 2D bodies. A collider belongs to the nearest Rigidbody2D on its object
// or its parents; without one it is static where its object stands. Shapes are given in the
// object's local space: the object's offset from the body, its rotation and its scale apply.
// Physics rebuilds a shape by itself when the collider's object is scaled, or moved under its body,
// or the body's object is scaled; other changes between the two (an object in between moved or
// scaled) need Refresh().
//
// The layer is the object's layer; changing it at run time re-filters the collider at the next
// step. A trigger collider reports overlaps (OnTrigger*2D) instead of colliding.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_types.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace platform {

class Physics2D;
class Rigidbody2D;
struct Affine2;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 o);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  float friction() const { return material_.friction; }
  void SetFriction(float f);
  float bounciness() const { return material_.bounciness; }
  void SetBounciness(float b);
  const PhysicsMaterial2D& sharedMaterial() const { return material_; }
  void SetSharedMaterial(const PhysicsMaterial2D& m);
  // Used for the body's mass when the body uses auto mass, and for the inertia share.
  float density() const { return density_; }
  void SetDensity(float d);

  int layer() const;
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // World-space bounds of the shape as it is now; empty when the collider is not in the world.
  Bounds bounds() const;
  bool IsInWorld() const { return !fixtures_.empty(); }

  bool OverlapPoint(Vector2 worldPoint) const;
  // The point of the shape nearest to worldPoint (the point itself when inside).
  Vector2 ClosestPoint(Vector2 worldPoint) const;
  ColliderDistance2D Distance(const Collider2D& other) const;

  // Colliders touching this one after the last step (for a trigger: overlapping it).
  int GetContacts(const ContactFilter2D& filter, Collider2D** results, int maxResults) const;
  int TouchingCount(const ContactFilter2D& filter = {}) const;
  bool IsTouching(const Collider2D* other) const;
  bool IsTouchingLayers(uint32_t layerMask = LayerMask::kAll) const;
  // Colliders overlapping this one's shape right now (a geometric test, not the contact list).
  int OverlapCollider(const ContactFilter2D& filter, Collider2D** results, int maxResults) const;

  // Rebuilds the shape from the current settings and the transform's place under its body.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- used inside physics/ ---------------------------------------------------------------------
  uint32_t id() const { return id_; }
  int cachedLayer = 0;
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  // The body's fixtures are gone (body destroyed): forget them, send exits, and re-attach.
  void OnBodyLost();
  void ForgetFixture(b2Fixture* f);
  // Whether a fixture's shape holds a world point, rounded rims included.
  static bool FixtureContains(const b2Fixture* f, Vector2 worldPoint);
  b2Body* body() const { return body_; }
  bool ownsBody() const { return ownsBody_; }
  bool built() const { return built_; }
  PoseStamp synced;
  // Whether the shape's place under its body changed since it was built (see the top).
  bool ShapeMoved() const;

 protected:
  Collider2D() = default;
  // Adds the shapes in body space; `local` maps the object's local space to the body's.
  virtual void BuildShapes(const Affine2& local) = 0;
  void AddShape(const b2Shape& shape, float densityScale = 1.0f);
  // A convex polygon of 3..8 counter-clockwise points in body space.
  bool AddPolygon(const std::vector<Vector2>& points, float radius);
  void Rebuild();

 private:
  void Build();
  void Teardown(bool sendExits);

  Physics2D* physics_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* body_ = nullptr;
  bool ownsBody_ = false;
  bool built_ = false;
  std::vector<b2Fixture*> fixtures_;
  uint32_t id_ = 0;
  // Looked at by ShapeMoved().
  Vector3 builtScale_, builtBodyScale_, builtLocalPosition_;
  float builtLocalRotation_ = 0.0f;
  Vector2 offset_;
  bool isTrigger_ = false;
  PhysicsMaterial2D material_;
  float density_ = 1.0f;
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vector2 size, Vector2 offset = {}) : size_(size) { SetOffset(offset); }
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s);
  // Rounds the corners; the box grows by the radius.
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float r);

 protected:
  void BuildShapes(const Affine2& local) override;

 private:
  Vector2 size_{1.0f, 1.0f};
  float edgeRadius_ = 0.0f;
};

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius, Vector2 offset = {}) : radius_(radius) { SetOffset(offset); }
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void BuildShapes(const Affine2& local) override;

 private:
  float radius_ = 0.5f;
};

enum class CapsuleDirection2D { Vertical, Horizontal };

class CapsuleCollider2D : public Collider2D {
 public:
  CapsuleCollider2D() = default;
  CapsuleCollider2D(Vector2 size, CapsuleDirection2D direction) : size_(size), direction_(direction) {}
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D d);

 protected:
  void BuildShapes(const Affine2& local) override;

 private:
  Vector2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

// A closed outline, convex or not (concave outlines are split into triangles).
class PolygonCollider2D : public Collider2D {
 public:
  PolygonCollider2D() = default;
  explicit PolygonCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 protected:
  void BuildShapes(const Affine2& local) override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open polyline. One-sided (the default) it collides with what is on its left when walked
// from the first point to the last: a ground given left to right is solid from above, and
// bodies pass up through it from below. Segments join smoothly; the adjacent points continue the
// line beyond its ends so that a neighbouring ground joins without a bump. Two-sided it collides
// from both sides, without the smooth joins.
class EdgeCollider2D : public Collider2D {
 public:
  EdgeCollider2D() = default;
  explicit EdgeCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  bool oneSided() const { return oneSided_; }
  void SetOneSided(bool on);
  // Where the line continues before its first and after its last point (local space).
  void SetAdjacentPoints(bool useStart, Vector2 start, bool useEnd, Vector2 end);

 protected:
  void BuildShapes(const Affine2& local) override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  bool oneSided_ = true;
  bool useAdjacentStart_ = false, useAdjacentEnd_ = false;
  Vector2 adjacentStart_, adjacentEnd_;
};

}  // namespace platform
