// Position, rotation about z (degrees, counter-clockwise) and scale of a scene object, relative to
// its parent. World values follow the parent chain; the world matrix is cached and recomputed when
// this transform or one of its parents changes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/vector.h"

namespace platform {

class GameObject;

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const;
  Affine2 Inverse() const;
  static Affine2 TRS(Vector2 t, float degrees, Vector2 s);
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local values.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  float localRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  // World values.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  float rotation() const;  // degrees about z, in world space
  void SetRotation(float degrees);
  // Product of the scales along the chain (exact without rotation between non-uniform scales).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, float degrees);

  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

  // World-space axes of this transform.
  Vector2 right() const;
  Vector2 up() const;

  Vector2 TransformPoint(Vector2 local) const { return WorldMatrix().Apply(local); }
  Vector2 InverseTransformPoint(Vector2 world) const { return WorldMatrix().Inverse().Apply(world); }
  Vector2 TransformVector(Vector2 local) const { return WorldMatrix().ApplyVector(local); }
  Vector2 InverseTransformVector(Vector2 world) const { return WorldMatrix().Inverse().ApplyVector(world); }
  // Directions turn but are not scaled.
  Vector2 TransformDirection(Vector2 local) const;
  Vector2 InverseTransformDirection(Vector2 world) const;

  const Affine2& WorldMatrix() const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale when worldPositionStays.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a path "a/b/c" of names.
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Set whenever this transform or a parent moves; cleared by whoever watches it.
  bool hasChanged = true;

 private:
  friend class GameObject;
  friend class World;
  void MarkDirty();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  float localRotation_ = 0.0f;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  mutable Affine2 world_;
  mutable bool dirty_ = true;
};

}  // namespace platform
