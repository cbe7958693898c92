/*
 * Builds a rope as a chain of small bodies: distance joints link neighbours, hinges pin the ends,
 * and one more distance joint, the guard, caps the span between the anchors at the full length.
 * Build makes the points, lays them out and then adds the joints; SetEndBody, SetLength, Break and
 * Mend alter the finished chain. In each fixed step, points that have stretched too far are moved
 * back, and the end body's sideways swing is damped. Points, joints and bodies are held through
 * handles that can turn null, so they are looked up again at each use.
 */
#include "platform/physics/rope2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

namespace {
// A point further than this many segments from its neighbour is pulled back to exactly one
// segment. With segments of 0.5 the limit is 0.55; the margin leaves small stretches to the
// joints.
constexpr float kSlack = 1.1f;
// Neighbours come no closer than this share of a segment: a slack rope bends and sags but does not
// bunch up into a zigzag.
constexpr float kFold = 0.8f;  // a point further than this many segments from its neighbour is pulled back

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

bool Rope2D::Build(Rigidbody2D* start, Vector2 startAnchor, Rigidbody2D* end, Vector2 endAnchor, float length) {
  // Runs before the checks, so a failed Build also leaves no old rope behind.
  Clear();
  if (!start) {
    Log::Error("Rope2D on '", gameObject().name, "': no start body; the rope is not built");
    return false;
  }
  if (!std::isfinite(length) || length < kMinLength || !Finite(startAnchor) || !Finite(endAnchor)) {
    Log::Error("Rope2D on '", gameObject().name, "': bad length ", length, " or anchor; the rope is not built");
    return false;
  }
  int count = std::clamp(pointCount, kMinPoints, kMaxPoints);
  if (count != pointCount) {
    Log::Warning("Rope2D on '", gameObject().name, "': ", pointCount, " points asked for, ", count, " made");
    // Written back, so the field shows the number of points really made.
    pointCount = count;
  }
  start_ = start;
  end_ = end;
  startAnchor_ = startAnchor;
  endAnchor_ = endAnchor;
  length_ = length;
  broken_ = false;
  GameObject* holder = pointContainer.Get();
  Transform* parent = holder ? &holder->transform() : nullptr;
  World& w = world();
  points_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    GameObject* go = w.CreateGameObject(gameObject().name + "_Point" + std::to_string(i), parent);
    go->SetLayer(gameObject().layer());
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetMass(std::max(1e-3f, pointMass));
    rb->SetDrag(pointDrag);
    rb->SetGravityScale(pointGravityScale);
    rb->SetFreezeRotation(true);
    points_.push_back(rb);
  }
  // The points take their places before the joints are made, so the joints do not start out
  // stretched and jerk the chain.
  LayPoints();
  // The pins at the ends and the links between neighbours.
  Rigidbody2D* first = points_.front().Get();
  auto* pin = first->gameObject().AddComponent<HingeJoint2D>();
  // Turned off so that the anchor given by the caller is the one used on the start body.
  pin->SetAutoConfigureConnectedAnchor(false);
  pin->SetConnectedAnchor(startAnchor_);
  pin->SetConnectedBody(start);
  startPin_ = pin;
  for (int i = 0; i + 1 < count; ++i) {
    Rigidbody2D* a = points_[static_cast<size_t>(i)].Get();
    auto* link = a->gameObject().AddComponent<DistanceJoint2D>();
    link->SetMaxDistanceOnly(true);
    link->SetDistance(Segment());
    link->SetMinDistance(Segment() * kFold);
    link->SetConnectedBody(points_[static_cast<size_t>(i) + 1].Get());
    // links_[i] joins points i and i + 1. Break, Mend and the gap test in FixedUpdate rely on this
    // order.
    links_.push_back(link);
  }
  // Also runs for a null end: it adds no pin then, but still makes the guard.
  SetEndBody(end, endAnchor);
  return true;
}

// Replaces the pin and the guard but leaves the points where they are, so the joints have to draw
// the rope to a distant new end. A null end lets the last point hang free.
void Rope2D::SetEndBody(Rigidbody2D* end, Vector2 endAnchor) {
  if (!Built()) return;
  end_ = end;
  endAnchor_ = Finite(endAnchor) ? endAnchor : Vector2{};
  if (HingeJoint2D* pin = endPin_.Get()) world().Destroy(pin);
  endPin_ = nullptr;
  if (end) {
    Rigidbody2D* last = points_.back().Get();
    auto* pin = last->gameObject().AddComponent<HingeJoint2D>();
    pin->SetAutoConfigureConnectedAnchor(false);
    pin->SetConnectedAnchor(endAnchor_);
    pin->SetConnectedBody(end);
    endPin_ = pin;
  }
  MakeGuard();
}

// The solver works through the links one after another, so a heavy load can stretch a chain of
// light points. A single joint between the two ends limits the span directly. It is rebuilt, not
// adjusted, because its holder changes with the end body.
void Rope2D::MakeGuard() {
  if (DistanceJoint2D* g = guard_.Get()) world().Destroy(g);
  guard_ = nullptr;
  Rigidbody2D* start = start_.Get();
  if (!start || broken_ || !Built()) return;
  // On the end body's object (or the last point's), towards the start anchor.
  Rigidbody2D* holder = end_ ? end_.Get() : points_.back().Get();
  // With both ends on one body there are no two bodies to hold together, so no guard is made.
  if (!holder || holder == start) return;
  auto* guard = holder->gameObject().AddComponent<DistanceJoint2D>();
  guard->SetMaxDistanceOnly(true);
  guard->SetAnchor(end_ ? endAnchor_ : Vector2{});
  guard->SetAutoConfigureConnectedAnchor(false);
  guard->SetConnectedAnchor(startAnchor_);
  guard->SetDistance(length_);
  guard->SetConnectedBody(start);
  guard_ = guard;
}

void Rope2D::LayPoints() {
  if (points_.empty()) return;
  Vector2 from = StartAnchorPosition();
  Vector2 to = end_ ? EndAnchorPosition() : from + Vector2{0.0f, -length_};
  Vector2 dir = (to - from).Normalized();
  // Coinciding anchors give no direction, so down is used. With an end body reach is then 0 and
  // all points start at the same spot.
  if (dir.SqrMagnitude() <= 0.0f) dir = {0.0f, -1.0f};
  // The rope is never laid longer than it is: with length 5, anchors 3 apart give reach 3, and
  // anchors 7 apart give 5, short of the end.
  float reach = std::min(length_, Vector2::Distance(from, to));
  if (!end_) reach = length_;
  int n = PointCount();
  for (int i = 0; i < n; ++i) {
    // Spreads the points evenly, both ends included: five points sit at 0, 0.25, 0.5, 0.75 and 1
    // of the reach.
    float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    if (Rigidbody2D* rb = points_[static_cast<size_t>(i)].Get()) {
      rb->SetPosition(from + dir * (reach * f));
      // Sharing the start body's speed keeps the new rope from being dragged along behind a moving
      // start.
      rb->SetVelocity(start_ ? start_->velocity() : Vector2{});
    }
  }
}

float Rope2D::Segment() const {
  int n = PointCount();
  // n points have n - 1 gaps: length 4 with five points gives segments of 1.
  return n > 1 ? length_ / static_cast<float>(n - 1) : length_;
}

// Keeps the points and changes the joints' limits. Links and guard must change together, or a
// lengthened rope would still be held at its old span.
void Rope2D::SetLength(float length) {
  if (!std::isfinite(length)) {
    Log::Warning("Rope2D on '", gameObject().name, "': length ", length, " ignored");
    return;
  }
  length_ = std::max(kMinLength, length);
  float seg = Segment();
  for (auto& link : links_) {
    if (DistanceJoint2D* l = link.Get()) {
      l->SetDistance(seg);
      l->SetMinDistance(seg * kFold);
    }
  }
  if (DistanceJoint2D* g = guard_.Get()) g->SetDistance(length_);
}

// Measured along the points, so it shows stretch and sag, and in a broken rope it includes the
// gap.
float Rope2D::RealLength() const {
  float sum = 0.0f;
  for (int i = 0; i + 1 < PointCount(); ++i) sum += Vector2::Distance(PointPosition(i), PointPosition(i + 1));
  return sum;
}

Vector2 Rope2D::PointPosition(int index) const {
  Rigidbody2D* rb = PointBody(index);
  return rb ? rb->position() : Vector2{};
}

Rigidbody2D* Rope2D::PointBody(int index) const {
  if (index < 0 || index >= PointCount()) return nullptr;
  return points_[static_cast<size_t>(index)].Get();
}

Vector2 Rope2D::StartAnchorPosition() const {
  Rigidbody2D* s = start_.Get();
  return s ? s->GetRelativePoint(startAnchor_) : transform().position().xy();
}

// Falls back to the last point, and without a rope to the start anchor.
Vector2 Rope2D::EndAnchorPosition() const {
  if (Rigidbody2D* e = end_.Get()) return e->GetRelativePoint(endAnchor_);
  return Built() ? PointPosition(PointCount() - 1) : StartAnchorPosition();
}

void Rope2D::Break() {
  if (!Built() || broken_) return;
  broken_ = true;
  // The last link has index PointCount() - 2, which is 3 for five points; min keeps the index
  // inside links_.
  size_t mid = static_cast<size_t>(std::min(MiddleIndex(), PointCount() - 2));
  if (DistanceJoint2D* l = links_[mid].Get()) l->SetEnabled(false);
  // broken_ is already set, so MakeGuard stops after removing the old guard, which would otherwise
  // still tie the two halves' far ends together.
  MakeGuard();  // none while broken
}

void Rope2D::Mend() {
  if (!Built() || !broken_) return;
  broken_ = false;
  size_t mid = static_cast<size_t>(std::min(MiddleIndex(), PointCount() - 2));
  // Laid out afresh before the link comes back, so it does not have to snap two distant halves
  // together.
  LayPoints();
  if (DistanceJoint2D* l = links_[mid].Get()) l->SetEnabled(true);
  MakeGuard();
}

// Reads the guard alone, so it is 0 for a broken rope and for one whose ends share a body.
float Rope2D::Tension() const {
  DistanceJoint2D* g = guard_.Get();
  return g && g->IsInWorld() ? g->reactionForce().Magnitude() : 0.0f;
}

void Rope2D::FixedUpdate() {
  if (!Built()) return;
  const float dt = world().time().fixedDeltaTime;
  // Points flung past their segment are pulled back: from the start outwards, then (while an end
  // body holds the last point) from the end inwards, twice, so a taut rope lies straight between
  // its anchors instead of bowing behind a swinging load.
  float seg = Segment();
  int n = PointCount();
  // The value -1 matches no link, so an unbroken rope has no gap to skip.
  int brokenAt = broken_ ? std::min(MiddleIndex(), n - 2) : -1;
  std::array<Vector2, kMaxPoints> at{};
  for (int i = 0; i < n; ++i) at[static_cast<size_t>(i)] = PointPosition(i);
  const std::array<Vector2, kMaxPoints> was = at;
  // Changes the array alone; the bodies follow after both passes. With segment 1, a point 1.3 away
  // is set to 1, and one 1.05 away stays.
  auto pull = [&](int i, int from) {
    Vector2 d = at[static_cast<size_t>(i)] - at[static_cast<size_t>(from)];
    float dist = d.Magnitude();
    if (dist > seg * kSlack && dist > 0.0f)
      at[static_cast<size_t>(i)] = at[static_cast<size_t>(from)] + d * (seg / dist);
  };
  for (int pass = 0; pass < 2; ++pass) {
    at[0] = StartAnchorPosition();
    for (int i = 1; i < n; ++i) {
      // Skips the broken link, so the far half is not dragged after the near one, and skips the
      // last point while an end body holds it.
      if (i - 1 != brokenAt && !(end_ && i == n - 1)) pull(i, i - 1);
    }
    if (!end_ || broken_) continue;
    at[static_cast<size_t>(n - 1)] = EndAnchorPosition();
    for (int i = n - 2; i >= 1; --i) pull(i, i + 1);
  }
  for (int i = 1; i < n; ++i) {
    if (end_ && i == n - 1) continue;  // held by its pin to the end body
    Vector2 p = at[static_cast<size_t>(i)];
    // An exact comparison works because untouched points keep their copied values. They are not
    // teleported, which would also wake them.
    if (p.x != was[static_cast<size_t>(i)].x || p.y != was[static_cast<size_t>(i)].y) {
      if (Rigidbody2D* rb = PointBody(i)) {
        // Moved back, it keeps none of the speed that carried it out (as a position solver does).
        Vector2 moved = p - was[static_cast<size_t>(i)];
        rb->SetPosition(p);
        // A point that flew outwards at 15 units/s covers 0.3 in a step of 0.02. Moved back by 0.3
        // it loses 0.3 / 0.02 = 15 and stands still.
        if (dt > 0.0f) rb->SetVelocity(rb->velocity() + moved * (1.0f / dt));
      }
    }
  }
  // The end's sideways swing relative to the start.
  if (swingDamping > 0.0f && !broken_) {
    Rigidbody2D* e = end_.Get();
    Rigidbody2D* s = start_.Get();
    if (e && s && !e->isKinematic()) {
      Vector2 v = e->velocity();
      float dvx = v.x - s->velocity().x;
      // Removes a share of the relative x speed: damping 2 and a step of 0.02 take away 4 percent.
      // The cap of 1 stops a large damping from reversing the swing, and y is left to gravity.
      v.x -= dvx * std::min(1.0f, swingDamping * dt);
      e->SetVelocity(v);
    }
  }
}

void Rope2D::Clear() {
  World& w = world();
  // The guard can sit on the end body's object, which is not destroyed here, so it has to be
  // removed by itself. The links and the start pin go with the point objects that carry them.
  if (DistanceJoint2D* g = guard_.Get()) w.Destroy(g);
  if (HingeJoint2D* p = endPin_.Get()) w.Destroy(p);
  for (auto& p : points_) {
    if (Rigidbody2D* rb = p.Get()) w.Destroy(&rb->gameObject());
  }
  points_.clear();
  links_.clear();
  startPin_ = nullptr;
  endPin_ = nullptr;
  guard_ = nullptr;
  broken_ = false;
}

void Rope2D::OnDestroy() { Clear(); }

}  // namespace platform
