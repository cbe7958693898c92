/*
 * Turns anchors, pivot and offsets into a rectangle and a local position. ApplyLayout stores the
 * result and moves the Transform; the corner, hit-test and canvas-space queries then combine that
 * stored rectangle with the world matrix, so they reflect the last layout and not fields changed
 * since.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace platform {

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  // With the pivot anywhere, the offsets of the corners from the anchors are these.
  sizeDelta = {-(left + right), -(bottom + top)};
  // With left 10, right 30 and a pivot of 0.5 this gives -10 and a sizeDelta of -40: in a parent
  // 200 wide the element runs from 10 to 170.
  anchoredPosition = {left * (1.0f - pivot.x) - right * pivot.x, bottom * (1.0f - pivot.y) - top * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
  if (horizontal) {
    // Solves size = anchor span + sizeDelta for sizeDelta: 200 across a full span of 300 gives
    // -100.
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentRect_.width;
  } else {
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentRect_.height;
  }
}

Vector2 RectTransform::LocalPivotPosition(const Rect& parent) const {
  Vector2 aMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  Vector2 aMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  return aMin + Vector2::Scale(aMax - aMin, pivot) + anchoredPosition;
}

Rect RectTransform::RectIn(const Rect& parent) const {
  Vector2 span{(anchorMax.x - anchorMin.x) * parent.width, (anchorMax.y - anchorMin.y) * parent.height};
  Vector2 size = span + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayout(const Rect& parent) {
  parentRect_ = parent;
  rect_ = RectIn(parent);
  Vector2 p = LocalPivotPosition(parent);
  Vector3 current = transform().localPosition();
  // Writes only on a change, and keeps z, which the layout does not own.
  if (current.x != p.x || current.y != p.y) transform().SetLocalPosition({p.x, p.y, current.z});
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
  const Affine2& m = transform().WorldMatrix();
  out[0] = m.Apply({rect_.xMin(), rect_.yMin()});
  out[1] = m.Apply({rect_.xMax(), rect_.yMin()});
  out[2] = m.Apply({rect_.xMax(), rect_.yMax()});
  out[3] = m.Apply({rect_.xMin(), rect_.yMax()});
}

Vector2 RectTransform::DrawToLocal(Vector2 p) const { return transform().WorldMatrix().Inverse().Apply(p); }

bool RectTransform::ContainsDrawPoint(Vector2 p) const { return rect_.Contains(DrawToLocal(p)); }

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = &transform(); t; t = t->parent()) {
    // No early exit: a canvas higher up replaces one found lower down, so the outermost wins.
    if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
  }
  return found;
}

Rect RectTransform::RectInCanvas() const {
  Canvas* c = canvas();
  if (!c || !c->rectTransform()) return rect_;
  RectTransform* root = c->rectTransform();
  Vector2 corners[4];
  GetWorldCorners(corners);
  Affine2 inv = root->transform().WorldMatrix().Inverse();
  // Inverted extremes let the first corner set both bounds. A rotated element yields its enclosing
  // upright box.
  Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (auto& p : corners) {
    Vector2 q = inv.Apply(p);
    mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
    mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
  }
  // The root's origin is its pivot; subtracting its minimum moves zero to the lower-left corner.
  Vector2 origin = root->rect().min();
  return Rect::MinMax(mn - origin, mx - origin);
}

RectTransform* CreateUIElement(const char* name, Transform* parent) {
  // Without a parent the object goes into the current world, which must exist.
  World* w = parent ? &parent->gameObject().world() : World::Current();
  GameObject* go = w->CreateGameObject(name, parent);
  return go->AddComponent<RectTransform>();
}

}  // namespace platform
