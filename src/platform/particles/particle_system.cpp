/*
 * Simulates and draws one system's particles from a pool in which the live ones fill the first
 * count_ slots. Each frame LateUpdate calls Simulate, which runs Step to emit, move, age and
 * collide particles and then DeliverHits to tell the receivers. Draw turns the live slots into
 * quads. emitting_ lets new particles out over time, playing_ lasts on while old ones are still
 * alive, and paused_ freezes both. EnsurePool has to run before slots are filled, as it sizes the
 * pool, the vertices and the hit list together.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"

namespace platform {

void ParticleSystem::EnsurePool() {
  if (main.maxParticles < 0) main.maxParticles = 0;
  auto cap = static_cast<size_t>(main.maxParticles);
  if (particles_.size() != cap) {
    particles_.resize(cap);
    vertices_.resize(cap * 4);
    // Step records hits only up to this capacity, so the list does not allocate while particles
    // move.
    hits_.reserve(cap);
    if (count_ > main.maxParticles) count_ = main.maxParticles;
  }
  if (burstCycles_.size() != emission.bursts.size()) burstCycles_.assign(emission.bursts.size(), 0);
  // Seeds once, then again only when randomSeed changes: a replay goes on with the random sequence
  // instead of repeating it.
  if (!seeded_ || seededWith_ != randomSeed) {
    random_.Seed(randomSeed != 0 ? randomSeed : GetInstanceID());
    seeded_ = true;
    seededWith_ = randomSeed;
  }
}

void ParticleSystem::Awake() { EnsurePool(); }

void ParticleSystem::OnEnable() {
  Drawable::OnEnable();
  autoPlayPending_ = true;  // main.playOnAwake is read then, so set-up after AddComponent counts
}

void ParticleSystem::OnDisable() {
  StopSelf(ParticleStopBehavior::StopEmittingAndClear);
  autoPlayPending_ = false;
  Drawable::OnDisable();
}

// Every system on the objects below t, depth first, without allocating.
template <typename Fn>
void ParticleSystem::ForChildren(Transform& t, Fn&& fn) const {
  // Systems on t's own object are not visited. The callbacks act on one system each, since this
  // walk already reaches the deeper levels.
  for (Transform* child : t.children()) {
    for (auto& c : child->gameObject().components()) {
      if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) fn(*ps);
    }
    ForChildren(*child, fn);
  }
}

void ParticleSystem::Play(bool withChildren) {
  PlaySelf();
  if (withChildren) ForChildren(transform(), [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
  EnsurePool();
  autoPlayPending_ = false;
  if (paused_) {
    paused_ = false;
    return;
  }
  // Particles of an earlier run or from Emit may still be alive; they stay, and only the emission
  // clock starts afresh. A system that is already emitting keeps its clock.
  if (!playing_ || !emitting_) {
    time_ = 0.0f;
    emitAccumulator_ = 0.0f;
    delayLeft_ = main.startDelay;
    std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  StopSelf(behavior);
  if (withChildren) ForChildren(transform(), [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
  autoPlayPending_ = false;
  emitting_ = false;
  paused_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
    count_ = 0;
    hits_.clear();
  }
  // While particles are left, playing_ stays on so that they can live out their time; Step turns
  // it off after the last one.
  if (count_ == 0) playing_ = false;
}

void ParticleSystem::Pause(bool withChildren) {
  if (playing_) paused_ = true;
  if (withChildren) ForChildren(transform(), [](ParticleSystem& ps) { ps.Pause(false); });
}

void ParticleSystem::Clear(bool withChildren) {
  count_ = 0;
  hits_.clear();
  if (withChildren) ForChildren(transform(), [](ParticleSystem& ps) { ps.Clear(false); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool alive = isEmitting() || count_ > 0;
  if (withChildren && !alive) {
    ForChildren(transform(), [&alive](ParticleSystem& ps) { alive = alive || ps.IsAlive(false); });
  }
  return alive;
}

bool ParticleSystem::isEmitting() const { return playing_ && emitting_ && !paused_; }

void ParticleSystem::Emit(int count) {
  EnsurePool();
  float frac = main.duration > 0.0f ? time_ / main.duration : 0.0f;
  for (int i = 0; i < count && count_ < main.maxParticles; ++i) EmitOne(frac);
  // emitting_ is left alone, so particles emitted by hand do not start the timed emission, and a
  // later Play still begins at time zero.
  if (count_ > 0) playing_ = true;
}

Vector2 ParticleSystem::WorldPosition(const Particle& p) const {
  return main.simulationSpace == ParticleSimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::EmitOne(float cycleFraction) {
  if (count_ >= main.maxParticles) return;
  // The slot may still hold a dead particle's values, so a field not set below would carry over
  // into the new one.
  Particle& p = particles_[static_cast<size_t>(count_++)];
  float angle;
  // shape.angle counts to both sides of the direction: direction 90 with angle 25 gives 65 to 115
  // degrees.
  if (shape.enabled && shape.randomDirection) angle = random_.Range(0.0f, 360.0f);
  else if (shape.enabled) angle = shape.direction + random_.Range(-shape.angle, shape.angle);
  else angle = 90.0f;
  float rad = angle * Mathf::Deg2Rad;
  Vector2 dir{std::cos(rad), std::sin(rad)};
  Vector2 offset;
  if (shape.enabled && shape.radius > 0.0f) offset = random_.InsideUnitCircle() * shape.radius;
  // With a fixed seed the order of the random draws decides the picture: adding or moving one
  // changes the particles that follow.
  float speed = main.startSpeed.Evaluate(cycleFraction, random_.Value());

  // World particles are converted once, at birth, and no longer follow the object. Local ones stay
  // in its space and are converted whenever a world position is needed.
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform().TransformPoint(offset);
    p.velocity = transform().TransformDirection(dir) * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  p.lifetime = std::max(1e-4f, main.startLifetime.Evaluate(cycleFraction, random_.Value()));
  p.age = 0.0f;
  p.startSize = main.startSize.Evaluate(cycleFraction, random_.Value());
  p.size = p.startSize;
  p.rotation = main.startRotation.Evaluate(cycleFraction, random_.Value());
  p.angularVelocity = 0.0f;
  p.startColor = main.randomColor ? Color::Lerp(main.startColor, main.startColorB, random_.Value()) : main.startColor;
  p.color = p.startColor;
}

void ParticleSystem::LateUpdate() {
  const TimeState& t = world().time();
  Simulate(main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Simulate(float dt) {
  EnsurePool();
  // Has to come before the idle test below, which would return before a waiting system could
  // start.
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    if (main.playOnAwake) PlaySelf();
  }
  if (paused_ || (!playing_ && count_ == 0)) return;
  Step(dt * main.simulationSpeed);
  DeliverHits();
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0.0f) return;

  // Emission.
  if (playing_ && emitting_) {
    float emitDt = dt;
    if (delayLeft_ > 0.0f) {
      delayLeft_ -= dt;
      // The part of the step past the delay still emits: with 0.01 s of delay left and a step of
      // 0.03 s, emitDt is 0.02 s.
      emitDt = delayLeft_ < 0.0f ? -delayLeft_ : 0.0f;
      if (delayLeft_ < 0.0f) delayLeft_ = 0.0f;
    }
    float duration = std::max(1e-4f, main.duration);
    while (emitDt > 0.0f && emitting_) {
      // Cuts the step at the end of the cycle, so that curves and bursts see one cycle at a time.
      // At time 0.9 of a 1 s loop, a step of 0.3 s runs as 0.1 s and then 0.2 s.
      float slice = std::min(emitDt, duration - time_);
      float to = time_ + slice;
      float frac = to / duration;
      if (emission.enabled) {
        float rate = std::max(0.0f, emission.rateOverTime.Evaluate(frac, random_.Value()) * emission.rateMultiplier);
        // A rate of 10 over 0.25 s adds 2.5: two particles come out and 0.5 waits for the next
        // slice.
        emitAccumulator_ += rate * slice;
        while (emitAccumulator_ >= 1.0f - 1e-4f) {  // whole products stay whole despite rounding
          emitAccumulator_ -= 1.0f;
          EmitOne(frac);
        }
        for (size_t b = 0; b < emission.bursts.size(); ++b) {
          const ParticleBurst& burst = emission.bursts[b];
          int& fired = burstCycles_[b];
          for (;;) {
            if (burst.cycles > 0 && fired >= burst.cycles) break;
            // With time 0.2, interval 0.5 and a duration of 1, the burst fires at 0.2 and 0.7; 1.2
            // lies past the cycle. The floor on the interval moves the time on even at zero, so a
            // burst without a cycle limit ends.
            float at = burst.time + static_cast<float>(fired) * std::max(1e-4f, burst.repeatInterval);
            // Each cycle of a burst fires once, in the step that reaches its time.
            if (at > to || at >= duration + 1e-6f) break;
            ++fired;
            // The cycle is already counted above, so a failed chance uses it up instead of being
            // drawn again for the same time.
            if (burst.probability < 1.0f && random_.Value() > burst.probability) continue;
            int n =
                burst.minCount >= burst.maxCount ? burst.minCount : random_.Range(burst.minCount, burst.maxCount + 1);
            for (int i = 0; i < n; ++i) EmitOne(frac);
          }
        }
      }
      time_ = to;
      emitDt -= slice;
      if (emitDt < 1e-6f) emitDt = 0.0f;
      if (time_ >= duration - 1e-6f) {
        if (main.looping) {
          // emitAccumulator_ is kept, so the fraction of a particle still owed passes into the
          // next cycle. The start delay is not repeated.
          time_ = 0.0f;
          std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
        } else {
          time_ = duration;
          emitting_ = false;
        }
      }
    }
  }

  // Motion, life and collisions.
  Vector2 gravity;
  if (main.gravityModifier != 0.0f) {
    gravity = Physics2D::gravity() * main.gravityModifier;
    if (main.simulationSpace == ParticleSimulationSpace::Local) gravity = transform().InverseTransformVector(gravity);
  }
  const bool collide = collision.enabled;
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  float maxSize = 0.0f;
  // i moves on only past a survivor. A dead particle is overwritten by the last live one, which
  // has not been stepped yet and is handled next at the same index. This keeps the live slots
  // packed but changes their order, and with it the drawing order.
  for (int i = 0; i < count_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_[static_cast<size_t>(--count_)];
      continue;
    }
    p.velocity += gravity * dt;
    Vector2 next = p.position + p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    bool dead = false;
    if (collide) {
      Vector2 a = local ? transform().TransformPoint(p.position) : p.position;
      Vector2 b = local ? transform().TransformPoint(next) : next;
      Vector2 d = b - a;
      float len = d.Magnitude();
      if (len > 1e-6f) {
        // The ray covers the whole way of this step, so a fast particle does not jump over a thin
        // collider. The particle counts as a point; its size plays no part.
        RaycastHit2D hit = Physics2D::Raycast(a, d / len, len, collision.collidesWith);
        if (hit) {
          Vector2 worldVel = local ? transform().TransformVector(p.velocity) : p.velocity;
          if (collision.sendCollisionMessages && hits_.size() < hits_.capacity()) {
            hits_.push_back({hit.collider, hit.point, hit.normal, worldVel});
          }
          // The loss is a share of the full lifetime: 0.25 of 2 s ages the particle by 0.5 s at
          // each hit.
          p.age += p.lifetime * collision.lifetimeLoss;
          if (p.age >= p.lifetime) {
            dead = true;
          } else {
            // Bounce off the surface: the normal part turns round scaled by bounce, the rest is
            // dampened.
            Vector2 n = hit.normal;
            // Velocity (3, -4) on a floor with normal (0, 1) splits into vn (0, -4) and vt (3, 0);
            // with dampen and bounce both 0.5 it leaves as (1.5, 2).
            Vector2 vn = n * Vector2::Dot(worldVel, n);
            Vector2 vt = worldVel - vn;
            Vector2 v = vt * (1.0f - collision.dampen) - vn * collision.bounce;
            // Starts the next step just off the surface, so that its ray does not begin on the
            // collider. The rest of this step's way is dropped.
            Vector2 at = hit.point + n * 1e-3f;
            next = local ? transform().InverseTransformPoint(at) : at;
            p.velocity = local ? transform().InverseTransformVector(v) : v;
          }
        }
      }
    }
    if (dead) {
      p = particles_[static_cast<size_t>(--count_)];
      continue;
    }
    p.position = next;
    float life = p.age / p.lifetime;
    p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(life) : p.startSize;
    p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(life) : p.startColor;
    Vector2 w = local ? transform().TransformPoint(p.position) : p.position;
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
    maxSize = std::max(maxSize, p.size);
    ++i;
  }
  if (count_ > 0) {
    float pad = maxSize * 0.75f;  // half the size, with room for a turned square
    if (local) {
      Vector3 s = transform().lossyScale();
      pad *= std::max(std::fabs(s.x), std::fabs(s.y));
    }
    bounds_ = Bounds::FromMinMax(mn - Vector2{pad, pad}, mx + Vector2{pad, pad});
  } else {
    bounds_ = {transform().position(), {}};
  }
  if (!emitting_ && count_ == 0) playing_ = false;
}

// Runs after Step's loop, because a receiver that stops or clears the system changes count_, which
// that loop depends on. For each hit the system's own event comes first, then the receivers on the
// object that was hit.
void ParticleSystem::DeliverHits() {
  if (hits_.empty()) return;
  // Receivers may clear or stop this system; the list is walked by index and emptied after.
  for (size_t i = 0; i < hits_.size(); ++i) {
    Collider2D* c = hits_[i].collider.Get();
    if (!c) continue;
    ParticleCollisionEvent e{this, c, hits_[i].point, hits_[i].normal, hits_[i].velocity};
    onParticleCollision.Invoke(e);
    c = hits_[i].collider.Get();
    if (!c) continue;
    GameObject& go = c->gameObject();
    for (auto& comp : go.components()) {
      if (!comp->isActiveAndEnabled()) continue;
      if (auto* r = dynamic_cast<ParticleCollisionReceiver*>(comp.get())) r->OnParticleCollision(e);
    }
    if (i >= hits_.size()) break;
  }
  hits_.clear();
}

Bounds ParticleSystem::GetBounds() const { return bounds_; }

void ParticleSystem::Draw(DrawContext& ctx) {
  if (count_ == 0) return;
  Texture* tex = renderer.sprite ? renderer.sprite->texture() : nullptr;
  Rect uv = renderer.sprite ? renderer.sprite->uv() : Rect{0, 0, 1, 1};
  // The sprite's shape: its aspect, and where its pivot sits.
  Vector2 spriteSize = renderer.sprite ? renderer.sprite->size() : Vector2{1, 1};
  float longest = std::max(1e-6f, std::max(spriteSize.x, spriteSize.y));
  // p.size is the length of the longer side: a 2 x 1 sprite gets half extents of 0.5 and 0.25. The
  // quad is centred on the particle.
  Vector2 half{spriteSize.x / longest * 0.5f, spriteSize.y / longest * 0.5f};
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  float scale = 1.0f;
  float turn = 0.0f;
  if (local) {
    Vector3 s = transform().lossyScale();
    // One factor for both axes keeps the sprite's aspect under an uneven scale. World particles
    // ignore the object's scale and turn.
    scale = std::max(std::fabs(s.x), std::fabs(s.y));
    turn = transform().rotation();
  }
  for (int i = 0; i < count_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    Vector2 c = local ? transform().TransformPoint(p.position) : p.position;
    float s = p.size * scale;
    float a = (p.rotation + turn) * Mathf::Deg2Rad;
    float cs = std::cos(a), sn = std::sin(a);
    Vector2 ax{cs * half.x * s, sn * half.x * s};
    Vector2 ay{-sn * half.y * s, cs * half.y * s};
    Color32 col(p.color);
    Vertex* v = &vertices_[static_cast<size_t>(i) * 4];
    // Corners run from lower left round to upper left. The lower ones take uv.y + uv.height, since
    // v grows down the picture while y grows up.
    v[0] = {c - ax - ay, col, {uv.x, uv.y + uv.height}};
    v[1] = {c + ax - ay, col, {uv.x + uv.width, uv.y + uv.height}};
    v[2] = {c + ax + ay, col, {uv.x + uv.width, uv.y}};
    v[3] = {c - ax + ay, col, {uv.x, uv.y}};
  }
  ctx.SubmitQuads(tex, vertices_.data(), count_, renderer.blend);
}

}  // namespace platform
