/*
 * Runs the Box2D world in fixed steps. Each step copies poses set by game code into the bodies,
 * simulates, writes the results back to the transforms, breaks overloaded joints and then reports
 * contacts. Contacts are reduced to one pair per two colliders, sorted by key, and merging the new
 * list with the last one yields the enter, stay and exit events. Callbacks may destroy or rebuild
 * anything, so handles, an ended mark and a lock count protect the lists while they are walked.
 * The queries share found_ and hits_, whose contents last only until the next query.
 */
#include "platform/physics/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

namespace {
inline b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V2(const b2Vec2& v) { return {v.x, v.y}; }
// Null for a fixture that carries no collider; callers check for that. The cast is there because
// Box2D's GetUserData is not const.
inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
// The collider's id, kept in the fixture's filter fields (see Collider2D::AddShape).
inline uint32_t IdOf(const b2Fixture* f) {
  // The low 16 bits are in the category and the high 16 in the mask: id 70000 is category 4464 and
  // mask 1. This works because ContactFilterImpl replaces Box2D's own filter, which would read
  // these fields as layers.
  const b2Filter& filter = f->GetFilterData();
  return static_cast<uint32_t>(filter.categoryBits) | (static_cast<uint32_t>(filter.maskBits) << 16);
}
// Caps casts of infinite distance so that the ray's end point stays finite.
constexpr float kMaxRayLength = 1e6f;

bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

bool ContactFilter2D::Accepts(const Collider2D& other) const {
  if (!useTriggers && other.isTrigger()) return false;
  // Bit n of the mask stands for layer n: layer 3 passes when the mask contains 8.
  if (useLayerMask && !((layerMask >> other.layer()) & 1u)) return false;
  return true;
}

// Box2D's own filter bits are 16-bit; our 32 layers go through the matrix instead.
class Physics2D::ContactFilterImpl : public b2ContactFilter {
 public:
  explicit ContactFilterImpl(Physics2D& p) : physics_(p) {}
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    // Fixtures without a collider have no layer and collide with everything.
    if (!a || !b) return true;
    // Reads the cached layer, which SyncTransformsIn updates together with a refilter, so that
    // pairs already filtered and new ones go by the same layer.
    return physics_.LayersCollide(a->cachedLayer, b->cachedLayer);
  }

 private:
  Physics2D& physics_;
};

// Box2D destroys a body's fixtures and joints with it; the components forget theirs.
class Physics2D::DestructionListenerImpl : public b2DestructionListener {
 public:
  explicit DestructionListenerImpl(Physics2D& p) : physics_(p) {}
  void SayGoodbye(b2Joint* joint) override {
    // Box2D is already destroying this joint, so the component must only drop its pointer;
    // destroying it again would free it twice.
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) {
      j->ForgetJoint();
      physics_.UnregisterJoint(j);
    }
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = ColliderOf(fixture)) c->ForgetFixture(fixture);
  }

 private:
  Physics2D& physics_;
};

// New solid contacts: the approach velocity before the solver takes it away.
class Physics2D::ContactListenerImpl : public b2ContactListener {
 public:
  explicit ContactListenerImpl(Physics2D& p) : physics_(p) {}
  void BeginContact(b2Contact* c) override {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    // Sensor contacts have no contact points, and trigger callbacks carry no velocity.
    if (fa->IsSensor() || fb->IsSensor()) return;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    b2Vec2 at = c->GetManifold()->pointCount > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
    // Velocity of B as seen from A at the contact point: with A at rest and B falling at 5 units/s
    // it is (0, -5). GatherContacts finds the record again by its contact pointer.
    b2Vec2 rel =
        fb->GetBody()->GetLinearVelocityFromWorldPoint(at) - fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
    physics_.begins_.push_back({c, V2(rel)});
  }

 private:
  Physics2D& physics_;
};

Physics2D::Physics2D(World& world)
    : world_(&world),
      b2world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      filter_(std::make_unique<ContactFilterImpl>(*this)),
      destruction_(std::make_unique<DestructionListenerImpl>(*this)),
      listener_(std::make_unique<ContactListenerImpl>(*this)) {
  // Box2D keeps plain pointers to these three, so this object holds them for as long as the world
  // is in use.
  b2world_->SetContactFilter(filter_.get());
  b2world_->SetContactListener(listener_.get());
  b2world_->SetDestructionListener(destruction_.get());
  b2BodyDef def;
  def.type = b2_staticBody;
  // The far end of joints without a connected body. It stays at the origin, and BodyCount leaves
  // it out.
  ground_ = b2world_->CreateBody(&def);
  for (uint32_t& m : matrix_) m = LayerMask::kAll;
  // Room set aside up front, so that steps of ordinary size need not allocate.
  bodies_.reserve(256);
  colliders_.reserve(512);
  touching_.reserve(512);
  previous_.reserve(512);
  events_.reserve(1024);
  details_.reserve(256);
  reshape_.reserve(16);
  order_.reserve(512);
  scratch_.reserve(512);
  begins_.reserve(128);
  hits_.reserve(64);
  found_.reserve(64);
}

Physics2D::~Physics2D() {
  // Components normally go first (the world destroys its objects before its subsystems); any
  // left keep no pointers into a dead simulation.
  for (Rigidbody2D* rb : bodies_) rb->physics_ = nullptr;
}

Physics2D& Physics2D::Current() { return World::Current()->GetSubsystem<Physics2D>(); }

// --- settings -------------------------------------------------------------------------------------

Vector2 Physics2D::gravity() { return V2(Current().b2world_->GetGravity()); }
void Physics2D::SetGravity(Vector2 g) {
  Physics2D& p = Current();
  p.b2world_->SetGravity(B2(g));
  // Sleeping bodies would otherwise hang where they are until something touched them.
  for (b2Body* b = p.b2world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("Physics2D::SetLayerCollision: layers ", a, " and ", b, " must be in 0..31");
    return;
  }
  Physics2D& p = Current();
  if (collide) {
    // Both halves are written to keep the matrix symmetric: layers 3 and 5 use bit 5 of row 3 and
    // bit 3 of row 5.
    p.matrix_[a] |= 1u << b;
    p.matrix_[b] |= 1u << a;
  } else {
    p.matrix_[a] &= ~(1u << b);
    p.matrix_[b] &= ~(1u << a);
  }
  // Pairs already in contact are filtered again.
  for (Collider2D* c : p.colliders_) {
    if (c->cachedLayer == a || c->cachedLayer == b) {
      for (b2Fixture* f : c->fixtures()) f->Refilter();
    }
  }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  // An invalid layer reads as not ignored, without an error.
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return !Current().LayersCollide(a, b);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) { return ValidLayer(layer) ? Current().matrix_[layer] : 0u; }

void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
  if (!ValidLayer(layer)) {
    Log::Error("Physics2D::SetLayerCollisionMask: layer ", layer, " must be in 0..31");
    return;
  }
  // Going pair by pair also updates the other layers' rows: leaving layer 4 out of layer 2's mask
  // takes layer 2 out of layer 4's.
  for (int other = 0; other < 32; ++other) SetLayerCollision(layer, other, (mask >> other) & 1u);
}

// --- registration ---------------------------------------------------------------------------------

void Physics2D::RegisterBody(Rigidbody2D* rb) {
  static uint32_t serial = 0;
  // Breaks ties between bodies of equal depth, so the order of the walk depends on registration
  // and not on addresses.
  rb->serial = ++serial;
  int depth = 0;
  for (Transform* t = rb->transform().parent(); t; t = t->parent()) ++depth;
  // The number of ancestors of the transform; SyncTransformsIn sorts by it.
  rb->depth = depth;
  if (rb->bodyType_ == RigidbodyType2D::Kinematic) ++kinematicBodies_;
  // Records the present pose, so that the next step does not take it for a move by game code.
  rb->synced.Take(rb->transform(), rb->transform().rotation());
  bodies_.push_back(rb);
  bodiesDirty_ = true;
}

void Physics2D::UnregisterBody(Rigidbody2D* rb) {
  // The count drops only if the body was in the list, so unregistering twice does no harm.
  if (std::erase(bodies_, rb) > 0 && rb->bodyType_ == RigidbodyType2D::Kinematic) --kinematicBodies_;
}

// Keeps the count right for registered bodies; GatherContacts skips the kinematic overlap pass
// when it is 0.
void Physics2D::BodyTypeChanged(RigidbodyType2D from, RigidbodyType2D to) {
  if (from == RigidbodyType2D::Kinematic) --kinematicBodies_;
  if (to == RigidbodyType2D::Kinematic) ++kinematicBodies_;
}

void Physics2D::RegisterCollider(Collider2D* c) {
  colliders_.push_back(c);
  c->synced.Take(c->transform(), c->transform().rotation());
}

void Physics2D::UnregisterCollider(Collider2D* c) { std::erase(colliders_, c); }

// Takes joints whether or not they can break now: the limits are public fields that may be set at
// any time, so CheckJointBreaks tests them each step.
void Physics2D::RegisterJoint(Joint2D* j) {
  if (std::find(breakableJoints_.begin(), breakableJoints_.end(), j) == breakableJoints_.end()) {
    breakableJoints_.push_back(j);
  }
}

void Physics2D::UnregisterJoint(Joint2D* j) { std::erase(breakableJoints_, j); }

// --- the step -------------------------------------------------------------------------------------

void Physics2D::SyncTransformsIn() {
  if (bodiesDirty_) {
    // Parents before children, so that writing a parent's pose does not move a child after it.
    std::sort(bodies_.begin(), bodies_.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
      return a->depth != b->depth ? a->depth < b->depth : a->serial < b->serial;
    });
    bodiesDirty_ = false;
  }
  // Set by OnFixedStep just before this runs, so the velocities below are meant for the step about
  // to be taken.
  const float dt = lastDt_;
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b || !b->IsEnabled()) continue;
    const Transform& t = rb->transform();
    if (!rb->synced.Same(t)) {
      // Moved by game code: teleport, keeping the body's winding of its angle.
      float r = t.rotation();
      // Adds the shortest turn to the body's own angle: a body at 725 degrees whose transform goes
      // from 5 to 15 ends at 735, not at 15.
      float angle = b->GetAngle() + Mathf::DeltaAngle(rb->synced.worldRotation, r) * Mathf::Deg2Rad;
      b->SetTransform(B2(t.position().xy()), angle);
      b->SetAwake(true);
      rb->synced.Take(t, r);
    }
    if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
      if (b->GetType() == b2_kinematicBody) {
        if (rb->hasMovePosition_) {
          // The velocity that arrives in exactly one step: a target 1 unit away with a step of
          // 0.02 s gives 50 units/s. Moving by velocity lets the body push what it meets, where a
          // teleport would not.
          b->SetLinearVelocity(B2((rb->movePosition_ - V2(b->GetPosition())) / dt));
        }
        if (rb->hasMoveRotation_) {
          b->SetAngularVelocity((rb->moveRotation_ * Mathf::Deg2Rad - b->GetAngle()) / dt);
        }
        // Tells SyncTransformsOut to stop the body once the step is done.
        rb->movedByTarget_ = true;
      } else {
        // Other body types are placed directly; whichever of position and rotation was not asked
        // for keeps its present value.
        b2Vec2 pos = rb->hasMovePosition_ ? B2(rb->movePosition_) : b->GetPosition();
        float ang = rb->hasMoveRotation_ ? rb->moveRotation_ * Mathf::Deg2Rad : b->GetAngle();
        b->SetTransform(pos, ang);
      }
      b->SetAwake(true);
      // A target serves one step only.
      rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    }
  }
  reshape_.clear();
  for (Collider2D* c : colliders_) {
    int layer = c->gameObject().layer();
    // The cached layer must change before the refilter takes effect, since the contact filter
    // reads it.
    if (layer != c->cachedLayer) {
      c->cachedLayer = layer;
      for (b2Fixture* f : c->fixtures()) f->Refilter();
    }
    if (c->ShapeMoved()) reshape_.push_back(c);
    // Only colliders with a static body of their own follow their transform here; the rest ride on
    // their rigidbody.
    if (!c->ownsBody()) continue;
    const Transform& t = c->transform();
    if (!c->synced.Same(t)) {
      float r = t.rotation();
      c->body()->SetTransform(B2(t.position().xy()), r * Mathf::Deg2Rad);
      c->synced.Take(t, r);
    }
  }
  // Rebuilt after the walk: rebuilding re-registers the collider.
  for (Collider2D* c : reshape_) c->Refresh();
}

void Physics2D::SyncTransformsOut() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b || !b->IsEnabled()) continue;
    if (rb->movedByTarget_) {
      // The velocity was only meant to reach the target; left in place, it would carry the body
      // past it in the next step.
      b->SetLinearVelocity(b2Vec2_zero);
      b->SetAngularVelocity(0.0f);
      rb->movedByTarget_ = false;
    } else if (b->GetType() == b2_staticBody || (!b->IsAwake() && rb->depth == 0)) {
      // A sleeping body under another object is still written: its parent may have moved it.
      continue;
    }
    Transform& t = rb->transform();
    const b2Vec2& p = b->GetPosition();
    // The body's angle may have wound through many turns, while the transform gets it normalized.
    float degrees = Mathf::NormalizeAngle(b->GetAngle() * Mathf::Rad2Deg);
    if (!t.parent()) {
      // Without a parent, local and world pose are the same, so the conversion is skipped. The z
      // coordinate is kept because physics knows only x and y.
      t.SetLocalPosition({p.x, p.y, t.localPosition().z});
      t.SetLocalRotation(degrees);
    } else {
      t.SetPositionAndRotation({p.x, p.y, t.position().z}, degrees);
    }
    // Recorded so that the next SyncTransformsIn does not mistake this write for a move by game
    // code.
    rb->synced.Take(t, degrees);
  }
}

void Physics2D::CheckJointBreaks(float dt) {
  if (breakableJoints_.empty()) return;
  float inv = dt > 0.0f ? 1.0f / dt : 0.0f;
  // Break unregisters the joint and runs a callback that may remove others. Walking backwards and
  // checking the index again keeps it within the list as it shrinks.
  for (size_t i = breakableJoints_.size(); i-- > 0;) {
    if (i >= breakableJoints_.size()) continue;
    Joint2D* j = breakableJoints_[i];
    b2Joint* bj = j->joint();
    if (!bj || !j->Breakable()) continue;
    // Reaction impulse divided by the step time. A joint loaded exactly at its limit holds; only
    // more than that breaks it.
    float force = bj->GetReactionForce(inv).Length();
    float torque = std::fabs(bj->GetReactionTorque(inv));
    if (force > j->breakForce || torque > j->breakTorque) j->Break();
  }
}

void Physics2D::OnFixedStep(World&, float dt) {
  if (dt <= 0.0f) return;
  lastDt_ = dt;
  SyncTransformsIn();
  // Cleared just before the step, which fills it again through BeginContact.
  begins_.clear();
  b2world_->Step(dt, velocityIterations, positionIterations);
  // Done before joints break and contacts are dispatched, so callbacks see the transforms as they
  // are after the step.
  SyncTransformsOut();
  CheckJointBreaks(dt);
  GatherContacts();
  DispatchContacts();
}

// --- contacts -------------------------------------------------------------------------------------

namespace {
// Finds trigger overlaps between a kinematic body and static or other kinematic ones. Box2D makes
// contacts only where at least one body is dynamic, so these pairs would otherwise go unreported.
struct KinematicOverlapQuery : b2QueryCallback {
  Physics2D* physics;
  b2Fixture* self;
  int32 childSelf;
  Collider2D* selfCollider;
  void (*emit)(void*, Collider2D*, Collider2D*);
  void* ctx;
  bool ReportFixture(b2Fixture* g) override {
    if (g->GetBody() == self->GetBody()) return true;
    b2BodyType type = g->GetBody()->GetType();
    if (type == b2_dynamicBody) return true;  // Box2D makes those contacts itself
    // Two solid shapes on non-dynamic bodies do not report each other; at least one must be a
    // trigger.
    if (!self->IsSensor() && !g->IsSensor()) return true;
    Collider2D* other = ColliderOf(g);
    if (!other || other == selfCollider) return true;
    // Two kinematic bodies: counted once, from the collider made first.
    if (type == b2_kinematicBody && other->id() < selfCollider->id()) return true;
    if (!physics->LayersCollide(selfCollider->cachedLayer, other->cachedLayer)) return true;
    const b2Shape* gs = g->GetShape();
    // A chain shape has one child per segment; a single overlapping child is enough for the pair.
    for (int32 ci = 0; ci < gs->GetChildCount(); ++ci) {
      if (b2TestOverlap(self->GetShape(), childSelf, gs, ci, self->GetBody()->GetTransform(),
                        g->GetBody()->GetTransform())) {
        emit(ctx, selfCollider, other);
        break;
      }
    }
    return true;
  }
};
}  // namespace

void Physics2D::OverlapPassForKinematic(Rigidbody2D* rb) {
  b2Body* body = rb->body_;
  KinematicOverlapQuery q;
  q.physics = this;
  q.ctx = this;
  q.emit = [](void* ctx, Collider2D* a, Collider2D* b) {
    auto* self = static_cast<Physics2D*>(ctx);
    ContactPair p;
    // Lower id first, as in GatherContacts, so that a pair has the same key whichever side found
    // it: ids 7 and 3 give 3 in the upper half and 7 in the lower.
    if (a->id() > b->id()) std::swap(a, b);
    p.a = a;
    p.b = b;
    p.key = (static_cast<uint64_t>(a->id()) << 32) | b->id();
    p.ha = a->GetHandle();
    p.hb = b->GetHandle();
    p.trigger = true;
    self->touching_.push_back(p);
  };
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    Collider2D* c = ColliderOf(f);
    // A layer that collides with nothing overlaps nothing: no broad-phase query.
    if (!c || matrix_[c->cachedLayer] == 0) continue;
    q.self = f;
    q.selfCollider = c;
    const b2Shape* s = f->GetShape();
    for (int32 ci = 0; ci < s->GetChildCount(); ++ci) {
      b2AABB box;
      // The box only narrows the candidates; ReportFixture then tests the actual shapes.
      s->ComputeAABB(&box, body->GetTransform(), ci);
      q.childSelf = ci;
      b2world_->QueryAABB(&q, box);
    }
  }
}

void Physics2D::GatherContacts() {
  // The last step's pairs become the ones to compare with, and the two buffers trade places so
  // that their memory is reused.
  previous_.swap(touching_);
  touching_.clear();
  details_.clear();
  for (b2Contact* c = b2world_->GetContactList(); c; c = c->GetNext()) {
    // Box2D also lists contacts whose bounding boxes merely overlap; those do not count as
    // touching.
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) continue;
    // Ids from the fixtures: no need to visit the colliders for pairs that go on touching.
    uint32_t ia = IdOf(fa), ib = IdOf(fb);
    bool flipped = ia > ib;
    ContactPair& p = touching_.emplace_back();
    p.a = flipped ? cb : ca;
    p.b = flipped ? ca : cb;
    p.key = flipped ? (static_cast<uint64_t>(ib) << 32) | ia : (static_cast<uint64_t>(ia) << 32) | ib;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    // Trigger pairs carry no contact pointer, so Detail has nothing to read for them.
    if (p.trigger) continue;
    p.contact = c;
    p.flipped = flipped;
    for (const BeginRecord& r : begins_) {
      if (r.contact == c) {
        // Turned round along with the pair, so it is the velocity of p.b relative to p.a whatever
        // order Box2D used.
        p.approach = flipped ? -r.relativeVelocity : r.relativeVelocity;
        p.began = true;
      }
    }
  }
  if (kinematicBodies_ > 0) {
    for (Rigidbody2D* rb : bodies_) {
      if (rb->bodyType_ == RigidbodyType2D::Kinematic && rb->body_ && rb->body_->IsEnabled()) {
        OverlapPassForKinematic(rb);
      }
    }
  }
  // Sorted by key (through a small array of keys, cheaper to sort than the records), one pair per
  // two colliders whatever the number of shapes between them.
  order_.clear();
  for (uint32_t i = 0; i < touching_.size(); ++i) order_.push_back({touching_[i].key, i});
  std::sort(order_.begin(), order_.end());
  scratch_.clear();
  for (size_t i = 0; i < order_.size(); ++i) {
    // Equal keys are neighbours after sorting and the one found first is kept: keys 9, 4, 9 at
    // indices 0, 1, 2 leave index 1 and then index 0.
    if (i > 0 && order_[i].first == order_[i - 1].first) continue;
    scratch_.push_back(touching_[order_[i].second]);
  }
  touching_.swap(scratch_);

  events_.clear();
  size_t i = 0, j = 0;
  const size_t np = previous_.size(), nc = touching_.size();
  // Walks two lists sorted by key side by side. With previous keys 2 and 5 and current keys 5 and
  // 8, the result is Exit 2, Stay 5, Enter 8.
  while (i < np || j < nc) {
    if (j == nc || (i < np && previous_[i].key < touching_[j].key)) {
      events_.push_back({EventKind::Exit, false, static_cast<uint32_t>(i++)});
    } else if (i == np || touching_[j].key < previous_[i].key) {
      ContactPair& p = touching_[j];
      // Handles are taken when a pair starts, while both colliders are in the world. Later steps
      // copy them, which avoids visiting the colliders of lasting pairs.
      p.ha = p.a->GetHandle();
      p.hb = p.b->GetHandle();
      events_.push_back({EventKind::Enter, true, static_cast<uint32_t>(j++)});
    } else if (touching_[j].trigger != previous_[i].trigger) {
      // A collider turned into a trigger (or back): the old kind of contact ends, the new begins.
      events_.push_back({EventKind::Exit, false, static_cast<uint32_t>(i++)});
      ContactPair& p = touching_[j];
      p.ha = p.a->GetHandle();
      p.hb = p.b->GetHandle();
      events_.push_back({EventKind::Enter, true, static_cast<uint32_t>(j++)});
    } else {
      touching_[j].ha = previous_[i].ha;
      touching_[j].hb = previous_[i].hb;
      // What Deliver learned about missing listeners is carried on together with its epoch, so
      // lasting pairs that nobody listens to stay cheap.
      touching_[j].silent[0] = previous_[i].silent[0];
      touching_[j].silent[1] = previous_[i].silent[1];
      touching_[j].epoch = previous_[i].epoch;
      events_.push_back({EventKind::Stay, true, static_cast<uint32_t>(j++)});
      ++i;
    }
  }
}

// Works out points, normal and velocity the first time a listener needs them and caches them for
// the step. A pair without a contact or cached detail gets an empty result.
const Physics2D::ContactDetail& Physics2D::Detail(ContactPair& p) {
  static const ContactDetail kNone;
  if (p.detail >= 0) return details_[static_cast<size_t>(p.detail)];
  if (!p.contact) return kNone;
  const auto* c = static_cast<const b2Contact*>(p.contact);
  ContactDetail& d = details_.emplace_back();
  // The pair keeps an index, not a pointer, because details_ may move its contents when it grows.
  // For the same reason the returned reference is good only until another detail is added.
  p.detail = static_cast<int>(details_.size() - 1);
  b2WorldManifold wm;
  c->GetWorldManifold(&wm);
  const b2Manifold* m = c->GetManifold();
  float sign = p.flipped ? -1.0f : 1.0f;
  // Box2D's normal points from fixture A to fixture B; with the sign it points from p.a to p.b.
  d.normal = V2(wm.normal) * sign;
  d.pointCount = std::min<int>(m->pointCount, 2);
  for (int i = 0; i < d.pointCount; ++i) {
    d.points[i].point = V2(wm.points[i]);
    d.points[i].separation = wm.separations[i];
    d.points[i].normalImpulse = m->points[i].normalImpulse;
    d.points[i].tangentImpulse = m->points[i].tangentImpulse;
  }
  // By now the solver has changed the velocities of a new contact, so the approach recorded in
  // BeginContact is used. Lasting contacts use the present velocities at the first point.
  if (p.began) {
    d.relativeVelocity = p.approach;
  } else {
    const b2Body* ba = c->GetFixtureA()->GetBody();
    const b2Body* bb = c->GetFixtureB()->GetBody();
    b2Vec2 at = d.pointCount > 0 ? wm.points[0] : ba->GetWorldCenter();
    d.relativeVelocity = V2(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at)) * sign;
  }
  return details_[static_cast<size_t>(p.detail)];
}

void Physics2D::BeforeContactsChange() {
  if (locked_ == 0) return;
  for (ContactPair& p : touching_) {
    // During a dispatch, details not yet read are saved before the pointers go, so that events
    // still to be delivered can describe their contact.
    if (p.contact && p.detail < 0 && !p.ended) Detail(p);
    p.contact = nullptr;  // may go now; what it said is kept
  }
}

void Physics2D::Unlock() {
  // Pending events refer to pairs by index, so ended ones may be erased only when the outermost
  // walk is over. Erasing keeps the rest in key order, which the next merge needs.
  if (--locked_ == 0) std::erase_if(touching_, [](const ContactPair& p) { return p.ended; });
}

uint8_t Physics2D::KindBit(EventKind kind, bool trigger) {
  // Indexed by the kind's value, so the rows must stay in the order enter, stay, exit.
  static constexpr uint8_t kTriggerBits[3] = {Component::kTriggerEnterBit, Component::kTriggerStayBit,
                                              Component::kTriggerExitBit};
  static constexpr uint8_t kCollisionBits[3] = {Component::kCollisionEnterBit, Component::kCollisionStayBit,
                                                Component::kCollisionExitBit};
  return (trigger ? kTriggerBits : kCollisionBits)[static_cast<int>(kind)];
}

// The pointer is only compared, not followed, so it may be stale. Comparing it with what the
// handle resolves to shows whether the collider still exists.
bool Physics2D::Alive(const Collider2D* c, Handle h) {
  return c && ObjectRegistry::Get().Resolve(h) == static_cast<const Object*>(c);
}

void Physics2D::DispatchContacts() {
  ++locked_;
  for (size_t e = 0; e < events_.size(); ++e) {
    // Copied, so that the event stays fixed while callbacks run.
    const PendingEvent ev = events_[e];
    // Exit events point into the previous step's pairs, the others into the current ones.
    ContactPair& p = ev.fromCurrent ? touching_[ev.index] : previous_[ev.index];
    if (p.ended) continue;
    if (p.epoch == GameObject::ComponentsEpoch()) {
      // Nobody listens on either side: no need to look at the colliders at all.
      uint8_t bit = KindBit(ev.kind, p.trigger);
      // A bit must be set for both sides before the pair can be skipped.
      if (p.silent[0] & p.silent[1] & bit) continue;
    }
    if (!Alive(p.a, p.ha) || !Alive(p.b, p.hb)) continue;
    // An earlier callback may have taken a collider out of the world. Enter and stay then no
    // longer apply, but an exit is still owed.
    if (ev.kind != EventKind::Exit && (!p.a->IsInWorld() || !p.b->IsInWorld())) continue;
    // Side a hears first. Only if a callback really ran can anything have changed, so only then
    // are the checks repeated before side b.
    if (Deliver(ev.kind, p, true)) {
      // Callbacks ran: what they did may end this pair or its colliders.
      if (p.ended && ev.kind != EventKind::Exit) continue;
      if (!Alive(p.a, p.ha) || !Alive(p.b, p.hb)) continue;
    }
    Deliver(ev.kind, p, false);
  }
  Unlock();
}

// Sends one event to the components on one side of a pair and returns whether a callback ran. The
// collision data is built only once an enabled listener turns up.
bool Physics2D::Deliver(EventKind kind, ContactPair& p, bool receiverIsA) {
  const uint8_t bit = KindBit(kind, p.trigger);
  if (p.epoch != GameObject::ComponentsEpoch()) {
    // What is known about missing listeners holds for one components epoch only; in a new one it
    // is found out afresh.
    p.silent[0] = p.silent[1] = 0;
    p.epoch = GameObject::ComponentsEpoch();
  }
  if (p.silent[receiverIsA ? 0 : 1] & bit) return false;  // nobody listens: nothing to do
  const ObjectRegistry& registry = ObjectRegistry::Get();
  Collider2D* self = receiverIsA ? p.a : p.b;
  Collider2D* other = receiverIsA ? p.b : p.a;
  const Handle hs = receiverIsA ? p.ha : p.hb;
  const Handle ho = receiverIsA ? p.hb : p.ha;
  auto bothAlive = [&] {
    return registry.Resolve(hs) == static_cast<Object*>(self) && registry.Resolve(ho) == static_cast<Object*>(other);
  };

  std::optional<Collision2D> col;  // made only when someone listens
  bool called = false;
  bool ready = false;  // both colliders checked alive (and the collision filled in)
  auto prepare = [&] {
    ready = true;
    if (!bothAlive()) return false;
    if (p.trigger) return true;
    Collision2D& c = col.emplace();
    c.collider = other;
    c.otherCollider = self;
    c.rigidbody = other->attachedRigidbody();
    c.otherRigidbody = self->attachedRigidbody();
    c.gameObject = &other->gameObject();
    c.transform = &other->transform();
    // The stored normal runs from a to b. For a box b resting on ground a it is (0, 1): the box
    // receives (0, 1) and the ground (0, -1).
    float sign = receiverIsA ? -1.0f : 1.0f;  // from the other side towards the receiver
    if (kind == EventKind::Exit) {
      // An exit reads nothing from the contact, which may be gone. It reports the approach
      // velocity only if the pair's record is the one in which it began, and zero otherwise.
      c.relativeVelocity = (p.began ? p.approach : Vector2{}) * -sign;
      return true;
    }
    const ContactDetail& d = Detail(p);
    // Velocity of the other side relative to the receiver: for a box b falling at 5 units/s onto
    // ground a, the ground gets (0, -5) and the box (0, 5).
    c.relativeVelocity = d.relativeVelocity * -sign;
    c.contactCount = d.pointCount;
    for (int i = 0; i < c.contactCount; ++i) {
      c.contacts[static_cast<size_t>(i)] = d.points[i];
      c.contacts[static_cast<size_t>(i)].normal = d.normal * sign;
    }
    return true;
  };

  // The collider's own object, then its body's object when that is another one.
  GameObject* own = &self->gameObject();
  GameObject* bodyObject = nullptr;
  if (Rigidbody2D* rb = self->attachedRigidbody()) {
    if (&rb->gameObject() != own) bodyObject = &rb->gameObject();
  }
  bool silent = true;

  // Kept as handles because callbacks on the first object may destroy the second.
  Handle targets[2] = {own->GetHandle(), bodyObject ? bodyObject->GetHandle() : Handle{}};
  for (const Handle& target : targets) {
    if (!target) continue;
    auto* go = static_cast<GameObject*>(registry.Resolve(target));
    bool checked = false;  // the object's activity, looked at once someone listens
    // Goes by index and reads the size each time, since a callback may add or remove components.
    for (size_t i = 0; go && i < go->components().size(); ++i) {
      Component* comp = go->components()[i].get();
      // Components that keep the empty default are skipped once found out.
      if (comp->contactDefaults() & bit) continue;
      // Set even for a disabled component: it does listen, so the side must not be remembered as
      // silent in case it is enabled later.
      silent = false;
      if (!comp->enabled()) continue;
      if (!ready && !prepare()) return called;
      if (!checked) {
        if (!go->activeInHierarchy()) break;
        checked = true;
      }
      called = true;
      if (p.trigger) {
        switch (kind) {
          case EventKind::Enter: comp->OnTriggerEnter2D(other); break;
          case EventKind::Stay: comp->OnTriggerStay2D(other); break;
          case EventKind::Exit: comp->OnTriggerExit2D(other); break;
        }
      } else {
        switch (kind) {
          case EventKind::Enter: comp->OnCollisionEnter2D(*col); break;
          case EventKind::Stay: comp->OnCollisionStay2D(*col); break;
          case EventKind::Exit: comp->OnCollisionExit2D(*col); break;
        }
      }
      // The callback may have destroyed or deactivated anything.
      if (!bothAlive()) return true;
      go = static_cast<GameObject*>(registry.Resolve(target));
      if (!go || !go->activeInHierarchy()) break;
    }
  }
  // Reached only when the walk was not cut short by a destroyed collider.
  if (silent) p.silent[receiverIsA ? 0 : 1] |= bit;
  return called;
}

void Physics2D::EndContactsOf(Collider2D* c) {
  // Marked now, removed once no dispatch walks the list.
  ++locked_;
  for (size_t i = 0; i < touching_.size(); ++i) {
    ContactPair& p = touching_[i];
    if (p.ended || (p.a != c && p.b != c)) continue;
    // Marked before the callbacks, so that a nested call for the same collider skips this pair and
    // its exit is sent just once.
    p.ended = true;
    if (Deliver(EventKind::Exit, p, true) && (!Alive(p.a, p.ha) || !Alive(p.b, p.hb))) continue;
    Deliver(EventKind::Exit, p, false);
  }
  Unlock();
}

// Without a results array it counts every match; with one it stops at maxResults.
int Physics2D::TouchingOf(const Collider2D* c, const ContactFilter2D& filter, Collider2D** results,
                          int maxResults) const {
  int n = 0;
  for (const ContactPair& p : touching_) {
    if (p.ended || (p.a != c && p.b != c)) continue;
    Collider2D* other = p.a == c ? p.b : p.a;
    // The handle is checked before the filter, because the filter reads the collider itself.
    if (!Alive(other, p.a == c ? p.hb : p.ha) || !filter.Accepts(*other)) continue;
    if (results) {
      if (n >= maxResults) break;
      results[n] = other;
    }
    ++n;
  }
  return n;
}

bool Physics2D::AreTouching(const Collider2D* a, const Collider2D* b) const {
  for (const ContactPair& p : touching_) {
    if (!p.ended && ((p.a == a && p.b == b) || (p.a == b && p.b == a))) return true;
  }
  return false;
}

// --- queries --------------------------------------------------------------------------------------

namespace {
struct PointQuery : b2QueryCallback {
  b2Vec2 point;
  uint32_t mask;
  std::vector<Collider2D*>* out;
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !((mask >> c->layer()) & 1u) || !Collider2D::FixtureContains(f, V2(point))) return true;
    // A collider made of several fixtures is listed once.
    if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return true;
  }
};

struct ShapeQuery : b2QueryCallback {
  const b2Shape* shape;
  uint32_t mask;
  std::vector<Collider2D*>* out;
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !((mask >> c->layer()) & 1u)) return true;
    // Looked up before the overlap test, so further fixtures of a collider already found cost no
    // geometry.
    if (std::find(out->begin(), out->end(), c) != out->end()) return true;
    b2Transform identity;
    identity.SetIdentity();
    const b2Shape* s = f->GetShape();
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      // The query shape is already in world coordinates, hence the identity transform on its side.
      if (b2TestOverlap(shape, 0, s, i, identity, f->GetBody()->GetTransform())) {
        out->push_back(c);
        break;
      }
    }
    return true;
  }
};

struct RayQuery : b2RayCastCallback {
  uint32_t mask;
  bool all = false;
  std::vector<RaycastHit2D>* out;
  b2Fixture* best = nullptr;
  b2Vec2 bestPoint, bestNormal;
  float bestFraction = 2.0f;
  // The return value steers Box2D's cast: -1 passes over this fixture, 1 goes on with the full
  // ray, and the hit's fraction cuts the ray there so that farther fixtures drop out.
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!c || !((mask >> c->layer()) & 1u)) return -1.0f;
    if (all) {
      RaycastHit2D h;
      h.collider = c;
      h.point = V2(point);
      h.normal = V2(normal);
      h.fraction = fraction;
      out->push_back(h);
      return 1.0f;
    }
    // Equal fractions: the collider made first wins, whatever order the tree reports.
    if (fraction < bestFraction || (fraction == bestFraction && best && c->id() < ColliderOf(best)->id())) {
      best = f;
      bestPoint = point;
      bestNormal = normal;
      bestFraction = fraction;
    }
    return fraction;
  }
};

void FillHit(RaycastHit2D& h, float length) {
  h.rigidbody = h.collider->attachedRigidbody();
  h.transform = &h.collider->transform();
  // The fraction runs along the cast: 0.25 of a length of 8 is a distance of 2.
  h.distance = h.fraction * length;
}

bool ById(const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); }
}  // namespace

int Physics2D::OverlapPointImpl(Vector2 point, uint32_t mask) {
  found_.clear();
  PointQuery q;
  q.point = B2(point);
  q.mask = mask;
  q.out = &found_;
  b2AABB box;
  // A tiny box stands in for the point in the broad phase; FixtureContains then makes the real
  // test.
  box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
  b2world_->QueryAABB(&q, box);
  // Sorting by id makes the order, and with it found_[0], independent of how Box2D's tree is laid
  // out.
  std::sort(found_.begin(), found_.end(), ById);
  return static_cast<int>(found_.size());
}

int Physics2D::OverlapShapeImpl(const void* shapePtr, uint32_t mask) {
  const auto* shape = static_cast<const b2Shape*>(shapePtr);
  found_.clear();
  ShapeQuery q;
  q.shape = shape;
  q.mask = mask;
  q.out = &found_;
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  // Only child 0 is measured and tested, so the shape must be a single piece such as a circle or a
  // polygon, given in world coordinates.
  shape->ComputeAABB(&box, identity, 0);
  b2world_->QueryAABB(&q, box);
  std::sort(found_.begin(), found_.end(), ById);
  return static_cast<int>(found_.size());
}

RaycastHit2D Physics2D::RaycastImpl(Vector2 origin, Vector2 direction, float distance, uint32_t mask) {
  RaycastHit2D hit;
  Vector2 dir = direction.Normalized();
  // A cast that starts inside a collider hits it at once (this is also the whole of a cast
  // without length or direction).
  if (OverlapPointImpl(origin, mask) > 0) {
    // With several colliders around the origin, the one with the lowest id wins.
    hit.collider = found_[0];
    hit.point = origin;
    hit.normal = -dir;
    FillHit(hit, 0.0f);
    return hit;
  }
  // Written as a negated comparison so that a NaN distance is refused as well.
  if (dir == Vector2::zero() || !(distance > 0.0f)) return hit;
  float length = std::min(distance, kMaxRayLength);
  RayQuery q;
  q.mask = mask;
  b2world_->RayCast(&q, B2(origin), B2(origin + dir * length));
  if (!q.best) return hit;
  hit.collider = ColliderOf(q.best);
  hit.point = V2(q.bestPoint);
  hit.normal = V2(q.bestNormal);
  hit.fraction = q.bestFraction;
  FillHit(hit, length);
  return hit;
}

int Physics2D::RaycastAllImpl(Vector2 origin, Vector2 direction, float distance, uint32_t mask) {
  hits_.clear();
  Vector2 dir = direction.Normalized();
  // Colliders holding the origin are added by hand with the origin as their hit point, since a
  // Box2D ray does not report a shape it starts inside.
  int inside = OverlapPointImpl(origin, mask);
  for (int i = 0; i < inside; ++i) {
    RaycastHit2D h;
    h.collider = found_[static_cast<size_t>(i)];
    h.point = origin;
    h.normal = -dir;
    hits_.push_back(h);
  }
  float length = std::min(distance, kMaxRayLength);
  if (dir != Vector2::zero() && distance > 0.0f) {
    RayQuery q;
    q.mask = mask;
    q.all = true;
    q.out = &hits_;
    b2world_->RayCast(&q, B2(origin), B2(origin + dir * length));
  }
  std::sort(hits_.begin(), hits_.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id() < b.collider->id();
  });
  // One hit per collider: its nearest.
  size_t w = 0;
  for (size_t r = 0; r < hits_.size(); ++r) {
    bool seen = false;
    // The hits are sorted by fraction, so the first one seen of each collider is its nearest: A at
    // 0.2, B at 0.3, A at 0.6 leaves A at 0.2 and B at 0.3.
    for (size_t k = 0; k < w; ++k) seen |= hits_[k].collider == hits_[r].collider;
    if (!seen) hits_[w++] = hits_[r];
  }
  hits_.resize(w);
  for (RaycastHit2D& h : hits_) FillHit(h, length);
  return static_cast<int>(hits_.size());
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
  return Current().RaycastImpl(origin, direction, distance, layerMask);
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, RaycastHit2D* results,
                          int maxResults) {
  Physics2D& p = Current();
  int n = std::min(p.RaycastAllImpl(origin, direction, distance, layerMask), maxResults);
  for (int i = 0; i < n; ++i) results[i] = p.hits_[static_cast<size_t>(i)];
  // A negative maxResults copies nothing and returns 0.
  return std::max(n, 0);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
  Physics2D& p = Current();
  p.RaycastAllImpl(origin, direction, distance, layerMask);
  // Returned as a copy, so it stays valid after later queries reuse hits_.
  return p.hits_;
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, uint32_t layerMask) {
  return Current().RaycastImpl(start, end - start, (end - start).Magnitude(), layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
  Physics2D& p = Current();
  return p.OverlapPointImpl(point, layerMask) > 0 ? p.found_[0] : nullptr;
}

int Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask, Collider2D** results, int maxResults) {
  Physics2D& p = Current();
  int n = std::min(p.OverlapPointImpl(point, layerMask), maxResults);
  for (int i = 0; i < n; ++i) results[i] = p.found_[static_cast<size_t>(i)];
  return std::max(n, 0);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask) {
  Physics2D& p = Current();
  p.OverlapPointImpl(point, layerMask);
  return p.found_;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
  Collider2D* out = nullptr;
  // found_ is sorted by id, so the single result is the collider with the lowest id.
  return OverlapCircleAll(center, radius, layerMask, &out, 1) > 0 ? out : nullptr;
}

int Physics2D::OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask, Collider2D** results,
                                int maxResults) {
  Physics2D& p = Current();
  b2CircleShape circle;
  circle.m_p = B2(center);
  // A negative radius is treated as 0, which tests a single point.
  circle.m_radius = std::max(radius, 0.0f);
  int n = std::min(p.OverlapShapeImpl(&circle, layerMask), maxResults);
  for (int i = 0; i < n; ++i) results[i] = p.found_[static_cast<size_t>(i)];
  return std::max(n, 0);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, uint32_t layerMask) {
  Collider2D* out = nullptr;
  return OverlapBoxAll(center, size, angle, layerMask, &out, 1) > 0 ? out : nullptr;
}

int Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, uint32_t layerMask, Collider2D** results,
                             int maxResults) {
  Physics2D& p = Current();
  b2PolygonShape box;
  // Box2D takes half extents. Negative sizes count as positive, and the floor of 0.001 keeps a
  // flat box a valid polygon: size (4, 0) gives half extents 2 and 0.001.
  box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 0.001f), std::max(std::fabs(size.y) * 0.5f, 0.001f), B2(center),
               angle * Mathf::Deg2Rad);
  int n = std::min(p.OverlapShapeImpl(&box, layerMask), maxResults);
  for (int i = 0; i < n; ++i) results[i] = p.found_[static_cast<size_t>(i)];
  return std::max(n, 0);
}

// --- state ----------------------------------------------------------------------------------------

uint64_t Physics2D::StateHash() const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    uint32_t bits;
    // Works on the raw bits, so results that differ only in the last digit, or 0 and -0, are told
    // apart.
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  // The order of Box2D's body list matters as well: equal states give equal hashes only if the
  // bodies are listed in the same order.
  for (const b2Body* b = b2world_->GetBodyList(); b; b = b->GetNext()) {
    mix(b->GetPosition().x);
    mix(b->GetPosition().y);
    mix(b->GetAngle());
    mix(b->GetLinearVelocity().x);
    mix(b->GetLinearVelocity().y);
    mix(b->GetAngularVelocity());
  }
  return h;
}

// Leaves out the ground body made in the constructor.
int Physics2D::BodyCount() const { return b2world_->GetBodyCount() - 1; }

}  // namespace platform
