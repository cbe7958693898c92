// The ambulance's patients and what ails them. A patient is a sick animal at a stop with one or
// more health problems on its body, each a small picture with a collider that the instrument's
// acting point finds: dark spots on the dinosaur's teeth (caries, brushed off), spikes in the
// raccoon (pulled out with the tweezers), a rash on the zebra (rubbed off with ointment), a tummy
// ache in the hippo (a pill from the potion for each ache). Each problem is solved once; the
// patient counts them down and, at the last, is healed once.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace platform {
class ParticleSystem;
class SpriteRenderer;
}  // namespace platform

namespace missions::ambulance {

class AmbulanceStop;
class Patient;

// Problems and patients stand on this layer; the instrument's acting point looks them up there.
inline constexpr int kPatientLayer = 13;

enum class PatientKind { Dino, Hippo, Raccoon, Zebra };
const char* PatientName(PatientKind kind);

class HealthProblem : public platform::Component {
 public:
  platform::Ref<Patient> patient;

  virtual void Initialize(Patient* p) { patient = p; }
  virtual const char* Kind() const = 0;
  bool Solved() const { return solved_; }

 protected:
  // Once: the patient counts it, and its object goes.
  void Solve();

 private:
  bool solved_ = false;
};

// A problem that fades as the instrument works on it (caries, rash).
class FadingProblem : public HealthProblem {
 public:
  static constexpr float maxIntensity = 1.0f;
  platform::Color tint;
  platform::Ref<platform::SpriteRenderer> sr;
  float minIntensity = 0.4f;
  float intensity = 1.0f;

  // One drag event's work: intensity falls by frame time × delta; at minIntensity it is solved.
  void DecreaseIntencity(float delta);
  void Start() override { ShowIntensity(); }

 protected:
  virtual void OnWorked() {}
  void ShowIntensity();
};

class Caries : public FadingProblem {
 public:
  Caries() { tint = platform::Color(0.2f, 0.1f, 0.0f, 1.0f); }
  const char* Kind() const override { return "caries"; }

 protected:
  void OnWorked() override;
};

class Rash : public FadingProblem {
 public:
  Rash() { tint = platform::Color(1.0f, 0.0f, 0.0f, 1.0f); }
  const char* Kind() const override { return "rash"; }
  // A quick wobble of its size under the ointment.
  void Shake();
};

class Spike : public HealthProblem {
 public:
  platform::Ref<platform::SpriteRenderer> sr;
  int pulledLayer = 1200;  // drawing order while pulled

  const char* Kind() const override { return "spike"; }
  bool Held() const { return held_; }
  // Taken by the tweezers: it leaves the body and is drawn over everything.
  void Take();
  void SetPulledLayer();
  void PointerFollow(platform::Vector2 world);
  // Let go by the tweezers: out, solved.
  void Pull() { Solve(); }

 private:
  bool held_ = false;
};

// Where a pill is given (the hippo's tummy); one pill each.
class Stomach : public HealthProblem {
 public:
  const char* Kind() const override { return "stomach"; }
  bool PillComing() const { return pillComing_; }
  void PillOnItsWay() { pillComing_ = true; }
  void PillArrived() { Solve(); }

 private:
  bool pillComing_ = false;
};

// The patient's mouth, where pills go.
class Mouth : public platform::Component {};

// The hippo's tummy ache: a red glow on its belly that pulses with the heartbeat until the pain
// is gone, smaller with each pill.
class BodyAching : public platform::Component {
 public:
  float painLevel = 1.0f;
  bool playSound = false;  // the heartbeat is heard once the ambulance is there
  platform::Ref<platform::SpriteRenderer> sr;

  // The pulse runs whenever the patient's tile is in play (a tile out of play stops it).
  void OnEnable() override;
  void DecreasePain();

 private:
  platform::Routine Pulse();
};

class Patient : public platform::Component {
 public:
  PatientKind kind = PatientKind::Dino;
  platform::Ref<AmbulanceStop> stop;
  int ProblemCount = 0;
  std::vector<platform::Ref<HealthProblem>> problems;
  platform::Ref<platform::ParticleSystem> Foam;  // the dinosaur's toothpaste foam
  platform::Ref<BodyAching> bodyAching;          // the hippo's
  platform::Ref<platform::GameObject> body;      // the picture that hops when healed

  void Awake() override;
  bool Healed() const { return healed_; }
  // The first problem not yet solved (null when none is left).
  HealthProblem* NextProblem() const;

  // A problem is solved (each counts once).
  void DispatchProblem(HealthProblem& problem);
  // The instrument is working on a problem that is not gone yet.
  void OnProblemSolving();

 private:
  void SuccessReaction();
  void OnProblemSolved();
  bool healed_ = false;
};

}  // namespace missions::ambulance
