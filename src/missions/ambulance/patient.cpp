/*
 * Holds the patient's side of the treatment: the problems, the hippo's ache and the patient that
 * counts them down. An instrument works on a problem until it calls Solve, which reports to
 * Patient::DispatchProblem. That plays the reaction and, when the count reaches zero, tells the
 * stop. ProblemCount is the shared measure, set in Patient::Awake and lowered once per solved
 * problem.
 */
#include "missions/ambulance/patient.h"

#include "missions/ambulance/ambulance_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_render.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::ambulance {

namespace {
shell::AudioController* Audio() { return shell::AudioController::Instance(); }
}  // namespace

// These names go into the report events and the patient object's name.
const char* PatientName(PatientKind kind) {
  switch (kind) {
    case PatientKind::Dino: return "dino";
    case PatientKind::Hippo: return "hippo";
    case PatientKind::Raccoon: return "raccoon";
    case PatientKind::Zebra: return "zebra";
  }
  return "patient";
}

// --- problems --------------------------------------------------------------------------------

void HealthProblem::Solve() {
  // Guards the count: a second call would lower ProblemCount twice for one problem.
  if (solved_) return;
  solved_ = true;
  if (Collider2D* c = GetComponent<Collider2D>()) c->SetEnabled(false);
  // Comes before Destroy, as the patient still reads the problem's kind for the report. solved_ is
  // already set, so NextProblem passes over this one.
  if (Patient* p = patient.Get()) p->DispatchProblem(*this);
  world().Destroy(&gameObject());
}

void FadingProblem::ShowIntensity() {
  // Opacity follows what is left: at half of maxIntensity the picture has half the tint's alpha.
  // The clamp covers an intensity that has dropped below zero.
  if (SpriteRenderer* r = sr.Get()) r->color = tint.WithAlpha(tint.a * Mathf::Clamp01(intensity / maxIntensity));
}

void FadingProblem::DecreaseIntencity(float delta) {
  if (Solved()) return;  // a second drag event in the frame it went
  // Scaled by frame time, so delta is the loss per second of work: with delta 2, half a second
  // takes off 1, whatever the frame rate.
  intensity -= Time::deltaTime() * delta;
  ShowIntensity();
  if (intensity <= minIntensity) {
    Solve();
    return;
  }
  OnWorked();
}

void Caries::OnWorked() {
  if (Patient* p = patient.Get()) p->OnProblemSolving();
}

// Jumps to a random size between 0.75 and 1.25 and eases back to 1 within one fixed step. The
// earlier tween is killed first, so that repeated shakes don't pull against each other.
void Rash::Shake() {
  if (Solved()) return;
  float r = Random::Range(-0.25f, 0.25f);
  transform().SetLocalScale({1.0f + r, 1.0f + r, 1.0f});
  Tween::Kill(transform());
  Tween::Scale(transform(), 1.0f, Time::fixedDeltaTime());
}

void Spike::Take() {
  // Taking a spike twice has no further effect, so the parent and the layer change once.
  if (held_ || Solved()) return;
  held_ = true;
  // Off the body: it goes where the tweezers take it.
  transform().SetParent(patient ? patient->transform().parent() : nullptr, true);
  SetPulledLayer();
}

void Spike::SetPulledLayer() {
  // Lifts the spike's drawing order, so it isn't hidden among the patient's parts while it is
  // carried.
  if (SpriteRenderer* r = sr.Get()) r->sortingOrder = pulledLayer;
}

void Spike::PointerFollow(Vector2 world) {
  if (held_) transform().SetPosition({world.x, world.y, 0.0f});
}

// --- the hippo's ache ------------------------------------------------------------------------

void BodyAching::OnEnable() {
  // Needs painLevel to be set by now; with no pain there is no pulse to start.
  if (painLevel > 0.0f) StartRoutine(Pulse());
}

Routine BodyAching::Pulse() {
  while (painLevel > 0.0f) {
    SpriteRenderer* r = sr.Get();
    if (!r) co_return;
    // Shrinks with the pain: level 2 gives size 1.0 and level 1 gives 0.775. A beat swells to 1.15
    // times that in 0.35 s, sinks to 0.85 times, and lasts 0.45 + 0.75 = 1.2 s in all.
    float size = 0.55f + 0.45f * Mathf::Clamp01(painLevel / 2.0f);
    Tween::Fade(*r, 0.95f, 0.35f);
    Tween::Scale(transform(), size * 1.15f, 0.35f);
    if (playSound) {
      if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::HippoHeart);
    }
    co_await Wait::Seconds(0.45f);
    // The last pill may have gone down during the wait, so the level is checked again before the
    // second half of the beat.
    if (painLevel <= 0.0f) break;
    if (SpriteRenderer* again = sr.Get()) Tween::Fade(*again, 0.35f, 0.6f);
    Tween::Scale(transform(), size * 0.85f, 0.6f);
    co_await Wait::Seconds(0.75f);
  }
  playSound = false;
  if (SpriteRenderer* r = sr.Get()) Tween::Fade(*r, 0.0f, 0.3f);
}

void BodyAching::DecreasePain() { painLevel -= 1.0f; }

// --- the patient -----------------------------------------------------------------------------

void Patient::Awake() {
  // Starts from an empty list, so the count matches what is found beneath the patient now. The
  // hippo's pain level takes the same number, and each solved problem lowers both by one.
  problems.clear();
  for (HealthProblem* p : gameObject().GetComponentsInChildren<HealthProblem>(true)) {
    p->Initialize(this);
    problems.emplace_back(p);
  }
  ProblemCount = static_cast<int>(problems.size());
  if (BodyAching* ache = bodyAching.Get()) ache->painLevel = static_cast<float>(ProblemCount);
}

// Goes by the order in which Awake found the problems and skips destroyed or solved ones. Null
// means that nothing is left to treat.
HealthProblem* Patient::NextProblem() const {
  for (auto& ref : problems) {
    if (HealthProblem* p = ref.Get(); p && !p->Solved()) return p;
  }
  return nullptr;
}

void Patient::DispatchProblem(HealthProblem& problem) {
  if (healed_) return;
  // With three problems the count runs 2, 1, 0, and the third call heals the patient. The report's
  // "left" figure is the count after this step.
  ProblemCount -= 1;
  Report::Event("problem_solved",
                {{"patient", PatientName(kind)}, {"problem", problem.Kind()}, {"left", std::max(0, ProblemCount)}});
  // Must run before OnProblemSolved: it kills the tweens on the body, which would cut the final
  // hop short.
  SuccessReaction();
  if (ProblemCount > 0) return;
  healed_ = true;
  OnProblemSolved();
  Report::Event("patient_healed", {{"patient", PatientName(kind)}});
  if (AmbulanceStop* s = stop.Get()) s->PatientHealed();
}

void Patient::SuccessReaction() {
  if (GameObject* b = body.Get()) {
    Tween::Kill(b->transform());
    // A punch cut off midway leaves an odd scale, so the size is put back to 1 before the next one
    // starts.
    b->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    Tween::PunchScale(b->transform(), {0.06f, 0.08f, 0.0f}, 0.4f, 6);
  }
  if (kind == PatientKind::Hippo) {
    if (BodyAching* ache = bodyAching.Get()) ache->DecreasePain();
  }
}

void Patient::OnProblemSolving() {
  if (kind != PatientKind::Dino || ProblemCount <= 0) return;
  // Called again and again while brushing, so foam that is already flowing isn't restarted.
  if (ParticleSystem* f = Foam.Get(); f && !f->isEmitting()) f->Play();
}

// Ends the sounds and foam that belong to this kind of patient, then makes it hop.
void Patient::OnProblemSolved() {
  shell::AudioController* a = Audio();
  switch (kind) {
    case PatientKind::Dino:
      if (a) {
        a->StopVoice(shell::VoiceType::DinoVoice);
        a->StopSoundIfPlaying(shell::SoundType::BrushUsed);
      }
      if (ParticleSystem* f = Foam.Get()) f->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
      break;
    case PatientKind::Hippo:
      if (a) a->StopVoice(shell::VoiceType::HippoVoice);
      break;
    case PatientKind::Raccoon:
      if (a) a->StopVoice(shell::VoiceType::CoonVoice);
      break;
    case PatientKind::Zebra:
      if (a) {
        a->StopVoice(shell::VoiceType::ZebraVoice);
        a->StopSoundIfPlaying(shell::SoundType::PastaApply);
      }
      break;
  }
  // A happy hop.
  if (GameObject* b = body.Get()) {
    // The starting height is remembered, so the body rises 0.35 and comes back to the same place.
    // The way down begins in the completion callback, which holds a Ref because the body may be
    // gone by then.
    Vector3 at = b->transform().localPosition();
    Tween::LocalMoveY(b->transform(), at.y + 0.35f, 0.2f).OnComplete([ref = Ref<GameObject>(b), y = at.y] {
      if (GameObject* go = ref.Get()) Tween::LocalMoveY(go->transform(), y, 0.25f);
    });
  }
}

}  // namespace missions::ambulance
