/*
 * Turns collider components into Box2D fixtures and answers geometry and contact queries on them.
 * Enabling runs Build, which finds or creates a body, works out the map from the object into body
 * space and hands it to the subclass's BuildShapes; that ends in AddShape, which fills fixtures_.
 * Box2D has no notion of scale, so scale is baked into the points and radii, and a change of
 * geometry goes through Rebuild, while trigger, friction, bounciness and density are changed on
 * the live fixtures. A collider can be built and still have no fixtures when its size or points
 * are unusable, so queries test for an empty list first.
 */
#include "platform/physics/collider2d.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

namespace {
inline b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V2(const b2Vec2& v) { return {v.x, v.y}; }
// Reads back the pointer AddShape stored in the fixture's user data. The const_cast is needed
// because Box2D's accessor is not const.
inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
// The larger of the two axis scales of a map (for radii).
float RadiusScale(const Affine2& m) {
  // A Box2D circle cannot become an ellipse, so uneven scale takes the larger axis: a radius of
  // 0.5 under a scale of (2, 3) becomes 1.5.
  float sx = std::sqrt(m.a * m.a + m.b * m.b);
  float sy = std::sqrt(m.c * m.c + m.d * m.d);
  return std::max(sx, sy);
}
constexpr float kMinEdge = 0.006f;  // Box2D welds points closer than half a linear slop

// Shoelace sum: positive for counter-clockwise points, negative for clockwise. The unit square
// from the origin gives cross products 0, 1, 1, 0, so an area of 1.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0.0f;
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Vector2::Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

// Drops points that repeat their predecessor (and a last one that repeats the first).
void DropRepeats(std::vector<Vector2>& p, bool closed) {
  std::vector<Vector2> out;
  out.reserve(p.size());
  for (Vector2 v : p) {
    // Compares with the last point kept, not the last one read, so small steps add up: points at
    // 0, 0.004 and 0.008 keep the first and the third.
    if (out.empty() || (v - out.back()).Magnitude() > kMinEdge) out.push_back(v);
  }
  if (closed && out.size() > 2 && (out.front() - out.back()).Magnitude() <= kMinEdge) out.pop_back();
  p.swap(out);
}

// Asks for a left turn at every corner. A straight run of three points fails as well, so a square
// with an extra point halfway along a side is sent to triangulation.
bool IsConvexCCW(const std::vector<Vector2>& p) {
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    Vector2 e1 = p[(i + 1) % n] - p[i];
    Vector2 e2 = p[(i + 2) % n] - p[(i + 1) % n];
    if (Vector2::Cross(e1, e2) <= 1e-7f) return false;
  }
  return true;
}

// Expects a counter-clockwise triangle. Points on the border count as inside, so in Triangulate a
// vertex that lies on the cut edge blocks that ear.
bool PointInTriangle(Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
  float d1 = Vector2::Cross(b - a, q - a);
  float d2 = Vector2::Cross(c - b, q - b);
  float d3 = Vector2::Cross(a - c, q - c);
  return d1 >= 0.0f && d2 >= 0.0f && d3 >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon.
void Triangulate(const std::vector<Vector2>& poly, std::vector<std::array<Vector2, 3>>& tris) {
  // Indices of the corners not yet cut off, in polygon order. Working on indices leaves poly
  // untouched and lets the ear test skip its own three corners by identity.
  std::vector<size_t> idx(poly.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  // A pass either removes one corner or leaves the loop, so n corners take at most n - 3 passes
  // and give n - 2 triangles with the final one below: an L of 6 points gives 4.
  while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
    bool clipped = false;
    for (size_t i = 0, n = idx.size(); i < n; ++i) {
      Vector2 a = poly[idx[(i + n - 1) % n]], b = poly[idx[i]], c = poly[idx[(i + 1) % n]];
      if (Vector2::Cross(b - a, c - b) <= 1e-9f) continue;  // reflex or flat
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        size_t v = idx[k];
        if (v == idx[(i + n - 1) % n] || v == idx[i] || v == idx[(i + 1) % n]) continue;
        empty = !PointInTriangle(poly[v], a, b, c);
      }
      if (!empty) continue;
      tris.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple; keep what was found
  }
  // Adds the last triangle. After an early break more than three corners remain, and that rest is
  // left without a shape.
  if (idx.size() == 3) tris.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});
}

}  // namespace

// Does nothing after OnDisable, since built_ is false by then. Otherwise the fixtures must go now,
// because their user data points at this object.
Collider2D::~Collider2D() {
  if (physics_ && built_) Teardown(false);
}

int Collider2D::layer() const { return gameObject().layer(); }

void Collider2D::OnEnable() { Build(); }

// The one caller that asks for EndContactsOf; Rebuild and the destructor pass false.
void Collider2D::OnDisable() { Teardown(true); }

void Collider2D::OnDestroy() {}

void Collider2D::Build() {
  if (built_) return;
  built_ = true;
  physics_ = &world().GetSubsystem<Physics2D>();
  // The id is drawn once and survives rebuilds, so OverlapCollider's ordering by id stays the same
  // when shapes are remade.
  if (id_ == 0) id_ = physics_->NextColliderId();
  cachedLayer = gameObject().layer();
  rigidbody_ = nullptr;
  // Walks up from the collider's own object and takes the nearest rigidbody that is not dying, so
  // several colliders below one rigidbody share its body. With none found, the collider makes a
  // static body of its own.
  for (Transform* t = &transform(); t && !rigidbody_; t = t->parent()) {
    Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
    if (rb && !rb->dying) rigidbody_ = rb;
  }
  const Transform& own = transform();
  Affine2 frame;
  if (rigidbody_) {
    body_ = rigidbody_->EnsureBody();
    // Brings the body in line with its transform first, as the frame below is taken from that
    // transform and the fixtures are placed relative to it.
    rigidbody_->SyncFromTransform();
    const Transform& rt = rigidbody_->transform();
    // The scale is left at 1 on purpose: a body only has position and angle, so the object's scale
    // has to stay in the local map below.
    frame = Affine2::TRS(rt.position().xy(), rt.rotation(), {1.0f, 1.0f});
    ownsBody_ = false;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = B2(own.position().xy());
    def.angle = own.rotation() * Mathf::Deg2Rad;
    body_ = physics_->b2world().CreateBody(&def);
    frame = Affine2::TRS(own.position().xy(), own.rotation(), {1.0f, 1.0f});
    ownsBody_ = true;
  }
  // Maps collider space to body space. For a static collider without a parent, at (3, 0) with
  // scale 2, position and rotation cancel out and only the doubling is left for BuildShapes to
  // apply.
  Affine2 local = frame.Inverse() * own.WorldMatrix();
  // Snapshot of what the shapes were built from; ShapeMoved compares against it to tell whether
  // they are out of date.
  builtScale_ = own.localScale();
  builtBodyScale_ = rigidbody_ ? rigidbody_->transform().localScale() : builtScale_;
  builtLocalPosition_ = own.localPosition();
  builtLocalRotation_ = own.localRotation();
  BuildShapes(local);
  if (rigidbody_) {
    rigidbody_->AttachCollider(this);
    // Has to follow BuildShapes, so that the new fixtures are on the body when its mass is worked
    // out.
    rigidbody_->ApplyMass();
  }
  physics_->RegisterCollider(this);
}

// The one place where fixtures are made. Box2D clones the shape, so callers can pass one from
// their stack. densityScale lets overlapping parts weigh less than the collider's density.
void Collider2D::AddShape(const b2Shape& shape, float densityScale) {
  b2FixtureDef def;
  def.shape = &shape;
  def.density = density_ * densityScale;
  def.friction = material_.friction;
  def.restitution = material_.bounciness;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  // Our contact filter replaces Box2D's, so its filter fields are free: they carry this
  // collider's id, which spares a visit to the collider per contact per step.
  def.filter.categoryBits = static_cast<uint16_t>(id_ & 0xFFFFu);
  // The upper half of the id; categoryBits holds the lower one. Id 65538 (0x10002) is stored as 2
  // and 1, and a reader has to join both halves to get it back.
  def.filter.maskBits = static_cast<uint16_t>(id_ >> 16);
  def.filter.groupIndex = 0;
  fixtures_.push_back(body_->CreateFixture(&def));
}

// Undoes Build and may be called at any time on an unbuilt collider. Box2D refuses to create or
// destroy fixtures and bodies while its world is stepping, so neither this nor Build may run
// inside a contact callback.
void Collider2D::Teardown(bool sendExits) {
  if (!physics_ || !built_) return;
  built_ = false;
  // Comes before the fixtures are destroyed, while the collider's contacts still exist in Box2D.
  if (sendExits) physics_->EndContactsOf(this);
  physics_->BeforeContactsChange();
  if (body_) {
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  }
  fixtures_.clear();
  // Only a static collider destroys the body; a rigidbody's body is shared and stays.
  if (ownsBody_ && body_) physics_->b2world().DestroyBody(body_);
  if (rigidbody_) {
    rigidbody_->DetachCollider(this);
    // Runs after the fixtures are gone, so the remaining colliders alone decide the mass.
    rigidbody_->ApplyMass();
  }
  physics_->UnregisterCollider(this);
  body_ = nullptr;
  rigidbody_ = nullptr;
  ownsBody_ = false;
}

// Unlike Teardown, leaves out DetachCollider, ApplyMass and DestroyBody, since the body's owner is
// already letting go of it. With built_ false, a later Refresh can build again, and Build passes
// over a rigidbody marked dying.
void Collider2D::OnBodyLost() {
  // Called by the body before it goes: take the shapes off it now.
  physics_->BeforeContactsChange();
  if (body_) {
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  }
  fixtures_.clear();
  physics_->UnregisterCollider(this);
  built_ = false;
  body_ = nullptr;
  rigidbody_ = nullptr;
  ownsBody_ = false;
}

// Only drops the pointer and does not destroy the fixture. Without this, a later loop over
// fixtures_ would touch a fixture that no longer exists.
void Collider2D::ForgetFixture(b2Fixture* f) { std::erase(fixtures_, f); }

// Tells whether the shapes no longer fit the transforms they were built from. The comparison is
// exact, with no tolerance, so the smallest change of scale counts.
bool Collider2D::ShapeMoved() const {
  const Transform& t = transform();
  if (t.localScale() != builtScale_) return true;
  if (!rigidbody_) return false;  // a static collider's own moves move its body instead
  const Transform& bt = rigidbody_->transform();
  // On the rigidbody's own object, moving and turning carry the body along and leave the shapes
  // valid; its scale was compared above.
  if (&bt == &t) return false;
  return bt.localScale() != builtBodyScale_ || t.localPosition() != builtLocalPosition_ ||
         t.localRotation() != builtLocalRotation_;
}

// Replaces all fixtures, and a static collider's body too, so pointers to them must not be kept
// across a call. On an unbuilt collider it does nothing: setters store their value first, and the
// next Build reads it.
void Collider2D::Rebuild() {
  if (!built_) return;
  Teardown(false);
  Build();
}

void Collider2D::Refresh() {
  if (built_) {
    Rebuild();
  } else if (isActiveAndEnabled()) {
    Build();
  }
}

// --- settings -------------------------------------------------------------------------------------

void Collider2D::SetOffset(Vector2 o) {
  offset_ = o;
  Rebuild();
}

void Collider2D::SetIsTrigger(bool on) {
  isTrigger_ = on;
  for (b2Fixture* f : fixtures_) f->SetSensor(on);
  // Box2D skips contacts whose bodies are all asleep, so the body is woken to have its touching
  // pairs looked at with the new flag.
  if (body_) body_->SetAwake(true);
}

void Collider2D::SetFriction(float f) {
  material_.friction = std::max(0.0f, f);
  // Box2D mixes friction into a contact when the contact is created, so setting it on the fixture
  // does not by itself change contacts that already exist. The same goes for bounciness.
  for (b2Fixture* fx : fixtures_) fx->SetFriction(material_.friction);
}

void Collider2D::SetBounciness(float b) {
  material_.bounciness = Mathf::Clamp01(b);
  for (b2Fixture* fx : fixtures_) fx->SetRestitution(material_.bounciness);
}

// Copies the two values through the clamping setters; later changes to m do not reach this
// collider.
void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& m) {
  SetFriction(m.friction);
  SetBounciness(m.bounciness);
}

void Collider2D::SetDensity(float d) {
  density_ = std::max(0.0f, d);
  if (fixtures_.empty()) return;
  // Shapes made at half density (capsule ends) keep their share.
  float old = fixtures_.front()->GetDensity();
  float scaleBase = density_;
  for (b2Fixture* f : fixtures_) {
    // Keeps each fixture's ratio to the first one, which has the full density. A capsule at 2, 1,
    // 1 set to density 6 becomes 6, 3, 3.
    float share = old > 0.0f ? f->GetDensity() / old : 1.0f;
    f->SetDensity(scaleBase * share);
  }
  if (rigidbody_) rigidbody_->ApplyMass();
}

// --- geometry -------------------------------------------------------------------------------------

Bounds Collider2D::bounds() const {
  if (fixtures_.empty()) return Bounds{transform().position().xy(), {}};
  b2AABB total{b2Vec2_zero, b2Vec2_zero};
  // The first box has to replace the zero box, not join it; otherwise a shape from (5, 5) to (6,
  // 6) would get bounds reaching back to the origin.
  bool first = true;
  for (b2Fixture* f : fixtures_) {
    const b2Shape* s = f->GetShape();
    // A chain has one child per segment, the other shapes used here have a single one. Looping
    // over children covers both.
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      b2AABB box;
      s->ComputeAABB(&box, body_->GetTransform(), i);
      if (first) {
        total = box;
        first = false;
      } else {
        total.Combine(box);
      }
    }
  }
  return Bounds::FromMinMax(V2(total.lowerBound), V2(total.upperBound));
}

bool Collider2D::FixtureContains(const b2Fixture* f, Vector2 p) {
  if (f->TestPoint(B2(p))) return true;
  // Box2D tests a polygon's core only; a rounded one (edge radius) also holds its rim.
  const b2Shape* s = f->GetShape();
  // A plain polygon has a radius of exactly b2_polygonRadius and stops here; one with an edge
  // radius goes on once its radius exceeds 1.5 times that.
  if (s->GetType() != b2Shape::e_polygon || s->m_radius <= 1.5f * b2_polygonRadius) return false;
  b2CircleShape point;
  point.m_radius = 0.0f;
  b2DistanceInput in;
  in.proxyA.Set(s, 0);
  in.proxyB.Set(&point, 0);
  in.transformA = f->GetBody()->GetTransform();
  in.transformB.Set(B2(p), 0.0f);
  in.useRadii = true;
  b2SimplexCache cache;
  // Zero means no earlier result to start from. Box2D reads this count, so it must be set before
  // each b2Distance call.
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  // With useRadii on, the distance is measured from the rounded rim and never drops below zero, so
  // zero means the point is on or within it.
  return out.distance <= 0.0f;
}

// Edges and chains have no inside in Box2D, so an edge collider answers false even for a point on
// its line.
bool Collider2D::OverlapPoint(Vector2 p) const {
  for (b2Fixture* f : fixtures_) {
    if (FixtureContains(f, p)) return true;
  }
  return false;
}

// Returns p itself when there are no shapes or p is already inside. Otherwise each shape child is
// measured against a circle of radius zero at p, and the nearest surface point wins.
Vector2 Collider2D::ClosestPoint(Vector2 p) const {
  if (fixtures_.empty()) return p;
  if (OverlapPoint(p)) return p;
  b2CircleShape point;
  point.m_radius = 0.0f;
  b2Transform at;
  at.Set(B2(p), 0.0f);
  float best = 1e30f;
  Vector2 result = p;
  for (b2Fixture* f : fixtures_) {
    const b2Shape* s = f->GetShape();
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      b2DistanceInput in;
      in.proxyA.Set(s, i);
      in.proxyB.Set(&point, 0);
      in.transformA = body_->GetTransform();
      in.transformB = at;
      in.useRadii = true;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput out;
      b2Distance(&out, &cache, &in);
      if (out.distance < best) {
        best = out.distance;
        result = V2(out.pointA);
      }
    }
  }
  return result;
}

// Tests each shape child of this collider against each of the other, so two capsules of three
// fixtures cost nine distance and nine overlap tests. pointA lies on this collider, pointB on the
// other.
ColliderDistance2D Collider2D::Distance(const Collider2D& other) const {
  ColliderDistance2D r;
  if (fixtures_.empty() || other.fixtures_.empty()) return r;
  r.isValid = true;
  float best = 1e30f;
  for (b2Fixture* fa : fixtures_) {
    for (b2Fixture* fb : other.fixtures_) {
      const b2Shape* sa = fa->GetShape();
      const b2Shape* sb = fb->GetShape();
      for (int32 i = 0; i < sa->GetChildCount(); ++i) {
        for (int32 k = 0; k < sb->GetChildCount(); ++k) {
          b2DistanceInput in;
          in.proxyA.Set(sa, i);
          in.proxyB.Set(sb, k);
          in.transformA = body_->GetTransform();
          in.transformB = other.body_->GetTransform();
          in.useRadii = true;
          b2SimplexCache cache;
          cache.count = 0;
          b2DistanceOutput out;
          b2Distance(&out, &cache, &in);
          if (out.distance < best) {
            best = out.distance;
            r.pointA = V2(out.pointA);
            r.pointB = V2(out.pointB);
          }
          if (b2TestOverlap(sa, i, sb, k, in.transformA, in.transformB)) r.isOverlapped = true;
        }
      }
    }
  }
  // One overlapping pair is enough to make the whole distance zero, whichever pair gave the
  // closest points.
  r.distance = r.isOverlapped ? 0.0f : best;
  r.normal = (r.pointB - r.pointA).Normalized();
  return r;
}

// --- contacts -------------------------------------------------------------------------------------

int Collider2D::GetContacts(const ContactFilter2D& filter, Collider2D** results, int maxResults) const {
  if (!physics_ || fixtures_.empty()) return 0;
  return physics_->TouchingOf(this, filter, results, maxResults);
}

int Collider2D::TouchingCount(const ContactFilter2D& filter) const {
  if (!physics_ || fixtures_.empty()) return 0;
  // Passes no buffer and uses the return value alone, so it relies on TouchingOf counting matches
  // beyond maxResults.
  return physics_->TouchingOf(this, filter, nullptr, 0);
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  return physics_ && other && physics_->AreTouching(this, other);
}

bool Collider2D::IsTouchingLayers(uint32_t layerMask) const {
  ContactFilter2D f = ContactFilter2D::NoFilter();
  f.SetLayerMask(layerMask);
  return TouchingCount(f) > 0;
}

namespace {
struct OverlapColliderQuery : b2QueryCallback {
  const Collider2D* self;
  b2Fixture* fixture;
  int32 child;
  const ContactFilter2D* filter;
  std::vector<Collider2D*>* out;
  bool ReportFixture(b2Fixture* g) override {
    Collider2D* c = ColliderOf(g);
    // Returning true tells Box2D to go on with the query. Colliders on the same body are skipped,
    // so the parts of one rigidbody do not find each other.
    if (!c || c == self || g->GetBody() == fixture->GetBody() || !filter->Accepts(*c)) return true;
    // A collider can be reported several times, once per fixture or chain segment and again for
    // each of our own shapes, but is listed once.
    if (std::find(out->begin(), out->end(), c) != out->end()) return true;
    const b2Shape* s = g->GetShape();
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      // The query only compares enlarged bounding boxes, so the real shapes still have to be
      // tested.
      if (b2TestOverlap(fixture->GetShape(), child, s, i, fixture->GetBody()->GetTransform(),
                        g->GetBody()->GetTransform())) {
        out->push_back(c);
        break;
      }
    }
    return true;
  }
};
}  // namespace

int Collider2D::OverlapCollider(const ContactFilter2D& filter, Collider2D** results, int maxResults) const {
  if (!physics_ || fixtures_.empty()) return 0;
  static std::vector<Collider2D*> found;  // main thread only; reused so queries do not allocate
  found.clear();
  OverlapColliderQuery q;
  q.self = this;
  q.filter = &filter;
  q.out = &found;
  for (b2Fixture* f : fixtures_) {
    const b2Shape* s = f->GetShape();
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      b2AABB box;
      s->ComputeAABB(&box, body_->GetTransform(), i);
      q.fixture = f;
      q.child = i;
      physics_->b2world().QueryAABB(&q, box);
    }
  }
  // Box2D reports in the order of its internal tree. Sorting by id makes the result repeatable and
  // decides who is cut: with 5 found and room for 3, the three lowest ids are returned.
  std::sort(found.begin(), found.end(), [](const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); });
  int n = std::min(static_cast<int>(found.size()), maxResults);
  for (int i = 0; i < n; ++i) results[i] = found[static_cast<size_t>(i)];
  // A negative maxResults copies nothing and gives 0.
  return std::max(n, 0);
}

// --- shapes ---------------------------------------------------------------------------------------

bool Collider2D::AddPolygon(const std::vector<Vector2>& pts, float radius) {
  if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return false;
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < pts.size(); ++i) v[i] = B2(pts[i]);
  b2PolygonShape shape;
  shape.Set(v, static_cast<int32>(pts.size()));
  shape.m_radius = radius;
  AddShape(shape);
  return true;
}

void BoxCollider2D::SetSize(Vector2 s) {
  size_ = s;
  Rebuild();
}

void BoxCollider2D::SetEdgeRadius(float r) {
  edgeRadius_ = std::max(0.0f, r);
  Rebuild();
}

void BoxCollider2D::BuildShapes(const Affine2& local) {
  Vector2 h = size_ * 0.5f;
  Vector2 o = offset();
  std::vector<Vector2> pts = {local.Apply(o + Vector2{-h.x, -h.y}), local.Apply(o + Vector2{h.x, -h.y}),
                              local.Apply(o + Vector2{h.x, h.y}), local.Apply(o + Vector2{-h.x, h.y})};
  // A negative scale or size on one axis mirrors the corners into clockwise order; this turns them
  // back.
  if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
  // Two neighbouring sides are enough, as the mapped box is a parallelogram and its opposite sides
  // are equal.
  if ((pts[1] - pts[0]).Magnitude() < kMinEdge || (pts[2] - pts[1]).Magnitude() < kMinEdge) {
    Log::Error("BoxCollider2D on '", gameObject().name, "': size ", size_.x, " x ", size_.y,
               " is too small; no shape made");
    return;
  }
  // The radius is added outside the box: a 1 x 1 box with edge radius 0.25 reaches 0.75 from its
  // centre along each axis, plus Box2D's thin skin.
  AddPolygon(pts, b2_polygonRadius + edgeRadius_ * RadiusScale(local));
}

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  Rebuild();
}

void CircleCollider2D::BuildShapes(const Affine2& local) {
  float r = radius_ * RadiusScale(local);
  // Written as a negated comparison so that a NaN radius is rejected along with small and negative
  // ones.
  if (!(r > 0.001f)) {
    Log::Error("CircleCollider2D on '", gameObject().name, "': radius ", radius_, " is too small; no shape made");
    return;
  }
  b2CircleShape c;
  c.m_p = B2(local.Apply(offset()));
  c.m_radius = r;
  AddShape(c);
}

void CapsuleCollider2D::SetSize(Vector2 s) {
  size_ = s;
  Rebuild();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
  direction_ = d;
  Rebuild();
}

void CapsuleCollider2D::BuildShapes(const Affine2& local) {
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float across = std::fabs(vertical ? size_.x : size_.y);
  float along = std::fabs(vertical ? size_.y : size_.x);
  Vector2 o = offset();
  float scale = RadiusScale(local);
  if (!(across * scale > 0.002f)) {
    Log::Error("CapsuleCollider2D on '", gameObject().name, "': size is too small; no shape made");
    return;
  }
  // With hardly any straight part the rectangle's sides would be too short for Box2D, so one
  // circle stands in. A vertical capsule of 1 x 0.8 becomes a circle of radius 0.5.
  if (along <= across + 2.0f * kMinEdge) {
    b2CircleShape c;
    c.m_p = B2(local.Apply(o));
    c.m_radius = 0.5f * std::max(across, along) * scale;
    AddShape(c);
    return;
  }
  float r = across * 0.5f;
  // Half the distance between the end centres. A vertical capsule of 1 x 3 has r = 0.5 and hl = 1:
  // a rectangle from -1 to 1 with circles at both ends, 3 high in all.
  float hl = along * 0.5f - r;
  Vector2 axis = vertical ? Vector2{0.0f, 1.0f} : Vector2{1.0f, 0.0f};
  Vector2 side = vertical ? Vector2{1.0f, 0.0f} : Vector2{0.0f, 1.0f};
  std::vector<Vector2> pts = {local.Apply(o - axis * hl - side * r), local.Apply(o - axis * hl + side * r),
                              local.Apply(o + axis * hl + side * r), local.Apply(o + axis * hl - side * r)};
  // A horizontal capsule lists its corners clockwise even without mirroring, so this is its normal
  // path.
  if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
  AddPolygon(pts, b2_polygonRadius);
  // Two whole end circles at half density weigh as much as the two half circles they stand for.
  for (float s : {-1.0f, 1.0f}) {
    b2CircleShape c;
    c.m_p = B2(local.Apply(o + axis * (hl * s)));
    c.m_radius = r * scale;
    AddShape(c, 0.5f);
  }
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  Rebuild();
}

void PolygonCollider2D::BuildShapes(const Affine2& local) {
  std::vector<Vector2> pts;
  pts.reserve(points_.size());
  for (Vector2 p : points_) pts.push_back(local.Apply(p + offset()));
  DropRepeats(pts, true);
  // Crossing outlines can cancel out: the bow tie (0,0), (1,1), (1,0), (0,1) has a signed area of
  // 0 and is rejected below.
  float area = pts.size() >= 3 ? SignedArea(pts) : 0.0f;
  if (std::fabs(area) < 1e-5f) {
    Log::Error("PolygonCollider2D on '", gameObject().name, "': ", points_.size(),
               " points make no area; no shape made");
    return;
  }
  // Both the convexity test and the ear clipping below expect counter-clockwise order; clockwise
  // points would fail at every convex corner.
  if (area < 0.0f) std::reverse(pts.begin(), pts.end());
  // A small convex outline stays one fixture; anything else becomes one fixture per triangle.
  if (pts.size() <= b2_maxPolygonVertices && IsConvexCCW(pts)) {
    AddPolygon(pts, b2_polygonRadius);
    return;
  }
  std::vector<std::array<Vector2, 3>> tris;
  Triangulate(pts, tris);
  for (auto& t : tris) {
    std::vector<Vector2> tri(t.begin(), t.end());
    // Skips slivers whose corners Box2D would weld together; the other triangles are still added.
    if (std::fabs(SignedArea(tri)) < 1e-6f || (tri[1] - tri[0]).Magnitude() < kMinEdge ||
        (tri[2] - tri[1]).Magnitude() < kMinEdge || (tri[0] - tri[2]).Magnitude() < kMinEdge) {
      continue;
    }
    AddPolygon(tri, b2_polygonRadius);
  }
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  Rebuild();
}

void EdgeCollider2D::SetOneSided(bool on) {
  oneSided_ = on;
  Rebuild();
}

void EdgeCollider2D::SetAdjacentPoints(bool useStart, Vector2 start, bool useEnd, Vector2 end) {
  useAdjacentStart_ = useStart;
  adjacentStart_ = start;
  useAdjacentEnd_ = useEnd;
  adjacentEnd_ = end;
  Rebuild();
}

void EdgeCollider2D::BuildShapes(const Affine2& local) {
  std::vector<Vector2> pts;
  pts.reserve(points_.size());
  for (Vector2 p : points_) pts.push_back(local.Apply(p + offset()));
  // The outline is open, so a last point equal to the first is kept and closes the loop.
  DropRepeats(pts, false);
  if (pts.size() < 2) {
    Log::Error("EdgeCollider2D on '", gameObject().name, "': needs two distinct points, has ", pts.size(),
               "; no shape made");
    return;
  }
  if (!oneSided_) {
    // Each segment is its own fixture: 4 points make 3.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      b2EdgeShape e;
      e.SetTwoSided(B2(pts[i]), B2(pts[i + 1]));
      AddShape(e);
    }
    return;
  }
  // Without a given neighbour the end segment is continued in a straight line: points starting (0,
  // 0), (1, 0) give (-1, 0). Box2D uses these outer points to smooth collisions at the chain's
  // ends and makes no segment for them.
  Vector2 before = useAdjacentStart_ ? local.Apply(adjacentStart_ + offset()) : pts[0] + (pts[0] - pts[1]);
  Vector2 after =
      useAdjacentEnd_ ? local.Apply(adjacentEnd_ + offset()) : pts.back() + (pts.back() - pts[pts.size() - 2]);
  // Box2D's chain is solid on the right of its direction; ours on the left, so walk it backwards.
  std::vector<b2Vec2> verts;
  verts.reserve(pts.size());
  for (size_t i = pts.size(); i-- > 0;) verts.push_back(B2(pts[i]));
  b2ChainShape chain;
  // The vertices run backwards, so the point after our last one comes before the chain's first;
  // hence after is passed ahead of before.
  chain.CreateChain(verts.data(), static_cast<int32>(verts.size()), B2(after), B2(before));
  AddShape(chain);
}

}  // namespace platform
