/*
 * Moves a content rectangle behind a view by rewriting its anchoredPosition. Pointer handlers
 * place it directly during a drag, while Step, run once per LateUpdate, springs, glides or clamps
 * it when released and then syncs the scrollbars. Both rely on Offset, which measures how far a
 * position is out of bounds. Step also samples the velocity during a drag, and that velocity
 * drives the glide after release.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

namespace {

// How far the content shows when pulled `over` past its edge in a view of this size.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // Resistance grows with the pull, and the result approaches viewSize without passing it: 100
  // past the edge of a view of 100 shows about 35.
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}

// Returns a reference, so the per-axis loops can write through it.
float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }

}  // namespace

void ScrollRect::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::Rects(Rect& contentRect, Rect& viewRect) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return false;
  viewRect = v->rect();
  if (c->transform().parent() == &v->transform()) {
    // Straight from the anchors, so the answer holds for a position set this frame.
    Vector2 p = c->LocalPivotPosition(viewRect);
    Rect r = c->RectIn(viewRect);
    Vector3 s = c->transform().localScale();
    // The scale acts about the pivot: p.x = 100, r.x = -50, width 100 and scale 2 give a left edge
    // at 0 and a width of 200.
    contentRect = {p.x + r.x * s.x, p.y + r.y * s.y, r.width * s.x, r.height * s.y};
  } else {
    Vector2 corners[4];
    c->GetWorldCorners(corners);
    // Opposite corners are enough here, and min and max put them in order if a negative scale has
    // flipped them.
    Vector2 a = v->DrawToLocal(corners[0]), b = v->DrawToLocal(corners[2]);
    contentRect = Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
  }
  return true;
}

// delta tests a move without making it. In a view from 0 to 100, content 300 wide with its left
// edge at 20 gives -20; at -220 its right edge is at 80, which gives +20.
Vector2 ScrollRect::Offset(Vector2 delta) {
  Rect c, v;
  if (!Rects(c, v)) return {};
  c.x += delta.x;
  c.y += delta.y;
  Vector2 off;
  if (horizontal) {
    if (c.width <= v.width) off.x = v.xMin() - c.xMin();  // short content rests at the left
    else if (c.xMin() > v.xMin()) off.x = v.xMin() - c.xMin();
    else if (c.xMax() < v.xMax()) off.x = v.xMax() - c.xMax();
  }
  if (vertical) {
    if (c.height <= v.height) off.y = v.yMax() - c.yMax();  // short content rests at the top
    else if (c.yMax() < v.yMax()) off.y = v.yMax() - c.yMax();
    else if (c.yMin() > v.yMin()) off.y = v.yMin() - c.yMin();
  }
  return off;
}

bool ScrollRect::PointerInView(Vector2 screen, Vector2& local) {
  RectTransform* v = View();
  Canvas* canvas = v ? v->canvas() : nullptr;
  Vector2 draw;
  // Success means the point could be converted, not that it lies inside the view, so a drag can
  // carry on beyond the edge.
  if (!canvas || !canvas->ScreenToDrawPoint(screen, draw)) return false;
  local = v->DrawToLocal(draw);
  return true;
}

Vector2 ScrollRect::normalizedPosition() {
  Rect c, v;
  if (!Rects(c, v)) return {};
  Vector2 n;
  // Content 300 wide in a view of 100 with its left edge 50 before the view's gives 50 / 200 =
  // 0.25. Content pulled past an edge gives values outside 0..1.
  n.x = c.width > v.width ? (v.xMin() - c.xMin()) / (c.width - v.width) : 0.0f;
  n.y = c.height > v.height ? (v.yMin() - c.yMin()) / (c.height - v.height) : 0.0f;
  return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  Rect c, v;
  RectTransform* ct = content.Get();
  if (!ct || !Rects(c, v)) return;
  if (horizontal && c.width > v.width) {
    float wantMin = v.xMin() - p.x * (c.width - v.width);
    // Shifts by the difference between the wanted and the present edge, so the anchors and pivot
    // need no special handling.
    ct->anchoredPosition.x += wantMin - c.xMin();
  }
  if (vertical && c.height > v.height) {
    float wantMin = v.yMin() - p.y * (c.height - v.height);
    ct->anchoredPosition.y += wantMin - c.yMin();
  }
}

bool ScrollRect::OnPointerDown(PointerEventData&) {
  StopMovement();  // a touch stops a glide
  return true;
}

bool ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  // Starts from the press position, so the distance covered before the drag was recognised still
  // counts.
  if (!c || !PointerInView(e.pressPosition, pointerStart_)) return false;
  contentStart_ = c->anchoredPosition;
  dragging_ = true;
  velocity_ = {};
  return true;
}

bool ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!dragging_ || !c) return false;
  Vector2 local;
  if (!PointerInView(e.position, local)) return true;
  // Measured from the start of the drag and not from the last event, so errors do not add up.
  Vector2 target = contentStart_ + (local - pointerStart_);
  if (!horizontal) target.x = c->anchoredPosition.x;
  if (!vertical) target.y = c->anchoredPosition.y;
  Vector2 off = Offset(target - c->anchoredPosition);
  Rect cr, vr;
  Rects(cr, vr);
  if (movementType == MovementType::Elastic) {
    // target + off is the edge itself; taking the damped pull away from it leaves the content that
    // far outside.
    if (off.x != 0.0f) target.x = target.x + off.x - RubberDelta(off.x, vr.width);
    if (off.y != 0.0f) target.y = target.y + off.y - RubberDelta(off.y, vr.height);
  } else if (movementType == MovementType::Clamped) {
    target += off;
  }
  c->anchoredPosition = target;
  return true;
}

bool ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  return true;
}

void ScrollRect::LateUpdate() { Step(world().time().unscaledDeltaTime); }

void ScrollRect::Step(float dt) {
  RectTransform* c = content.Get();
  // A zero step would divide by zero in the velocity sample below.
  if (!c || dt <= 0.0f) return;
  if (RectTransform* v = View()) {
    if (Canvas* canvas = v->canvas()) canvas->EnsureLayout();
  }

  // A scrollbar being dragged moves the content.
  for (int a = 0; a < 2; ++a) {
    Scrollbar* bar = (a == 0 ? horizontalScrollbar : verticalScrollbar).Get();
    if (bar && bar->IsDragging()) {
      // Reads both axes and replaces one, so the other is written back where it was.
      Vector2 n = normalizedPosition();
      Axis(n, a) = bar->value();
      SetNormalizedPosition(n);
      Axis(velocity_, a) = 0.0f;
    }
  }

  Vector2 pos = c->anchoredPosition;
  if (!dragging_) {
    Vector2 off = Offset();
    for (int a = 0; a < 2; ++a) {
      if (!(a == 0 ? horizontal : vertical)) {
        Axis(velocity_, a) = 0.0f;
        continue;
      }
      float& v = Axis(velocity_, a);
      float o = Axis(off, a);
      // Out of bounds the spring takes precedence over the glide, aiming for the nearest position
      // in bounds.
      if (movementType == MovementType::Elastic && o != 0.0f) {
        float p = Axis(pos, a);
        Axis(pos, a) = Mathf::SmoothDamp(p, p + o, v, elasticity, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
      } else if (inertia) {
        // Raising to dt makes the decay independent of frame rate: two half-second steps slow the
        // content as much as one whole second.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
        Axis(pos, a) += v * dt;
      } else {
        v = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vector2 o = Offset(pos - c->anchoredPosition);
      pos += o;
      if (o.x != 0.0f) velocity_.x = 0.0f;
      if (o.y != 0.0f) velocity_.y = 0.0f;
    }
    c->anchoredPosition = pos;
  } else if (inertia) {
    // OnDrag has already moved the content, so the change since the last step gives its speed.
    // Blending at dt * 10 (about a sixth at 60 frames per second) evens out jerky input.
    Vector2 fresh = (pos - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10.0f);
  }
  // Must follow the last position change of the step, or the next velocity sample would count that
  // change again.
  prevPosition_ = c->anchoredPosition;
  UpdateScrollbars();
}

void ScrollRect::UpdateScrollbars() {
  Rect c, v;
  if (!Rects(c, v)) return;
  Vector2 n = normalizedPosition();
  if (Scrollbar* h = horizontalScrollbar.Get(); h && !h->IsDragging()) {
    // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
    h->SetSize(c.width > 0 ? std::min(1.0f, v.width / c.width) : 1.0f);
    h->SetValue(n.x, false);
  }
  if (Scrollbar* s = verticalScrollbar.Get(); s && !s->IsDragging()) {
    s->SetSize(c.height > 0 ? std::min(1.0f, v.height / c.height) : 1.0f);
    s->SetValue(n.y, false);
  }
  if (n != lastNormalized_) {
    lastNormalized_ = n;
    onValueChanged.Invoke(n);
  }
}

}  // namespace platform
