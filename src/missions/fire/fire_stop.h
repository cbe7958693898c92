// A fire stop: a burning house ahead of the truck's place and a hydrant behind it. The stop's job
// is one routine: the fire roars, a second later the rear hose comes free; the stop ends when the
// last flame is out and both hoses have wound back. A house without flames ends its stop at once.
//
// Each flame is a particle system with a collider that the spray's particles hit. The first spray
// starts every flame of the house burning down (out in 30 seconds); a flame the water keeps
// hitting burns down three times as fast.
#pragma once

#include <vector>

#include "missions/kit/mission_stop.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/particles/particle_system.h"

namespace platform {
class Collider2D;
class Transform;
}  // namespace platform

namespace missions::fire {

class FireStopTrigger;
class FireTruck;
class House;

// Flames stand on this layer; the spray's particles hit it and the road.
inline constexpr int kFlameLayer = 11;

class Hydrant : public platform::Component {
 public:
  platform::Ref<platform::GameObject> attachmentPoint;  // where the hose's end clicks on
  platform::Vector2 AttachmentPoint() const;
};

class Fire : public platform::Component, public platform::ParticleCollisionReceiver {
 public:
  platform::Ref<platform::ParticleSystem> fireParticles;
  platform::Ref<platform::Collider2D> col;
  platform::Ref<platform::ParticleSystem> Thhh;  // steam where the water hits
  platform::Ref<House> house;

  float fadeTime = 30.0f;
  float fadeTimeStep = 1.0f;
  float minTimeStep = 1.0f;
  float maxTimeStep = 3.0f;
  float effectDuration = 0.5f;  // seconds a hit keeps the fast step
  bool StepIncreased = false;
  float increaseTimer = 0.0f;
  float maxEmissionRate = 0.0f;
  bool Counted = false;  // its house has counted it out

  bool Burning() const { return burning_; }
  bool Out() const { return out_; }
  // Water hits so far (tests, the report).
  int Hits() const { return hits_; }

  void Initialize(House* owner);
  // Starts burning down (once).
  void StartFading();
  void Update() override;
  void OnParticleCollision(const platform::ParticleCollisionEvent& e) override;

 private:
  platform::Routine Fade();
  bool burning_ = true;
  bool fading_ = false;
  bool out_ = false;
  int hits_ = 0;
};

class House : public platform::Component {
 public:
  std::vector<platform::Ref<Fire>> Flames;
  int flamesFaded = 0;
  platform::Ref<FireStopTrigger> fireStop;
  bool flamesStarted = false;

  // Collects the flames under the house and starts them burning.
  void Initialize(FireStopTrigger* stop);
  // Every flame starts burning down (once per house).
  void StartFlamesFading();
  // A flame is out; the last one tells the stop (each flame counts once).
  void FlameFadeCallback(Fire* flame);
  int FlamesLeft() const { return static_cast<int>(Flames.size()) - flamesFaded; }
};

class FireStopTrigger : public kit::MissionStop {
 public:
  platform::Ref<Hydrant> hydrant;
  platform::Ref<House> house;
  platform::Ref<FireTruck> Truck;
  // The stop's view keeps at least this half width, from the hydrant to the house, on screens
  // narrower than 16:9 (it grows taller there).
  float viewHalfWidth = 0.0f;

  FireStopTrigger() { startDelay = 1.0f; }

  void Awake() override;
  // The last flame is out: the hoses wind back (now, or when the child lets go of the nozzle).
  void FireEndedCallback();
  // Both hoses are back on the truck: the stop ends.
  void HosesBack() { hosesBack_ = true; }
  bool FireEnded() const { return fireEnded_; }
  bool HosesAreBack() const { return hosesBack_; }

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  void OnStopStarted() override;
  platform::Routine Job() override;

 private:
  bool fireEnded_ = false;
  bool hosesBack_ = false;
};

}  // namespace missions::fire
