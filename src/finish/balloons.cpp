/*
 * Runs a fixed pool of balloons that rise through force fields and can be popped by a press. The
 * generator fills the pool in Initialize, and Activate starts a routine that releases one balloon
 * per interval. From then on each active balloon moves itself in FixedUpdate, asking the
 * generator's fields for acceleration, and either starts again or retires at the top line. A press
 * goes from the panel to PopAt, which tests each balloon and pops those hit. `active` (taking
 * part) and `Poped` (hidden by a pop) are separate states, and a popped balloon may still be
 * active.
 */
#include "finish/balloons.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace finish {

namespace {
// Zero counts as positive, so a balloon exactly on a SplitForce's middle line is still pushed to
// one side.
float SignOf(float x) { return x >= 0.0f ? 1.0f : -1.0f; }
}  // namespace

// --- effects --------------------------------------------------------------------------------------

void BalloonEffectsContainer::Initialize() {
  // A filled ring is kept, so a repeated call adds nothing.
  if (!particleSystems.empty()) return;
  for (int i = 0; i < count; ++i) {
    GameObject* go = particlePrefab.empty() ? nullptr : world().Instantiate(particlePrefab, &transform());
    ParticleSystem* ps = go ? go->GetComponentInChildren<ParticleSystem>(true) : nullptr;
    if (!ps) {
      if (!particlePrefab.empty()) Log::Error("Balloons: '", particlePrefab, "' is not a particle system");
      // Each pass uses the same template, so the first failure ends the loop; systems already made
      // stay in the ring.
      break;
    }
    ps->main.playOnAwake = false;
    particleSystems.push_back(ps);
  }
  currentIndex = 0;
}

void BalloonEffectsContainer::Play(Vector2 position) {
  if (particleSystems.empty()) return;
  // The index is a public field, so it is brought back into range before use.
  if (currentIndex < 0 || currentIndex >= static_cast<int>(particleSystems.size())) currentIndex = 0;
  if (ParticleSystem* ps = particleSystems[static_cast<size_t>(currentIndex)].Get()) {
    ps->transform().SetPosition({position.x, position.y, 0.0f});
    ps->Play();
  }
  // The ring moves on even when this system is gone. With three systems the order is 0, 1, 2, 0,
  // so a fourth quick pop takes over the first effect.
  currentIndex = (currentIndex + 1) % static_cast<int>(particleSystems.size());
}

// --- fields ---------------------------------------------------------------------------------------

void UniformForce::ApplyField(ParticleBalloon& b) { b.Acceleration += transform().up() * power; }

void WaveForce::ApplyField(ParticleBalloon& b) {
  // The phase comes from the balloon's own Lifetime, so balloons released at different times sway
  // out of step. Each starts at cos(0) = 1, the full push to the field's right, and the sway
  // begins anew after a reset.
  b.Acceleration += transform().right() * (std::cos(b.Lifetime * frequency) * power);
}

void TurbulenceForce::ApplyField(ParticleBalloon& b) {
  float c = std::cos(b.Lifetime * frequency);
  // The random factor lies between zero and the wave's value, so the push varies in strength but
  // keeps the wave's direction: c = -0.5 gives -0.5 to 0.
  float r = Random::Range(std::min(0.0f, c), std::max(0.0f, c));
  b.Acceleration += transform().right() * (r * power);
}

// `d` is written even when the result is false, but `profile` only when it is true. With radius 5,
// a balloon 2.5 away reads the profile at 0.5; a radius of zero or less contains nothing.
bool RadialForce::Inside(const ParticleBalloon& b, Vector2& d, float& profile) const {
  Transform* t = thisTransform ? thisTransform : &transform();
  d = b.transform().position().xy() - t->position().xy();
  if (!(radius > 0.0f)) return false;
  float k = Mathf::Clamp(d.Magnitude() / radius, 0.0f, 1.0f);
  if (k >= 1.0f) return false;
  profile = radialProfile.Evaluate(k);
  return true;
}

void RadialForce::ApplyField(ParticleBalloon& b) {
  Vector2 d;
  float profile = 0.0f;
  if (!Inside(b, d, profile)) return;
  // At the very centre there is no direction to push along.
  if (d.SqrMagnitude() < 1e-12f) return;
  // A positive power pushes away from the centre, a negative one pulls towards it.
  b.Acceleration += d.Normalized() * (profile * power);
}

void SplitForce::ApplyField(ParticleBalloon& b) {
  Vector2 d;
  float profile = 0.0f;
  if (!Inside(b, d, profile)) return;
  // Only the side matters here, not the angle: the world x offset picks the sign, and the push
  // runs along the field's own right axis.
  b.Acceleration += transform().right() * (SignOf(d.x) * profile * power);
}

// --- one balloon ----------------------------------------------------------------------------------

void ParticleBalloon::Initialize(BalloonEffectsContainer* effects, BalloonGenerator* owner) {
  effectsContainer = effects;
  generator = owner;
  visuals = GetComponentInChildren<SpriteRenderer>(true);
  ThisTransform = &transform();
  // Both marker objects are copied here, so replacing them on the generator later does not reach
  // this balloon.
  if (owner) {
    emissionPoint = owner->EmissionPoint();
    highestPoint = owner->HighestPoint();
  }
  Deactivate();
}

void ParticleBalloon::Activate() {
  active = true;
  if (SpriteRenderer* v = visuals.Get()) v->SetEnabled(true);
}

void ParticleBalloon::Deactivate() {
  active = false;
  if (SpriteRenderer* v = visuals.Get()) v->SetEnabled(false);
}

void ParticleBalloon::SetScale(float s) { transform().SetLocalScale({s, s, 1.0f}); }

void ParticleBalloon::StartReset(float delay) {
  if (delay > 0.0f) StartRoutine(ResetRoutine(delay));
  else ResetNow();
}

Routine ParticleBalloon::ResetRoutine(float delay) {
  co_await Wait::Seconds(delay);
  ResetNow();
}

// Makes the balloon fresh again: visible, unpopped, with a new random speed, size and start
// position. It leaves `active` alone, so callers releasing a pooled balloon call Activate first.
void ParticleBalloon::ResetNow() {
  Lifetime = 0.0f;
  Poped = false;
  ++resets;
  if (SpriteRenderer* v = visuals.Get()) v->SetEnabled(true);
  BalloonGenerator* g = generator.Get();
  float lo = g ? g->MinSpeed() : 2.0f, hi = g ? g->MaxSpeed() : 6.0f;
  // The limits are put in order first, so a generator with minimum and maximum swapped still
  // works.
  initSpeed = Random::Range(std::min(lo, hi), std::max(lo, hi));
  float s0 = g ? g->minScale : 1.0f, s1 = g ? g->maxScale : 1.0f;
  SetScale(Random::Range(std::min(s0, s1), std::max(s0, s1)));
  Velocity = transform().up() * initSpeed;
  Vector3 from = emissionPoint ? emissionPoint->transform().position() : transform().position();
  float spread = g ? g->HorizontalSpread() : 0.0f;
  float dx = Random::Range(-spread, spread);
  // Only x is scattered: with the emission point at x = 0 and a spread of 5, the start lies
  // between -5 and 5. The balloon keeps its own z and so its depth.
  transform().SetPosition({from.x + dx, from.y, transform().position().z});
  Acceleration = {0.0f, 0.0f};
}

void ParticleBalloon::Move(float dt) {
  // Fields add to Acceleration, so it must start from zero at each step or the pushes would pile
  // up.
  Acceleration = {0.0f, 0.0f};
  if (BalloonGenerator* g = generator.Get()) {
    for (BalloonForceField* f : g->GetForceFields()) {
      // Switched-off fields stay in the list and are skipped here, so a field can be toggled
      // during play.
      if (f && f->gameObject().activeInHierarchy()) f->ApplyField(*this);
    }
  }
  Velocity += Acceleration * dt;
  float speed = Velocity.Magnitude();
  // Drag takes a fixed amount of speed per second, whatever the speed: with drag 2 and a step of
  // 0.02, 4 becomes 3.96. The clamp at zero stops it from reversing the motion.
  float slowed = std::max(0.0f, speed - drag * dt);
  Velocity = speed > 0.0f ? Velocity * (slowed / speed) : Vector2{0.0f, 0.0f};
  Vector3 p = transform().position();
  transform().SetPosition({p.x + Velocity.x * dt, p.y + Velocity.y * dt, p.z});
}

void ParticleBalloon::FixedUpdate() {
  if (!active) return;
  // Popped balloons are still active and pass this test too, which is how they come back unless
  // releaseOnce is set. Without a highest point there is no limit.
  if (GameObject* top = highestPoint.Get(); top && transform().position().y > top->transform().position().y) {
    BalloonGenerator* g = generator.Get();
    if (g && g->releaseOnce) {
      Deactivate();  // risen out of the sky: this one is done
      return;
    }
    // With no delay the reset happens at once, so the rest of this step already moves the balloon
    // from its new start.
    StartReset(0.0f);
  }
  float dt = world().time().fixedDeltaTime;
  Lifetime += dt;
  Move(dt);
}

void ParticleBalloon::HitCircle(Vector2& centre, float& reach) const {
  if (SpriteRenderer* v = visuals.Get(); v && v->sprite) {
    Bounds b = v->bounds();
    float r = b.extents.x;
    if (r > 0.0f) {
      // The circle touches the top of the picture and is as wide as it, leaving a string below
      // outside. With a half-width of 0.5 and the top at y = 3, the centre is at y = 2.5 and the
      // reach is 0.575.
      centre = {b.center.x, b.max().y - r};
      reach = r * 1.15f;  // a child's fingertip a little beside the edge still counts
      return;
    }
  }
  // The absolute value keeps the reach positive for a mirrored object.
  float s = std::fabs(transform().lossyScale().x);
  centre = transform().position().xy() + Vector2{0.0f, radius * s * 0.3f};  // the round part sits above the knot
  reach = radius * s;
}

// Does not look at Poped, so a popped balloon still rising unseen can cover a point; PopAt filters
// those out.
bool ParticleBalloon::Covers(Vector2 point) const {
  if (!active) return false;
  Vector2 c;
  float reach = 0.0f;
  HitCircle(c, reach);
  return (point - c).SqrMagnitude() <= reach * reach;
}

Vector2 ParticleBalloon::TapPoint() const {
  Vector2 c;
  float reach = 0.0f;
  HitCircle(c, reach);
  return c;
}

// Hides the picture but leaves the balloon active, so it goes on rising unseen until the top. The
// early return keeps a second call from repeating the sound and effect.
void ParticleBalloon::Pop() {
  if (Poped) return;
  Poped = true;
  if (auto* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::BalloonPop);
  if (BalloonEffectsContainer* e = effectsContainer.Get()) e->Play(transform().position().xy());
  if (SpriteRenderer* v = visuals.Get()) v->SetEnabled(false);
}

// --- the panel and the generator ------------------------------------------------------------------

bool BalloonPopPanel::OnPointerDown(PointerEventData& e) {
  BalloonGenerator* g = generator.Get();
  Camera* cam = Camera::main();
  if (!g || !cam) return false;
  g->PopAt(cam->ScreenToWorldPoint({e.position.x, e.position.y, 0.0f}).xy());
  // Returned even when the press hits no balloon; false means there is no generator or no main
  // camera.
  return true;
}

void BalloonGenerator::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  Transform* parent = balloonContainer ? &balloonContainer->transform() : &transform();
  for (int i = 0; i < count && !balloonPrefabs.empty(); ++i) {
    int a = Random::Range(0, static_cast<int>(balloonPrefabs.size()));
    GameObject* go = world().Instantiate(balloonPrefabs[static_cast<size_t>(a)], parent);
    ParticleBalloon* b = go ? go->GetComponent<ParticleBalloon>() : nullptr;
    if (!b) {
      Log::Error("Balloons: '", balloonPrefabs[static_cast<size_t>(a)], "' is not a balloon");
      if (go) world().Destroy(go);
      // A bad template costs one balloon, so the pool can end up smaller than `count`; later code
      // goes by the pool's size.
      continue;
    }
    // Fewer rings than templates: the balloon pops without an effect.
    BalloonEffectsContainer* ring = static_cast<size_t>(a) < balloonEffectsContainers.size()
                                        ? balloonEffectsContainers[static_cast<size_t>(a)].Get()
                                        : nullptr;
    b->Initialize(ring, this);
    balloons.push_back(b);
  }
  ForceFields.clear();
  if (GameObject* f = fieldsContainer.Get()) f->GetComponentsInChildren(ForceFields, true);
  for (BalloonForceField* f : ForceFields) f->Initialize();
  for (auto& r : balloonEffectsContainers) {
    if (BalloonEffectsContainer* c = r.Get()) c->Initialize();
  }
  // The panel stays off until Activate, so presses before the bonus do not reach it.
  if (BalloonPopPanel* p = popPanel.Get()) p->gameObject().SetActive(false);
}

void BalloonGenerator::Activate() {
  // A second call would start another release routine over the same pool.
  if (activated_) return;
  activated_ = true;
  if (BalloonPopPanel* p = popPanel.Get()) {
    p->generator = this;
    p->gameObject().SetActive(true);
  }
  StartRoutine(ReleaseRoutine());
}

Routine BalloonGenerator::ReleaseRoutine() {
  for (size_t i = 0; i < balloons.size(); ++i) {
    if (ParticleBalloon* b = balloons[i].Get()) {
      b->Activate();
      b->StartReset(0.0f);
    }
    // Destroyed balloons are counted as well, otherwise BonusOver could never see the whole pool
    // as released. With 20 balloons and an interval of 0.5, the last goes about 9.5 seconds after
    // the first.
    ++released_;
    co_await Wait::Seconds(spawnInterval);
  }
}

bool BalloonGenerator::BonusOver() const {
  // The release count is checked first, because balloons still waiting are inactive and would look
  // finished. An empty pool is over as soon as it is activated.
  if (!activated_ || released_ < static_cast<int>(balloons.size())) return false;
  for (auto& r : balloons) {
    if (ParticleBalloon* b = r.Get(); b && b->active && !b->Poped) return false;
  }
  return true;
}

void BalloonGenerator::Deactivate() {
  // The release routine is stopped before the balloons are hidden, so it cannot bring out another
  // one afterwards.
  StopAllRoutines();
  activated_ = false;
  if (BalloonPopPanel* p = popPanel.Get()) p->gameObject().SetActive(false);
  for (auto& r : balloons) {
    if (ParticleBalloon* b = r.Get()) b->Deactivate();
  }
}

// Takes the first inactive balloon in pool order; the randomness is in its reset. Returns null
// when all are in use, and does not change the released count.
ParticleBalloon* BalloonGenerator::SpawnRandomBalloon() {
  for (auto& r : balloons) {
    ParticleBalloon* b = r.Get();
    if (b && !b->active) {
      b->Activate();
      b->StartReset(0.0f);
      return b;
    }
  }
  return nullptr;
}

int BalloonGenerator::PopAt(Vector2 worldPoint) {
  int n = 0;
  for (auto& r : balloons) {
    ParticleBalloon* b = r.Get();
    if (!b || b->Poped || !b->Covers(worldPoint)) continue;
    b->Pop();
    // Retiring it here keeps it from rising on unseen, and frees it for SpawnRandomBalloon.
    if (releaseOnce) b->Deactivate();
    ++n;
    ++popped;
    // Sent per balloon with the running total: one press on two balloons after four pops reports
    // 5, then 6.
    Report::Event("balloon_popped", {{"count", popped}});
  }
  return n;
}

// --- decorations ----------------------------------------------------------------------------------

void BalloonOrientator::FixedUpdate() {
  Transform* t = thisTransform ? thisTransform : &transform();
  // Repeated at each physics step, so a turn picked up in between does not last.
  t->SetRotation(0.0f);
}

void Baloon::Awake() {
  FixedJoint2D* j = joint2D.Get();
  if (!j) joint2D = j = GetComponent<FixedJoint2D>();
  if (!j) return;
  Rigidbody2D* own = j->attachedRigidbody();
  // The search starts at this object and climbs, stopping at the first body other than the joint's
  // own; if there is none, the joint is left as it was.
  for (Transform* t = &transform(); t; t = t->parent()) {
    Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
    if (!rb || rb == own) continue;  // never a joint from a body to itself
    j->SetConnectedBody(rb);
    Vector3 local = transform().localPosition();
    j->SetConnectedAnchor({local.x, local.y});
    return;
  }
}

void Baloon::Start() { StartRoutine(FreezeAnchor()); }

Routine Baloon::FreezeAnchor() {
  co_await Wait::FixedStep();
  // The joint is looked up again because it may have gone during the wait. Once automatic
  // placement is off, the connected anchor stays where it is.
  if (FixedJoint2D* j = joint2D.Get()) j->SetAutoConfigureConnectedAnchor(false);
}

void Clown::Start() {
  if (!skeletonAnimation) skeletonAnimation = GetComponentInChildren<SkeletonAnimation>(true);
  SkeletonAnimation* s = skeletonAnimation.Get();
  if (!s || !s->valid() || anims.empty()) return;
  // The handler holds a Ref, not a bare pointer, so an animation completing after the clown is
  // gone does nothing.
  Ref<Clown> self = this;
  s->state().onComplete += [self](TrackEntry&) {
    if (self) self->PlayNext();
  };
  animIndex = 0;
  s->SetAnimation(anims[0], false);
}

void Clown::PlayNext() {
  SkeletonAnimation* s = skeletonAnimation.Get();
  if (!s || anims.empty()) return;
  // Wraps to the first after the last; a single animation gives (0 + 1) % 1 = 0 and simply
  // repeats.
  animIndex = (animIndex + 1) % static_cast<int>(anims.size());
  s->SetAnimation(anims[static_cast<size_t>(animIndex)], false);
}

}  // namespace finish
