/*
 * Runs the pouring game at a mixer stop. Job empties and opens the moulds, starts the drum rocking
 * in a routine of its own and waits until all the moulds are full. A tap raises the mould's count
 * first and then asks the stop for the pour, so the picture follows the count. While the moulds
 * are open the stop is held in gOpenStop, where the automatic player finds it and picks its taps.
 */
#include "missions/mixer/mixer_stop.h"

#include <cmath>
#include <memory>

#include "missions/kit/auto_player.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "road/start_hint.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"
#include "shell/utilities.h"
#include "vehicles/vehicle.h"

using namespace platform;

namespace missions::mixer {

namespace {
Ref<MixerStop> gOpenStop;  // the stop whose moulds are open
void Play(shell::SoundType sound) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(sound);
}
void SetFillScale(GameObject& concrete, float f) { concrete.transform().SetLocalScale({1.0f, f, 1.0f}); }
}  // namespace

// --- Mould ------------------------------------------------------------------------------------------

void Mould::Reset() {
  fill_ = 0;
  open_ = false;
  if (GameObject* c = concrete.Get()) {
    // A rise still running would go on scaling the concrete after it was emptied.
    Tween::Kill(&c->transform());
    SetFillScale(*c, 0.0f);
    c->SetActive(false);
  }
  if (GameObject* c = check.Get()) c->SetActive(false);
}

Vector3 Mould::Mouth() const { return transform().position() + Vector3{0.0f, 0.75f, 0.0f}; }

void Mould::OnClickStarted(Vector2) {
  MixerStop* s = stop.Get();
  if (!open_ || !s) return;
  s->Touched();
  if (Full()) {
    // Full already: it wobbles and says no.
    Play(shell::SoundType::ConcreteFail);
    if (shell::ScreenShakeManager* m = shell::ScreenShakeManager::Instance()) m->ScreenShake();
    Tween::Kill(&transform());
    Tween::ShakePosition(transform(), 0.3f, {0.12f, 0.0f, 0.0f}, 20);
    Report::Event("pour_refused", {{"mould", index}});
    return;
  }
  // The count goes up before the dollop flies, so a tap during the third pour's flight already
  // finds the mould full and is refused.
  ++fill_;
  Report::Event("concrete_poured", {{"mould", index}, {"fill", fill_}});
  s->Pour(*this);
  if (Full()) Report::Event("mould_full", {{"mould", index}});
}

// --- MixerStop --------------------------------------------------------------------------------------

bool MixerStop::AllFull() const {
  for (auto& m : moulds) {
    if (Mould* mould = m.Get(); !mould || !mould->Full()) return false;
  }
  return true;
}

void MixerStop::Touched() {
  if (touched_) return;
  touched_ = true;
  if (road::TuttorialCanvas* t = road::FindTaskHint(world()); t && t->gameObject().activeInHierarchy()) {
    t->Deactivate();
  }
}

void MixerStop::Pour(Mould& mould) {
  Play(shell::SoundType::Concrete);
  vehicles::Vehicle* mixer = CurrentVehicle.Get();
  GameObject* d = dollop.Get();
  Ref<Mould> target = &mould;
  int fill = mould.Fill();
  auto rise = [target, fill] {
    Mould* m = target.Get();
    GameObject* c = m ? m->concrete.Get() : nullptr;
    if (!c) return;
    c->SetActive(true);
    Tween::Kill(&c->transform());
    // The fill was copied at the tap, and the cast keeps the division fractional: pour 2 of 3
    // gives about 0.67, where whole numbers would give 0.
    Tween::Scale(c->transform(), Vector3{1.0f, static_cast<float>(fill) / Mould::kPours, 1.0f}, 0.25f);
    if (fill >= Mould::kPours) {
      if (GameObject* ok = m->check.Get()) {
        ok->SetActive(true);
        ok->transform().SetLocalScale({0.2f, 0.2f, 1.0f});
        Tween::Scale(ok->transform(), 1.0f, 0.3f);
      }
      if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::ObjectCorrect);
    }
  };
  // With no dollop or no mixer there is no flight to wait for, and the concrete rises at once.
  if (!d || !mixer) {
    rise();
    return;
  }
  // The dollop leaves the chute and drops into the mould's mouth.
  Vector3 at = mixer->transform().position();
  Tween::Kill(&d->transform());
  // The offset is added in world axes, whatever the mixer's tilt: a mixer at x 16 lets the dollop
  // go at 13.1.
  d->transform().SetPosition({at.x + chute.x, at.y + chute.y, 0.0f});
  d->SetActive(true);
  Ref<GameObject> self = d;
  Vector3 to = mould.Mouth();
  Tween::Move(d->transform(), {to.x, to.y, 0.0f}, kPourTime).OnComplete([self, rise] {
    if (GameObject* g = self.Get()) g->SetActive(false);
    rise();
  });
}

Routine MixerStop::SpinDrum() {
  // The drum churns while the mixer is at work: it rocks a little about its place (a picture
  // turned right round would stand on its head), and settles back when the work is done.
  vehicles::Vehicle* mixer = CurrentVehicle.Get();
  Transform* drum = mixer ? mixer->transform().Find("drum") : nullptr;
  if (!drum) co_return;
  Ref<GameObject> drumGo = &drum->gameObject();
  const float rest = drum->localRotation();
  float t = 0.0f;
  while (spinning_) {
    GameObject* g = drumGo.Get();
    if (!g) co_return;
    t += world().time().deltaTime;
    // Computed from rest each time, so no error builds up: the angle swings 4 either way, one full
    // rock in about 0.7 seconds (2 pi / 9).
    g->transform().SetLocalRotation(rest + 4.0f * std::sin(t * 9.0f));
    co_await Wait::NextFrame();
  }
  if (GameObject* g = drumGo.Get()) g->transform().SetLocalRotation(rest);
}

Routine MixerStop::Job() {
  vehicles::Vehicle* mixer = CurrentVehicle.Get();
  // Checked before anything changes, so leaving here keeps the pedal as it was and marks no stop
  // as open.
  for (auto& m : moulds) {
    if (!m) {
      Log::Error("MixerStop: ", gameObject().name, " lacks a mould; the stop ends at once");
      co_return;
    }
  }
  if (mixer) mixer->SetPedalVisible(false);
  // Cleared before the moulds open: a tap during the one-second pause below sets it again, and the
  // hand then stays away.
  touched_ = false;
  for (auto& m : moulds) {
    m->Reset();
    m->SetOpen(true);
  }
  gOpenStop = this;
  Report::Event("concrete_asked", {{"moulds", static_cast<int>(moulds.size())}, {"pours", Mould::kPours}});
  // Must be true before the routine starts, since SpinDrum loops only while it holds.
  spinning_ = true;
  StartRoutine(SpinDrum());
  // The hand taps the first mould until the first touch.
  co_await Wait::Seconds(1.0f);
  road::TuttorialCanvas* hand = road::FindTaskHint(world());
  Camera* cam = Camera::main();
  if (!touched_ && hand && cam) {
    hand->gameObject().SetActive(true);
    Vector2 at = cam->WorldToScreenPoint(moulds[0]->Mouth()).xy();
    hand->SetFirstPoint(at);
    hand->SetLastPoint(at);
    hand->Activate();
  }
  Ref<MixerStop> self = this;
  auto full = Wait::Until([self] {
    MixerStop* s = self.Get();
    return !s || s->AllFull();
  });
  co_await full;
  Report::Event("task_done", {{"task", "concrete"}});
  for (auto& m : moulds) {
    if (Mould* mould = m.Get()) mould->SetOpen(false);
  }
  // Cleared only if it still points here, so another stop that has opened since stays registered.
  if (gOpenStop.Get() == this) gOpenStop = nullptr;
  co_await Wait::Seconds(0.8f);
  // Lowered after the pause, so the drum keeps rocking for 0.8 seconds once the moulds have
  // closed.
  spinning_ = false;
  if (vehicles::Vehicle* v = CurrentVehicle.Get()) v->SetPedalVisible(true);
}

MixerStop* OpenStop() { return gOpenStop.Get(); }

// --- MixerAutoPlayer --------------------------------------------------------------------------------

void MixerAutoPlayer::Update() {
  MixerStop* stop = OpenStop();
  double now = world().time().time;
  if (!stop) {
    seen_ = nullptr;
    return;
  }
  // A newly seen stop restarts the clock: found at time 10, it gets no tap before 11.4 with the
  // default firstLook. Whether it gets a deliberate wrong tap is drawn here too, once per stop.
  if (seen_.Get() != stop) {
    seen_ = stop;
    next_ = now + firstLook;
    wrongOnce_ = kit::ChanceOneIn(3);
  }
  if (tap_.Active()) {
    tap_.Step();  // the finger lifts in the frame after it pressed
    return;
  }
  if (now < next_) return;
  Mould* target = nullptr;
  for (auto& m : stop->moulds) {
    Mould* mould = m.Get();
    if (!mould) continue;
    // A full mould wins over an unfilled one found earlier in the scan. With fills 3, 1, 0 and the
    // flag set, this tap goes to mould 0; the flag is then down, and the next goes to mould 1.
    if (wrongOnce_ && mould->Full()) {
      target = mould;
      wrongOnce_ = false;
      break;
    }
    if (!target && !mould->Full()) target = mould;
  }
  if (!target) return;
  // A tap on the mould through its touch interface (the level's own player keeps a finger on the
  // pedal's place, which the pointer stream would mix in).
  Vector2 at = (target->transform().position() + Vector3{0.0f, 0.45f, 0.0f}).xy();
  tap_.Begin(target, at, at, 1, 0);
  next_ = now + between;
}

}  // namespace missions::mixer
