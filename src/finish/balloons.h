// The balloon bonus of the finish: balloons rise from below the screen, pushed by force fields and
// slowed by drag, and the child pops them by tapping where they are drawn. A balloon that passes
// the top line, popped or not, starts again from the bottom, so the sky keeps filling until the
// scene ends; with `releaseOnce` each balloon rises once and the bonus is over (BonusOver) when all
// have been released and have risen out or been popped. Everything is made once, when the
// generator is made; the bonus itself creates nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/curve.h"
#include "platform/math/vector.h"

namespace platform {
class FixedJoint2D;
class GameObject;
class ParticleSystem;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
}  // namespace platform

namespace finish {

class BalloonGenerator;
class ParticleBalloon;

// A ring of pre-made pop effects, played in turn.
class BalloonEffectsContainer : public platform::Component {
 public:
  int count = 3;
  std::string particlePrefab;  // a particle-system template
  std::vector<platform::Ref<platform::ParticleSystem>> particleSystems;
  int currentIndex = 0;

  void Initialize();
  // Moves the next system of the ring to position and plays it; nothing for an empty ring.
  void Play(platform::Vector2 position);
};

class BalloonForceField : public platform::Component {
 public:
  float power = 10.0f;
  virtual void Initialize() {}
  virtual void ApplyField(ParticleBalloon& balloon) = 0;
};

class UniformForce : public BalloonForceField {
 public:
  void ApplyField(ParticleBalloon& balloon) override;
};

class WaveForce : public BalloonForceField {
 public:
  float frequency = 1.0f;
  void ApplyField(ParticleBalloon& balloon) override;
};

class TurbulenceForce : public WaveForce {
 public:
  void ApplyField(ParticleBalloon& balloon) override;
};

class RadialForce : public BalloonForceField {
 public:
  float radius = 5.0f;
  platform::AnimationCurve radialProfile = platform::AnimationCurve::Linear(0, 1, 1, 0);
  platform::Transform* thisTransform = nullptr;
  void Initialize() override { thisTransform = &transform(); }
  void ApplyField(ParticleBalloon& balloon) override;

 protected:
  // The balloon's offset from the field and the profile's value there; false at or beyond radius.
  bool Inside(const ParticleBalloon& balloon, platform::Vector2& d, float& profile) const;
};

class SplitForce : public RadialForce {
 public:
  void ApplyField(ParticleBalloon& balloon) override;
};

class ParticleBalloon : public platform::Component {
 public:
  float drag = 2.0f;
  // The balloon's reach for a finger, in world units at scale 1.
  float radius = 0.6f;
  platform::Ref<BalloonEffectsContainer> effectsContainer;
  platform::Ref<BalloonGenerator> generator;
  platform::Ref<platform::GameObject> emissionPoint;
  platform::Ref<platform::GameObject> highestPoint;
  platform::Ref<platform::SpriteRenderer> visuals;
  float initSpeed = 0.0f;
  bool active = false;
  bool Poped = false;
  platform::Vector2 Acceleration;
  platform::Vector2 Velocity;
  float Lifetime = 0.0f;
  platform::Transform* ThisTransform = nullptr;
  // How many times it came back at the bottom (tests).
  int resets = 0;

  void Initialize(BalloonEffectsContainer* effects, BalloonGenerator* owner);
  void Activate();
  void Deactivate();
  void StartReset(float delay);
  void SetScale(float s);
  void Move(float dt);
  void Pop();
  // Whether a world point is on the balloon: on the round part of its picture as drawn (the
  // circle as wide as the picture at its top), else within `radius` of its knot.
  bool Covers(platform::Vector2 point) const;
  // The middle of what Covers takes: where a finger best presses it.
  platform::Vector2 TapPoint() const;
  void FixedUpdate() override;

 private:
  void ResetNow();
  platform::Routine ResetRoutine(float delay);
  // The circle a finger pops it in, in world units.
  void HitCircle(platform::Vector2& centre, float& reach) const;
};

// A full-screen panel that takes presses and pops every balloon under the finger.
class BalloonPopPanel : public platform::Component {
 public:
  platform::Ref<BalloonGenerator> generator;
  bool OnPointerDown(platform::PointerEventData& e) override;
};

class BalloonGenerator : public platform::Component {
 public:
  platform::Ref<BalloonPopPanel> popPanel;
  int count = 20;
  float spawnInterval = 0.5f;
  std::vector<std::string> balloonPrefabs;
  std::vector<platform::Ref<BalloonEffectsContainer>> balloonEffectsContainers;
  platform::Ref<platform::GameObject> fieldsContainer;
  platform::Ref<platform::GameObject> balloonContainer;
  platform::Ref<platform::GameObject> emissionPoint;
  platform::Ref<platform::GameObject> highestPoint;
  float minSpeed = 2.0f, maxSpeed = 6.0f;
  float minScale = 0.5f, maxScale = 1.5f;
  float horizontalSpread = 5.0f;
  // Each balloon rises once: one that passes the top or is popped is done.
  bool releaseOnce = false;
  std::vector<platform::Ref<ParticleBalloon>> balloons;
  std::vector<BalloonForceField*> ForceFields;
  // Balloons popped so far.
  int popped = 0;

  const std::vector<BalloonForceField*>& GetForceFields() const { return ForceFields; }
  platform::GameObject* EmissionPoint() const { return emissionPoint.Get(); }
  platform::GameObject* HighestPoint() const { return highestPoint.Get(); }
  float MinSpeed() const { return minSpeed; }
  float MaxSpeed() const { return maxSpeed; }
  float HorizontalSpread() const { return horizontalSpread; }

  void Initialize();
  void Activate();
  void Deactivate();
  ParticleBalloon* SpawnRandomBalloon();
  // Pops every balloon not yet popped that covers the world point; returns how many.
  int PopAt(platform::Vector2 worldPoint);
  bool IsActive() const { return activated_; }
  // With releaseOnce: every balloon has been released and none is still in the air.
  bool BonusOver() const;
  int Released() const { return released_; }

  void Awake() override { Initialize(); }

 private:
  platform::Routine ReleaseRoutine();
  bool initialized_ = false;
  bool activated_ = false;
  int released_ = 0;
};

// Keeps its object upright.
class BalloonOrientator : public platform::Component {
 public:
  platform::Transform* thisTransform = nullptr;
  void Awake() override { thisTransform = &transform(); }
  void FixedUpdate() override;
};

// A balloon tied to a body: the nearest rigid body of its object or its ancestors.
class Baloon : public platform::Component {
 public:
  platform::Ref<platform::FixedJoint2D> joint2D;
  void Awake() override;
  void Start() override;

 private:
  platform::Routine FreezeAnchor();
};

// A clown at the finish that plays its animations one after another.
class Clown : public platform::Component {
 public:
  std::vector<std::string> anims;
  int animIndex = 0;
  platform::Ref<platform::SkeletonAnimation> skeletonAnimation;
  void Start() override;

 private:
  void PlayNext();
};

}  // namespace finish
