/*
 * Runs one stop from the opening of the panel to the ambulance's release. Awake gives the patient
 * and the panel their way back to the stop, Serves remembers the ambulance, and Job then waits as
 * a routine until Patient reports through PatientHealed. The hint hand belongs to the ambulance
 * and not to the stop, so its played flag holds from one stop to the next.
 */
#include "missions/ambulance/ambulance_stop.h"

#include "missions/ambulance/patient.h"
#include "missions/ambulance/treatment_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::ambulance {

namespace {
// Returns false and leaves screen untouched when there is no main camera; Job then skips the hint.
bool ScreenOf(Vector2 world, Vector2& screen) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  screen = cam->WorldToScreenPoint({world.x, world.y, 0.0f}).xy();
  return true;
}
}  // namespace

void Ambulance::PlayTuttorial(Vector2 instrumentScreen, Vector2 patientScreenPosition) {
  if (TuttorialPlayed) return;
  if (!tuttor) {
    // The true argument takes inactive canvases into the search as well. The result is kept in
    // tuttor for HideTuttorial.
    for (road::TuttorialCanvas* t : world().FindObjectsOfType<road::TuttorialCanvas>(true)) {
      if (t->gameObject().name == "AmbulanceHint") tuttor = t;
    }
  }
  road::TuttorialCanvas* t = tuttor.Get();
  if (!t) return;
  // Set only once a canvas is found, so a failed search doesn't use up the one showing.
  TuttorialPlayed = true;
  t->gameObject().SetActive(true);
  t->SetFirstPoint(instrumentScreen);
  t->SetLastPoint(patientScreenPosition);
  t->Activate();
}

void Ambulance::HideTuttorial() {
  road::TuttorialCanvas* t = tuttor.Get();
  if (t && t->gameObject().activeInHierarchy()) t->Deactivate();
}

void AmbulanceStop::Awake() {
  if (Patient* p = patient.Get()) p->stop = this;
  if (AmbulanceControl* c = ambulanceControl.Get()) {
    c->stop = this;
    c->gameObject().SetActive(false);  // shown when the ambulance has come
  }
  if (GameObject* check = checkmark.Get()) check->SetActive(false);
}

bool AmbulanceStop::Serves(vehicles::Vehicle& vehicle) {
  auto* a = dynamic_cast<Ambulance*>(&vehicle);
  if (a) Vehicle = a;
  return a != nullptr;
}

Routine AmbulanceStop::Job() {
  Ambulance* a = Vehicle.Get();
  Patient* p = patient.Get();
  AmbulanceControl* c = ambulanceControl.Get();
  if (!a || !p || !c || !c->instrument) {
    Log::Error("AmbulanceStop: ", gameObject().name, " has no ambulance, patient or panel; the stop ends at once");
    co_return;
  }
  // Like the check above, this comes before the pedal is hidden, so an early end can't leave the
  // player without it.
  if (p->ProblemCount <= 0) {
    Log::Warning("AmbulanceStop: ", gameObject().name, "'s patient has nothing wrong; the stop ends at once");
    co_return;
  }
  a->Stop = this;
  a->SetPedalVisible(false);
  // Awake switched the panel off, so it is made active before Initialize and the hint ask anything
  // of it.
  c->gameObject().SetActive(true);
  c->Initialize();
  if (BodyAching* ache = p->bodyAching.Get()) ache->playSound = true;
  Report::Event(
      "patient_waiting",
      {{"patient", PatientName(p->kind)}, {"instrument", c->instrument->Name()}, {"problems", p->ProblemCount}});
  Vector2 from, to;
  HealthProblem* first = p->NextProblem();
  if (first && ScreenOf(c->RestPoint(), from) && ScreenOf(first->transform().position().xy(), to)) {
    a->PlayTuttorial(from, to);
  }
  // A patient that is destroyed also ends the wait; otherwise the pedal would stay hidden for
  // good.
  co_await Wait::Until([this] { return healed_ || !patient; });
  if (ParticleSystem* f = fireworks.Get()) f->Play();
  if (shell::AudioController* audio = shell::AudioController::Instance()) {
    audio->PlaySound(shell::SoundType::FireworksWin);
  }
  co_await Wait::Seconds(CheckmarkDelay);
  if (GameObject* check = checkmark.Get()) check->SetActive(true);
  co_await Wait::Seconds(ReleaseDelay);
  // Panel and vehicle are fetched again through their references, because either may have gone
  // during the waits. The pedal is back 1.5 + 0.5 = 2 seconds after the fireworks start.
  if (AmbulanceControl* panel = ambulanceControl.Get()) panel->gameObject().SetActive(false);
  if (Ambulance* v = Vehicle.Get()) {
    v->HideTuttorial();
    v->SetPedalVisible(true);
    v->Stop = nullptr;
  }
}

}  // namespace missions::ambulance
