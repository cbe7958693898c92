/*
 * Turns local position, rotation and scale into world values and back, and keeps the tree that
 * ties transforms together. Local setters store a value and mark the subtree dirty; WorldMatrix
 * rebuilds the cached matrices on the next read, parents first. World setters convert their
 * argument into the parent's space and end in the local setters. Depth has no place in the 2D
 * matrix, so it is summed along the parent chain instead. Transforms without a parent are listed
 * by the World, and relinking and sibling order work on that list or on the parent's children.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"

namespace platform {

// The right-hand map applies first: (A * B).Apply(p) equals A.Apply(B.Apply(p)).
Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  // A map flattened by a zero scale has no inverse; only its translation is undone then, which
  // avoids dividing by zero.
  if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -tx, -ty};
  float inv = 1.0f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // The linear part is inverted first because the new translation goes through it: scale 2 with tx
  // 6 gives r.a 0.5 and r.tx -3.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2 Affine2::TRS(Vector2 t, float degrees, Vector2 s) {
  float rad = degrees * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

void Transform::MarkDirty() {
  hasChanged = true;
  if (dirty_) {
    // Children of a dirty transform are dirty too, except ones re-parented since; check them.
    for (Transform* c : children_) {
      if (!c->dirty_) c->MarkDirty();
    }
    return;
  }
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

const Affine2& Transform::WorldMatrix() const {
  if (dirty_) {
    Affine2 local = Affine2::TRS(localPosition_.xy(), localRotation_, localScale_.xy());
    // Asking the parent first cleans the whole chain above, so a clean transform has clean
    // ancestors. MarkDirty relies on this when it stops at children that are already dirty.
    world_ = parent_ ? parent_->WorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

Vector3 Transform::position() const {
  const Affine2& m = WorldMatrix();
  float z = localPosition_.z;
  for (Transform* p = parent_; p; p = p->parent_) z += p->localPosition_.z;
  return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vector3 p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  // With a parent at x 10 and scale 2, world x 14 becomes local x 2. Depth is a plain difference,
  // untouched by scale.
  Vector2 local = parent_->WorldMatrix().Inverse().Apply(p.xy());
  float z = p.z - parent_->position().z;
  SetLocalPosition({local.x, local.y, z});
}

float Transform::rotation() const {
  float r = localRotation_;
  for (Transform* p = parent_; p; p = p->parent_) {
    // A mirrored parent turns its children the other way.
    if (p->localScale_.x * p->localScale_.y < 0.0f) r = -r;
    // A child at 30 degrees under a parent turned 10 and scaled (-1, 1) comes out at -30 + 10 =
    // -20.
    r += p->localRotation_;
  }
  return Mathf::NormalizeAngle(r);
}

void Transform::SetRotation(float degrees) {
  if (!parent_) {
    SetLocalRotation(degrees);
    return;
  }
  float parentRot = parent_->rotation();
  float local = degrees - parentRot;
  Vector3 ls = parent_->lossyScale();
  // Undoes rotation(): the sign of the scale product tells whether an odd number of ancestors
  // mirror. For the world angle -20 under that same parent, -20 - 10 = -30 flips back to 30.
  if (ls.x * ls.y < 0.0f) local = -local;
  SetLocalRotation(Mathf::NormalizeAngle(local));
}

void Transform::SetPositionAndRotation(Vector3 p, float degrees) {
  SetPosition(p);
  SetRotation(degrees);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector2 Transform::right() const {
  float rad = rotation() * Mathf::Deg2Rad;
  return {std::cos(rad), std::sin(rad)};
}
Vector2 Transform::up() const {
  float rad = rotation() * Mathf::Deg2Rad;
  return {-std::sin(rad), std::cos(rad)};
}

Vector2 Transform::TransformDirection(Vector2 local) const {
  float rad = rotation() * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * local.x - sn * local.y, sn * local.x + cs * local.y};
}
Vector2 Transform::InverseTransformDirection(Vector2 world) const {
  float rad = -rotation() * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * world.x - sn * world.y, sn * world.x + cs * world.y};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // World values and the active state must be read before the links change, since they depend on
  // the old parent chain.
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  GameObject& go = *owner_;
  bool wasActive = go.activeInHierarchy();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    go.world().RemoveRoot(&go);
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    go.world().AddRoot(&go);
  }
  // Needed even when the local values stay as they are, because the cached matrix was built from
  // the old parent.
  MarkDirty();
  if (worldPositionStays) {
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A parent scale near zero cannot be divided out, so the world scale is kept as the local one.
    // Otherwise world 3 under parent 2 gives local 1.5.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    SetRotation(worldRot);
    SetPosition(worldPos);
  }
  go.OnHierarchyChanged(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->owner_->name == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  // An empty path finds nothing rather than this transform itself. A trailing slash is harmless:
  // "a/" yields the child "a".
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_->world().RootTransforms();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : owner_->world().RootTransformsMutable();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts positions after the removal: in A, B, C, moving A to 1 gives B, A, C.
  // Negative or too large indices mean last.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    list.push_back(this);
  } else {
    list.insert(list.begin() + index, this);
  }
}

}  // namespace platform
