// Particle emitters. A ParticleSystem is a drawable component: it emits particles at a rate and
// in bursts from a cone, moves them under gravity, colours and sizes them over their life, may
// let them hit 2D colliders, and draws them as one run of textured quads, sorted like sprites.
//
// Particles live in a fixed pool of main.maxParticles: nothing is allocated per particle. The
// simulation runs in LateUpdate, on game time (main.useUnscaledTime for real time).
//
// Collisions: with collision.enabled, each particle's move of the frame is a ray query against
// the colliders on collision.collidesWith (triggers included). A hit is reported to the system's
// onParticleCollision event and to every ParticleCollisionReceiver on the hit collider's object;
// both are called after the frame's simulation step, never in the middle of it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/events.h"
#include "platform/core/random.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/gradient.h"
#include "platform/render/drawable.h"
#include "platform/render/sprite.h"

namespace platform {

class Collider2D;
class ParticleSystem;

enum class ParticleSimulationSpace : uint8_t {
  Local,  // particles move with the system's transform
  World,  // particles stay where they were emitted
};

enum class ParticleStopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vector2 position;    // in the simulation space
  Vector2 velocity;    // units per second, in the simulation space
  float rotation = 0;  // degrees
  float angularVelocity = 0;
  float startSize = 1;
  float size = 1;  // after size over lifetime
  Color startColor;
  Color color;  // after colour over lifetime
  float lifetime = 1;
  float age = 0;
};

// One particle hitting a collider.
struct ParticleCollisionEvent {
  ParticleSystem* system = nullptr;
  Collider2D* collider = nullptr;
  Vector2 intersection;  // world space
  Vector2 normal;
  Vector2 velocity;  // the particle's velocity when it hit, world space
};

// A component that wants to know when particles hit a collider of its object.
class ParticleCollisionReceiver {
 public:
  virtual ~ParticleCollisionReceiver() = default;
  virtual void OnParticleCollision(const ParticleCollisionEvent& e) = 0;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the system's cycle
  int minCount = 10;
  int maxCount = 10;
  int cycles = 1;  // 0: every interval for ever
  float repeatInterval = 0.01f;
  float probability = 1.0f;

  ParticleBurst() = default;
  ParticleBurst(float t, int count, int cycles_ = 1, float interval = 0.01f)
      : time(t), minCount(count), maxCount(count), cycles(cycles_), repeatInterval(interval) {}
};

class ParticleSystem : public Drawable {
 public:
  struct MainModule {
    float duration = 5.0f;  // one cycle of emission
    bool looping = true;
    float startDelay = 0.0f;
    MinMaxCurve startLifetime = 5.0f;  // curves are read at the fraction of the cycle
    MinMaxCurve startSpeed = 5.0f;
    MinMaxCurve startSize = 1.0f;
    MinMaxCurve startRotation = 0.0f;  // degrees
    Color startColor = Color::white();
    Color startColorB = Color::white();  // with randomColor: a random blend of the two
    bool randomColor = false;
    float gravityModifier = 0.0f;  // times the physics gravity
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    bool playOnAwake = true;
  } main;

  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;  // particles per second
    float rateMultiplier = 1.0f;
    std::vector<ParticleBurst> bursts;
  } emission;

  // Particles leave from a disc of `radius` around the system's origin, moving along a direction
  // within `angle` degrees of the axis (`direction`, degrees counter-clockwise from the local x
  // axis; 90 is up).
  struct ShapeModule {
    bool enabled = true;
    float direction = 90.0f;
    float angle = 25.0f;
    float radius = 0.0f;
    bool randomDirection = false;  // any direction
  } shape;

  struct SizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Linear(0, 1, 1, 0);  // multiplier over 0..1 of the life
  } sizeOverLifetime;

  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color = Gradient::TwoColors(Color::white(), Color::white().WithAlpha(0.0f));
  } colorOverLifetime;

  struct CollisionModule {
    bool enabled = false;
    uint32_t collidesWith = 0xFFFFFFFFu;  // layer mask
    float bounce = 0.0f;                  // share of the speed kept off the surface
    float dampen = 0.0f;                  // share of the speed lost along it
    float lifetimeLoss = 1.0f;            // share of the lifetime lost per hit; 1 ends the particle
    bool sendCollisionMessages = true;
  } collision;

  struct RendererModule {
    std::shared_ptr<Sprite> sprite;  // null: plain squares
    BlendMode blend = BlendMode::Alpha;
  } renderer;

  // 0: a seed from the system's identity; otherwise this seed, for runs that repeat exactly.
  uint32_t randomSeed = 0;

  Event<const ParticleCollisionEvent&> onParticleCollision;

  // --- control -----------------------------------------------------------------------------------
  // With withChildren, the systems on the objects below this one follow (a firework of several
  // emitters plays as one).
  void Play(bool withChildren = true);
  // Stops emitting; the particles alive keep going until their life ends, or all go at once with
  // StopEmittingAndClear.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits count particles now (up to the pool's size), playing or not.
  void Emit(int count);
  // Moves the system on by dt seconds as a frame would.
  void Simulate(float dt);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const;
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && count_ == 0; }
  // Emitting or with particles left, itself or (withChildren) any system below it.
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return count_; }
  float time() const { return time_; }
  // The live particles (positions in the simulation space).
  const Particle* particles() const { return particles_.data(); }
  // A particle's position in world space.
  Vector2 WorldPosition(const Particle& p) const;

  // --- component and drawable --------------------------------------------------------------------
  void Awake() override;
  // A system with main.playOnAwake starts playing in the first frame after it is enabled.
  void OnEnable() override;
  // Disabling stops it and clears its particles.
  void OnDisable() override;
  void LateUpdate() override;
  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;

 private:
  template <typename Fn>
  void ForChildren(Transform& t, Fn&& fn) const;
  void PlaySelf();
  void StopSelf(ParticleStopBehavior behavior);
  void EnsurePool();
  void EmitOne(float cycleFraction);
  void Step(float dt);
  void DeliverHits();

  std::vector<Particle> particles_;
  std::vector<Vertex> vertices_;
  std::vector<int> burstCycles_;  // cycles fired of each burst in this cycle of the system
  struct Hit {
    Ref<Collider2D> collider;
    Vector2 point, normal, velocity;
  };
  std::vector<Hit> hits_;
  int count_ = 0;
  float time_ = 0.0f;  // into the current cycle
  float delayLeft_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  bool seeded_ = false;
  bool autoPlayPending_ = false;
  uint32_t seededWith_ = 0;
  RandomSource random_;
  Bounds bounds_;
};

}  // namespace platform
