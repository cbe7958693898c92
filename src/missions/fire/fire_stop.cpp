/*
 * Carries one burning house from the truck's arrival until both hoses are home. Awake links the
 * house and its flames to the stop. The first spray calls House::StartFlamesFading, after which
 * each flame burns down in its own routine and reports to its house. The last report reaches
 * FireEndedCallback, which sends the hoses back, at once or when the nozzle is let go. Job
 * meanwhile waits on hosesBack_, so the end of the fire alone doesn't finish the stop.
 */
#include "missions/fire/fire_stop.h"

#include <algorithm>

#include "missions/fire/fire_truck.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::fire {

namespace {
void Sound(shell::SoundType s, bool loop = false) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(s, loop);
}
void StopSound(shell::SoundType s) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->StopSoundIfPlaying(s);
}
}  // namespace

Vector2 Hydrant::AttachmentPoint() const {
  if (GameObject* p = attachmentPoint.Get()) return p->transform().position().xy();
  return transform().position().xy();
}

// --- Fire ------------------------------------------------------------------------------------

void Fire::Initialize(House* owner) {
  house = owner;
  if (!fireParticles) fireParticles = GetComponent<ParticleSystem>();
  if (!col) col = GetComponent<Collider2D>();
  if (ParticleSystem* p = fireParticles.Get()) maxEmissionRate = p->emission.rateOverTime.constantMax;
  fadeTimeStep = minTimeStep;
}

void Fire::StartFading() {
  if (fading_ || out_) return;
  fading_ = true;
  StartRoutine(Fade());
}

// The step is read afresh once a second, so hits change the pace in mid-burn. From 30, steps of 1
// take 30 passes and steps of 3 take 10. A fadeTime of zero skips the loop, and with it the
// division, and the flame goes out at once.
Routine Fire::Fade() {
  float t = fadeTime;
  while (t > 0.0f) {
    t -= fadeTimeStep;
    float k = Mathf::Clamp01(t / fadeTime);
    if (ParticleSystem* p = fireParticles.Get()) {
      p->emission.rateMultiplier = k;
      // A flame that burns down grows smaller as well as thinner.
      p->transform().SetLocalScale({0.45f + 0.55f * k, 0.45f + 0.55f * k, 1.0f});
    }
    co_await Wait::Seconds(1.0f);
  }
  // Cleared first, so spray still in the air no longer counts as hits.
  burning_ = false;
  out_ = true;
  if (ParticleSystem* p = fireParticles.Get()) p->Stop(true, ParticleStopBehavior::StopEmitting);
  Sound(shell::SoundType::FireOut);
  if (Collider2D* c = col.Get()) c->SetEnabled(false);
  if (House* h = house.Get()) h->FlameFadeCallback(this);
}

void Fire::OnParticleCollision(const ParticleCollisionEvent&) {
  if (!burning_) return;
  ++hits_;
  // Steam puffs on hits 1, 4, 7 and so on, not on each particle.
  if (ParticleSystem* s = Thhh.Get(); s && (hits_ % 3) == 1) s->Emit(1);
  // Every hit keeps the fast step for effectDuration more.
  increaseTimer = 0.0f;
  if (!StepIncreased) {
    StepIncreased = true;
    fadeTimeStep = maxTimeStep;
  }
}

// Falls back to the slow step once effectDuration passes without a hit. Fade sees the change only
// at its next one-second pass.
void Fire::Update() {
  if (!StepIncreased) return;
  increaseTimer += Time::deltaTime();
  if (increaseTimer >= effectDuration) {
    StepIncreased = false;
    fadeTimeStep = minTimeStep;
  }
}

// --- House -----------------------------------------------------------------------------------

void House::Initialize(FireStopTrigger* stop) {
  fireStop = stop;
  Flames.clear();
  flamesFaded = 0;
  // Inactive flames are collected too, so they also have to go out before the house is saved.
  for (Fire* f : gameObject().GetComponentsInChildren<Fire>(true)) {
    f->Initialize(this);
    f->Counted = false;
    Flames.emplace_back(f);
  }
}

void House::StartFlamesFading() {
  if (flamesStarted) return;
  flamesStarted = true;
  for (auto& f : Flames) {
    if (Fire* fire = f.Get()) fire->StartFading();
  }
}

void House::FlameFadeCallback(Fire* flame) {
  // Counting a flame twice, or one of another house, would bring FlamesLeft to zero while
  // something still burns.
  if (!flame || flame->Counted || flame->house.Get() != this) return;
  flame->Counted = true;
  ++flamesFaded;
  int left = FlamesLeft();
  Report::Event("fire_out", {{"flame", flame->gameObject().name}, {"left", left}, {"hits", flame->Hits()}});
  if (left > 0) return;
  // One burning sound for the house: it stops with its last flame.
  StopSound(shell::SoundType::FireBurn);
  if (FireStopTrigger* s = fireStop.Get()) s->FireEndedCallback();
}

// --- the stop --------------------------------------------------------------------------------

void FireStopTrigger::Awake() {
  if (House* h = house.Get()) h->Initialize(this);
}

bool FireStopTrigger::Serves(vehicles::Vehicle& vehicle) {
  auto* truck = dynamic_cast<FireTruck*>(&vehicle);
  // Job and FireEndedCallback use the truck stored here; a vehicle of another kind leaves it
  // unchanged.
  if (truck) Truck = truck;
  return truck != nullptr;
}

void FireStopTrigger::OnStopStarted() {
  VirtualCamera* view = triggerCamera.Get();
  Camera* screen = Camera::main();
  if (view && screen && screen->pixelHeight() > 0 && viewHalfWidth > 0.0f) {
    float aspect = static_cast<float>(screen->pixelWidth()) / static_cast<float>(screen->pixelHeight());
    // orthographicSize is half the view's height, so the half width is divided by the aspect: 16
    // on a 1024 by 768 screen needs 12. The view only grows, never shrinks.
    view->lens.orthographicSize = std::max(view->lens.orthographicSize, viewHalfWidth / aspect);
  }
  House* h = house.Get();
  // Only the last flame stops this loop, so a house without flames must not start it.
  if (h && !h->Flames.empty()) Sound(shell::SoundType::FireBurn, true);
}

Routine FireStopTrigger::Job() {
  FireTruck* truck = Truck.Get();
  House* h = house.Get();
  if (!truck || !h || !hydrant) {
    Log::Error("FireStop: ", gameObject().name, " has no truck, house or hydrant; the stop ends at once");
    co_return;
  }
  if (h->Flames.empty()) {
    // Nothing burns: nothing to wait for.
    Log::Warning("FireStop: ", gameObject().name, "'s house has no flames; the stop ends at once");
    co_return;
  }
  // Set before the hose is offered, because the rear nozzle accepts only the hydrant of the
  // truck's current stop.
  truck->FireStop = this;
  truck->SetPedalVisible(false);
  truck->EnableRearHoseDrag();
  // Also wakes if the truck is destroyed, which is why it is fetched again below.
  co_await Wait::Until([this] { return hosesBack_ || !Truck; });
  Sound(shell::SoundType::WinSmall);
  if (FireTruck* t = Truck.Get()) {
    t->SetPedalVisible(true);
    t->FireStop = nullptr;
  }
}

void FireStopTrigger::FireEndedCallback() {
  if (fireEnded_) return;
  fireEnded_ = true;
  House* h = house.Get();
  Report::Event("house_saved", {{"stop", StopIndex()}, {"flames", h ? static_cast<int>(h->Flames.size()) : 0}});
  FireTruck* truck = Truck.Get();
  if (!truck) {
    // Without a truck nobody would call HosesBack, and Job would wait for ever.
    hosesBack_ = true;
    return;
  }
  // Set before any hose moves: it keeps a returning nozzle blocked and stops a held one from
  // spraying again.
  truck->MissionComplete = true;
  FrontNozzle* front = truck->FrontDragHandle();
  if (front) front->StopWater();
  // A nozzle still held winds back when the child lets go.
  if (!front || !front->IsDragging) truck->ReturnFrontHose();
}

}  // namespace missions::fire
