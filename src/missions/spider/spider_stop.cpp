/*
 * Runs one web-tying task from the car's arrival until the bridge is mended. Job checks what it
 * needs, gives the taps to the web controller and waits; each tap comes in through Shoot, which
 * picks the ring at once and sends the strand, and Landed records the result when the flight ends.
 * tied_ and tiedCount_ hold the progress and must change together, while flying_ keeps shots from
 * overlapping. Tween callbacks hold a Ref to the stop, as it may be gone before they run.
 */
#include "missions/spider/spider_stop.h"

#include <cmath>

#include "missions/spider/spider_car.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "road/start_hint.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::spider {

namespace {
constexpr float kDegrees = 57.2957795f;
void Play(shell::SoundType s) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(s);
}
}  // namespace

// Takes the nearest untied ring, not the first in the list: with a reach of 0.9 and rings 0.8 and
// 0.5 away, the second is returned. A distance equal to reach still counts, and of two equally
// near rings the later wins. Rings beyond the end of tied count as untied.
int RingHit(const std::vector<Vector2>& rings, const std::vector<bool>& tied, Vector2 at, float reach) {
  int best = -1;
  float bestDistance = reach;
  for (size_t i = 0; i < rings.size(); ++i) {
    if (i < tied.size() && tied[i]) continue;
    float d = Vector2::Distance(rings[i], at);
    if (d <= bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

bool SpiderStop::Serves(vehicles::Vehicle& vehicle) {
  auto* s = dynamic_cast<SpiderCar*>(&vehicle);
  // Job starts from this reference, so a vehicle of another kind leaves it untouched.
  if (s) Spider = s;
  return s != nullptr;
}

Vector2 SpiderStop::RingPoint(int index) const {
  // A bad index or a ring that is gone gives the stop's own position, so callers get a usable
  // point without checking.
  GameObject* r =
      index >= 0 && index < static_cast<int>(rings.size()) ? rings[static_cast<size_t>(index)].Get() : nullptr;
  return r ? r->transform().position().xy() : transform().position().xy();
}

int SpiderStop::NextRing() const {
  for (size_t i = 0; i < rings.size(); ++i) {
    if (i >= tied_.size() || !tied_[i]) return static_cast<int>(i);
  }
  return -1;
}

void SpiderStop::OpenTask() {
  // Sized to the rings here because Landed writes to it by ring index without a check.
  tied_.assign(rings.size(), false);
  pending_ = false;
  tiedCount_ = 0;
  touched_ = false;
  flying_ = false;
  open_ = true;
  ShowDecks();
  if (GameObject* s = strand.Get()) s->SetActive(false);
}

void SpiderStop::ShowDecks() {
  for (size_t i = 0; i < decks.size(); ++i) {
    // Shows one look at a time: after two rings decks[1] is on and decks[0] off again. With none
    // tied, all are off.
    if (GameObject* d = decks[i].Get()) d->SetActive(static_cast<int>(i) + 1 == tiedCount_);
  }
}

void SpiderStop::Shoot(SpiderCar& car, Vector2 at) {
  if (!open_ || Mended()) return;
  shooter_ = &car;
  if (flying_) {
    // A tap while a strand flies is shot as soon as it is back (the last such tap).
    pending_ = true;
    pendingAt_ = at;
    return;
  }
  // The gun turns before Muzzle is read below, since the strand starts from the barrel's new
  // position.
  car.AimAt(at);
  points_.clear();
  for (size_t i = 0; i < rings.size(); ++i) points_.push_back(RingPoint(static_cast<int>(i)));
  // The ring is chosen now, not on arrival. It cannot be tied by another shot meanwhile, because
  // flying_ holds those back.
  int ring = RingHit(points_, tied_, at, reach);
  Vector2 from = car.Muzzle();
  Vector2 to = ring >= 0 ? points_[static_cast<size_t>(ring)] : at;
  Play(shell::SoundType::WebShot);
  Report::Event("web_shot", {});
  GameObject* s = strand.Get();
  // Without a strand object the shot lands within this same call.
  if (!s) {
    Landed(ring);
    return;
  }
  // The strand flies out from the muzzle to its end.
  flying_ = true;
  Vector2 d = to - from;
  float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Stops tweens still running on the strand, which would otherwise fight over the scale and turn
  // set next.
  Tween::Kill(s);
  s->SetActive(true);
  s->transform().SetPosition({from.x, from.y, 0.0f});
  s->transform().SetLocalRotation(std::atan2(d.y, d.x) * kDegrees);
  // The strand is one unit long, so its x scale is its length: a ring 3 units away means growing
  // from 0.01 to 3.
  s->transform().SetLocalScale({0.01f, 1.0f, 1.0f});
  Ref<SpiderStop> self = this;
  Tween::Scale(s->transform(), Vector3{length, 1.0f, 1.0f}, flightTime).SetEase(Ease::Linear).OnComplete([self, ring] {
    if (SpiderStop* st = self.Get()) st->Landed(ring);
  });
}

void SpiderStop::Landed(int ring) {
  GameObject* s = strand.Get();
  if (ring < 0) {
    // Nothing to hold on to: the strand droops and falls away.
    Play(shell::SoundType::SpiderGunDown);
    Report::Event("web_missed", {});
    // flying_ stays true while the strand falls, about 0.35 seconds, and FlightOver clears it.
    if (s) {
      Ref<SpiderStop> self = this;
      Tween::Rotate(s->transform(), s->transform().localRotation() - 35.0f, 0.35f);
      Tween::Scale(s->transform(), Vector3{0.01f, 1.0f, 1.0f}, 0.35f).OnComplete([self] {
        if (SpiderStop* st = self.Get()) st->FlightOver();
      });
    } else {
      FlightOver();
    }
    // Lets the hint come back after a miss if no further tap comes within hintDelay. Once a ring
    // is tied, ShowHint declines anyway.
    touched_ = false;
    StartRoutine(HintLater());
    return;
  }
  // It sticks: the ring bounces and the bridge is woven a little further.
  tied_[static_cast<size_t>(ring)] = true;
  // Raised before ShowDecks and Mended, which both read it.
  ++tiedCount_;
  ShowDecks();
  Play(Mended() ? shell::SoundType::BridgeRepair : shell::SoundType::SpiderGunUp);
  if (GameObject* r = rings[static_cast<size_t>(ring)].Get()) {
    // A bounce still running is ended and the scale put back to 1, so the new one goes to 1.3 and
    // returns to 1 without drifting.
    Tween::Kill(r);
    r->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    Tween::Scale(r->transform(), 1.3f, 0.12f).SetLoops(2, LoopType::Yoyo);
  }
  Report::Event("web_stuck", {{"ring", ring}, {"tied", tiedCount_}, {"of", static_cast<int>(rings.size())}});
  if (Mended()) Report::Event("bridge_mended", {});
  if (s) {
    Ref<SpiderStop> self = this;
    // The strand holds for 0.25 seconds and shrinks for another 0.25. flying_ stays true
    // throughout, and Job waits for that before it ends the task.
    Tween::Scale(s->transform(), Vector3{0.01f, 1.0f, 1.0f}, 0.25f).SetDelay(0.25f).OnComplete([self] {
      if (SpiderStop* st = self.Get()) {
        st->flying_ = false;
        if (GameObject* g = st->strand.Get()) g->SetActive(false);
      }
    });
  } else {
    FlightOver();
  }
}

void SpiderStop::FlightOver() {
  // Cleared before the waiting tap is shot, or Shoot would only put it aside again.
  flying_ = false;
  if (GameObject* g = strand.Get()) g->SetActive(false);
  if (!pending_) return;
  pending_ = false;
  if (SpiderCar* car = shooter_.Get()) Shoot(*car, pendingAt_);
}

void SpiderStop::Touched() {
  if (touched_) return;
  touched_ = true;
  if (road::TuttorialCanvas* t = hint.Get(); t && t->gameObject().activeInHierarchy()) t->Deactivate();
}

void SpiderStop::ShowHint() {
  road::TuttorialCanvas* t = hint.Get();
  Camera* cam = Camera::main();
  int next = NextRing();
  // Tested here as well as by the caller, because the task may have moved on during the delay: the
  // hint is for an open task with no ring tied yet.
  if (!t || !cam || touched_ || !open_ || next < 0 || tiedCount_ > 0) return;
  Vector2 at = RingPoint(next);
  t->gameObject().SetActive(true);
  Vector2 screen = cam->WorldToScreenPoint({at.x, at.y, 0.0f}).xy();
  // First and last point are the same, which makes the hand show a tap in place and not a drag.
  t->SetFirstPoint(screen);
  t->SetLastPoint(screen);
  t->Activate();
}

Routine SpiderStop::HintLater() {
  co_await Wait::Seconds(hintDelay);
  if (!touched_) ShowHint();
}

Routine SpiderStop::Job() {
  SpiderCar* car = Spider.Get();
  if (!car) co_return;
  // Each number of tied rings needs its own deck. This check and the next come before the pedals
  // are hidden, so a stop that gives up leaves the car drivable.
  if (rings.empty() || decks.size() < rings.size()) {
    Log::Error("SpiderStop: ", gameObject().name, " has no posts or bridge; the stop ends at once");
    co_return;
  }
  auto* c = world().FindObjectOfType<WebController>(true);
  if (!c) {
    Log::Error("SpiderStop: the level has no web controller; the stop ends at once");
    co_return;
  }
  if (!hint) hint = road::FindTaskHint(world());
  controller = c;
  car->Stop = this;
  car->SetPedalVisible(false);
  // Begin and OpenTask run without a wait between them; Shoot ignores taps until OpenTask has set
  // open_.
  c->Begin(*this, *car);
  OpenTask();
  Report::Event("web_asked", {{"rings", static_cast<int>(rings.size())}});
  StartRoutine(HintLater());
  // Also ends when the car is gone, since no more shots could come then.
  co_await Wait::Until([this] { return (Mended() && !flying_) || !Spider; });
  Report::Event("task_done", {{"task", "web"}});
  // Closed before Touched, so a HintLater still waiting cannot bring the hand back after it has
  // been put away.
  open_ = false;
  Touched();
  // The controller stays active during this pause and keeps the car braked. Controller and car are
  // read again afterwards, as either may have gone during the waits.
  co_await Wait::Seconds(0.8f);
  if (WebController* wc = controller.Get()) wc->End();
  if (SpiderCar* v = Spider.Get()) {
    v->Stop = nullptr;
    v->SetPedalVisible(true);
  }
}

}  // namespace missions::spider
