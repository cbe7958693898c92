/*
 * Wraps one Box2D body in a scene component. Settings live in members: until the body exists they
 * are only stored, and EnsureBody copies them in; later the setters also push them to the body.
 * Angles are degrees here and radians in Box2D. The pose is shared with the transform, and
 * `synced` records the last state both agreed on, so that a move by game code shows up as a
 * difference. Disabling, retyping or destroying the body drops its contacts, so
 * BeforeContactsChange has to run before each of these. ApplyMass must follow changes that make
 * Box2D recompute the mass.
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics2d.h"

namespace platform {

namespace {
inline b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 V2(const b2Vec2& v) { return {v.x, v.y}; }
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
}  // namespace

// Does nothing when OnDestroy has already released the body, since DestroyBody returns on a null
// body_.
Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

bool Rigidbody2D::WantsEnabled() const { return simulated_ && isActiveAndEnabled() && !dying; }

// Repeated calls return the same body. physics_ is set here as well, so the methods that test it
// for null give their empty answer for a component whose body was never made.
b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  physics_ = &world().GetSubsystem<Physics2D>();
  const Transform& t = transform();
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position = B2(t.position().xy());
  def.angle = t.rotation() * Mathf::Deg2Rad;
  def.linearVelocity = B2(initialVelocity_);
  def.angularVelocity = initialAngularVelocity_ * Mathf::Deg2Rad;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.fixedRotation = freezeRotation_;
  def.bullet = bullet_;
  def.gravityScale = gravityScale_;
  def.enabled = WantsEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = physics_->b2world().CreateBody(&def);
  physics_->RegisterBody(this);
  // b2BodyDef has no mass field, so the mass is applied as a separate step once the body exists.
  ApplyMass();
  return body_;
}

void Rigidbody2D::DestroyBody() {
  if (!body_ || !physics_) return;
  // Set before anything else, so that a collider looking upwards for its body passes this one
  // over, as the walk in OnEnable does.
  dying = true;
  physics_->BeforeContactsChange();
  // The colliders' shapes go first; those still in use find their new body afterwards.
  std::vector<Collider2D*> cols;
  // Moving the list out first keeps the loop independent of colliders_, which DetachCollider
  // edits.
  cols.swap(colliders_);
  for (Collider2D* c : cols) c->OnBodyLost();
  physics_->UnregisterBody(this);
  physics_->b2world().DestroyBody(body_);
  body_ = nullptr;
  // body_ is null and `dying` is set by now, so an active collider left without shapes is rebuilt
  // without this body.
  for (Collider2D* c : cols) {
    if (c->isActiveAndEnabled() && !c->built()) c->Refresh();
  }
}

void Rigidbody2D::Awake() { EnsureBody(); }

void Rigidbody2D::OnEnable() {
  EnsureBody();
  UpdateEnabled();
  // Colliders below that stood alone (or on a body further up) now belong to this body.
  std::vector<Collider2D*> cols;
  gameObject().GetComponentsInChildren(cols);
  for (Collider2D* c : cols) {
    if (!c->built() || c->attachedRigidbody() == this) continue;
    Rigidbody2D* nearest = nullptr;
    // Walks from the collider up to the first body that is not dying. A collider below a child
    // with its own Rigidbody2D finds that one first and is left alone.
    for (Transform* t = &c->transform(); t && !nearest; t = t->parent()) {
      Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
      if (rb && !rb->dying) nearest = rb;
    }
    if (nearest == this) c->Refresh();
  }
}

void Rigidbody2D::OnDisable() { UpdateEnabled(); }

void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::UpdateEnabled() {
  if (!body_) return;
  bool want = WantsEnabled();
  if (body_->IsEnabled() == want) return;
  // The pose is brought up to date while the body is still disabled, so it enters the simulation
  // where its transform is now, not where it was switched off.
  if (want) SyncFromTransform();
  // SetEnabled(false) destroys the body's Box2D contacts, so those still to be delivered are read
  // before it.
  if (!want && physics_) physics_->BeforeContactsChange();
  body_->SetEnabled(want);
}

void Rigidbody2D::SyncFromTransform() {
  if (!body_) return;
  const Transform& t = transform();
  if (synced.Same(t)) return;
  float r = t.rotation();
  // Adds the change of angle instead of setting the angle, which keeps full turns. With the body
  // at 370 degrees, a stamp of 10 and a transform now at 20, the body goes to 380, not 20.
  float angle = body_->GetAngle() + Mathf::DeltaAngle(synced.worldRotation, r) * Mathf::Deg2Rad;
  body_->SetTransform(B2(t.position().xy()), angle);
  // SetTransform does not wake a sleeping body, which might otherwise hang in the air at its new
  // place.
  body_->SetAwake(true);
  synced.Take(t, r);
}

void Rigidbody2D::AttachCollider(Collider2D* c) {
  // Keeps the list free of duplicates; GetContacts would count the contacts of a collider listed
  // twice two times.
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) {
    colliders_.push_back(c);
  }
}

void Rigidbody2D::DetachCollider(Collider2D* c) { std::erase(colliders_, c); }

void Rigidbody2D::ApplyMass() {
  if (!body_) return;
  body_->ResetMassData();  // from the shapes' densities
  if (bodyType_ == RigidbodyType2D::Dynamic) {
    b2MassData md;
    body_->GetMassData(&md);
    bool hasShapes = md.I > 0.0f;
    if (!useAutoMass_) {
      float m = std::max(mass_, 1e-4f);
      if (hasShapes && md.mass > 0.0f) {
        // For a fixed shape inertia grows in proportion to mass. If the densities give mass 4 and
        // inertia 2, an explicit mass of 1 leads to inertia 0.5.
        md.I *= m / md.mass;
      }
      md.mass = m;
    }
    if (!hasShapes) {
      // No shapes yet: a unit square's inertia, so that the body can still turn.
      md.center = b2Vec2_zero;
      // A square of side 1 has inertia m * (1 + 1) / 12, which is m / 6: mass 3 gives 0.5.
      md.I = md.mass / 6.0f;
    }
    body_->SetMassData(&md);
  }
  // Springs tuned by frequency depend on the masses.
  for (b2JointEdge* e = body_->GetJointList(); e; e = e->next) {
    if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer)) j->Retune();
  }
}

// --- settings -------------------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  RigidbodyType2D was = bodyType_;
  // Stored before the body is touched, because ApplyMass below decides by bodyType_.
  bodyType_ = type;
  if (!body_) return;
  if (physics_) physics_->BodyTypeChanged(was, type);
  if (physics_) physics_->BeforeContactsChange();
  body_->SetType(ToB2(type));
  // SetType recomputes the mass from the shapes, which would lose an explicit mass_.
  ApplyMass();
}

// Box2D gives static and kinematic bodies a mass of 0, so this can differ from mass_. The stored
// value applies again once the body turns dynamic.
float Rigidbody2D::mass() const { return body_ ? body_->GetMass() : mass_; }

void Rigidbody2D::SetMass(float m) {
  // The floor keeps the mass positive: SetMass(0) stores 0.0001. An explicit mass also ends
  // automatic mass.
  mass_ = std::max(m, 1e-4f);
  useAutoMass_ = false;
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool on) {
  useAutoMass_ = on;
  ApplyMass();
}

float Rigidbody2D::inertia() const { return body_ ? body_->GetInertia() : 0.0f; }

void Rigidbody2D::SetGravityScale(float s) {
  gravityScale_ = s;
  if (body_) {
    body_->SetGravityScale(s);
    // A body asleep on the old gravity would not react until something else woke it.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float d) {
  // Negative values become 0, since negative damping would add speed.
  drag_ = std::max(0.0f, d);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  if (freezeRotation_ == on) return;
  freezeRotation_ = on;
  if (!body_) return;
  body_->SetFixedRotation(on);  // resets the mass data
  // Without this, an explicit mass would stay replaced by the one from the densities.
  ApplyMass();
  body_->SetAwake(true);
}

void Rigidbody2D::SetSimulated(bool on) {
  simulated_ = on;
  UpdateEnabled();
}

void Rigidbody2D::SetBullet(bool on) {
  bullet_ = on;
  if (body_) body_->SetBullet(on);
}

// --- motion ---------------------------------------------------------------------------------------

Vector2 Rigidbody2D::velocity() const { return body_ ? V2(body_->GetLinearVelocity()) : initialVelocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!body_) {
    initialVelocity_ = v;
    return;
  }
  body_->SetLinearVelocity(B2(v));
  // A zero velocity does not wake the body, so stopping one that already sleeps leaves it asleep.
  if (v != Vector2::zero()) body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : initialAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float dps) {
  if (!body_) {
    initialAngularVelocity_ = dps;
    return;
  }
  body_->SetAngularVelocity(dps * Mathf::Deg2Rad);
  if (dps != 0.0f) body_->SetAwake(true);
}

Vector2 Rigidbody2D::position() const { return body_ ? V2(body_->GetPosition()) : transform().position().xy(); }

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform().rotation(); }

// Transform, body and stamp change together; without the new stamp, SyncFromTransform would take
// this for a move by game code. The transform's z is kept, and without a body the transform alone
// carries the pose until EnsureBody reads it.
void Rigidbody2D::SetPosition(Vector2 p) {
  Transform& t = transform();
  t.SetPosition({p.x, p.y, t.position().z});
  if (!body_) return;
  body_->SetTransform(B2(p), body_->GetAngle());
  body_->SetAwake(true);
  synced.Take(t, t.rotation());
}

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = transform();
  t.SetRotation(degrees);
  if (!body_) return;
  // The angle goes in unwrapped: after SetRotation(720), rotation() reports about 720, not 0.
  body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
  body_->SetAwake(true);
  synced.Take(t, degrees);
}

// Records a target without touching the body or the transform. A second call before the target is
// used replaces the first.
void Rigidbody2D::MovePosition(Vector2 p) {
  hasMovePosition_ = true;
  movePosition_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
  hasMoveRotation_ = true;
  moveRotation_ = degrees;
}

// Unlike a velocity, a force given before the body exists is dropped, not stored.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Force) {
    body_->ApplyForceToCenter(B2(force), true);
  } else {
    body_->ApplyLinearImpulseToCenter(B2(force), true);
  }
}

void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
  if (!body_) return;
  // GetWorldVector rotates without translating: on a body turned by 90 degrees, (1, 0) becomes (0,
  // 1).
  AddForce(V2(body_->GetWorldVector(B2(localForce))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Force) {
    body_->ApplyForce(B2(force), B2(worldPoint), true);
  } else {
    body_->ApplyLinearImpulse(B2(force), B2(worldPoint), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Force) {
    body_->ApplyTorque(torque, true);
  } else {
    body_->ApplyAngularImpulse(torque, true);
  }
}

// --- frames ---------------------------------------------------------------------------------------

Vector2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? V2(body_->GetWorldCenter()) : transform().position().xy();
}

Vector2 Rigidbody2D::centerOfMass() const { return body_ ? V2(body_->GetLocalCenter()) : Vector2{}; }

// The body's frame holds position and rotation but no scale. The transform stands in while there
// is no body.
Vector2 Rigidbody2D::GetPoint(Vector2 worldPoint) const {
  if (body_) return V2(body_->GetLocalPoint(B2(worldPoint)));
  return transform().InverseTransformPoint(worldPoint);
}

Vector2 Rigidbody2D::GetRelativePoint(Vector2 localPoint) const {
  if (body_) return V2(body_->GetWorldPoint(B2(localPoint)));
  return transform().TransformPoint(localPoint);
}

Vector2 Rigidbody2D::GetVector(Vector2 worldVector) const {
  if (body_) return V2(body_->GetLocalVector(B2(worldVector)));
  return transform().InverseTransformDirection(worldVector);
}

Vector2 Rigidbody2D::GetRelativeVector(Vector2 localVector) const {
  if (body_) return V2(body_->GetWorldVector(B2(localVector)));
  return transform().TransformDirection(localVector);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  return body_ ? V2(body_->GetLinearVelocityFromWorldPoint(B2(worldPoint))) : Vector2{};
}

// Without a body this is false, so IsAwake() reports true.
bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

// --- contacts -------------------------------------------------------------------------------------

bool Rigidbody2D::IsTouching(const Collider2D* other) const {
  if (!physics_) return false;
  for (const Collider2D* c : colliders_) {
    if (physics_->AreTouching(c, other)) return true;
  }
  return false;
}

// Starts from NoFilter(), so triggers count too. The null buffer asks TouchingOf for a count
// alone.
bool Rigidbody2D::IsTouchingLayers(uint32_t layerMask) const {
  if (!physics_) return false;
  ContactFilter2D f = ContactFilter2D::NoFilter();
  f.SetLayerMask(layerMask);
  for (const Collider2D* c : colliders_) {
    if (physics_->TouchingOf(c, f, nullptr, 0) > 0) return true;
  }
  return false;
}

// With null results it counts across all colliders and ignores maxResults. A collider touching two
// of this body's colliders is reported twice, as the lists are joined without a comparison.
int Rigidbody2D::GetContacts(const ContactFilter2D& filter, Collider2D** results, int maxResults) const {
  if (!physics_) return 0;
  int n = 0;
  for (const Collider2D* c : colliders_) {
    if (results && n >= maxResults) break;
    // Each collider writes behind the previous ones: with room for 4 and 3 already written, the
    // next gets results + 3 and room for 1.
    n += physics_->TouchingOf(c, filter, results ? results + n : nullptr, results ? maxResults - n : 0);
  }
  return n;
}

}  // namespace platform
