/*
 * Runs one excavator stop as a coroutine and keeps the count of its earth. Job opens the task,
 * passes the excavator to the ArmController and waits, while Work fills an empty bucket in the
 * pile and LetGo loads or spills a full one. They share loaded_ and inBucket_: the pile's size
 * follows what is left of loads, and Full() ends the wait. OpenTask has to run first, because
 * digging, tipping and hints do nothing while open_ is false. Afterwards Job closes the task,
 * sends the truck away and gives the pedal back.
 */
#include "missions/excavator/excavator_stop.h"

#include <cmath>

#include "missions/excavator/excavator.h"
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

using namespace platform;

namespace missions::excavator {

namespace {
void Play(shell::SoundType s) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(s);
}
}  // namespace

bool ExcavatorStop::Serves(vehicles::Vehicle& vehicle) {
  auto* x = dynamic_cast<Excavator*>(&vehicle);
  // Job and ShowHint depend on this side effect: without it Digger is null and the job ends at
  // once.
  if (x) Digger = x;
  return x != nullptr;
}

float ExcavatorStop::MinX() const {
  // For a pile at x 20.8 the limit is 16.3; MaxX for a truck at 28.3 is 28.3 - 2.3 - 1.5 = 24.5.
  GameObject* p = pile.Get();
  return p ? p->transform().position().x - 4.5f : transform().position().x - 10.0f;
}

float ExcavatorStop::MaxX() const {
  GameObject* t = truck.Get();
  return t ? t->transform().position().x + rearLocal - 1.5f : transform().position().x + 4.0f;
}

Vector3 ExcavatorStop::PileTop() const {
  GameObject* p = pile.Get();
  if (!p) return transform().position();
  float h = pileHeight * p->transform().localScale().y;
  return p->transform().position() + Vector3{0.0f, h * 0.7f, 0.0f};
}

Vector3 ExcavatorStop::BedTop() const {
  GameObject* t = truck.Get();
  if (!t) return transform().position();
  return t->transform().position() + Vector3{bedLocal.x, bedLocal.y, 0.0f};
}

bool ExcavatorStop::OverBed(Vector2 tip) const {
  Vector3 bed = BedTop();
  // There is no upper limit: with the bed's top at 1.65, a hinge at 1.35 or higher counts.
  return std::fabs(tip.x - bed.x) <= bedHalfWidth && tip.y >= bed.y - 0.3f;
}

void ExcavatorStop::OpenTask() {
  overBed_ = false;
  loaded_ = 0;
  inBucket_ = 0;
  touched_ = false;
  open_ = true;
  ShowPile();
  if (GameObject* l = truckLoad.Get()) l->SetActive(false);
}

void ExcavatorStop::ShowPile() {
  GameObject* p = pile.Get();
  if (!p) return;
  // With three loads and one in the bucket, two are left: k is about 0.82, giving a height of 0.82
  // and a width of 0.93. With none left the pile still stands at 0.45 high.
  int left = loads - loaded_ - inBucket_;
  float k = 0.45f + 0.55f * static_cast<float>(left) / static_cast<float>(loads > 0 ? loads : 1);
  Tween::Kill(p);
  Tween::Scale(p->transform(), Vector3{0.6f + 0.4f * k, k, 1.0f}, 0.2f);
}

void ExcavatorStop::Work(Excavator& x) {
  if (!open_) return;
  // A full bucket coming over the bed: the truck bounces to say "here".
  bool over = x.Full() && OverBed(x.Tip());
  // overBed_ holds the previous step's answer, so the bounce and the event come once on entering,
  // not on every step spent over the bed.
  if (over && !overBed_) {
    if (GameObject* t = truck.Get(); t && !Tween::IsTweening(t)) {
      Tween::ShakePosition(t->transform(), 0.2f, {0.0f, 0.05f, 0.0f}, 8);
    }
    Report::Event("bucket_over_bed", {});
  }
  overBed_ = over;
  if (x.Full() || Full() || loaded_ + inBucket_ >= loads) return;
  GameObject* p = pile.Get();
  if (!p) return;
  Vector2 mouth = x.Mouth();
  Vector3 base = p->transform().position();
  float top = base.y + pileHeight * p->transform().localScale().y;
  // The height follows the pile's current scale, so a smaller pile makes the bucket reach lower.
  if (std::fabs(mouth.x - base.x) > pileHalfWidth || mouth.y > top + 0.1f) return;
  x.Fill();
  // Set before ShowPile, which subtracts it from what is left.
  inBucket_ = 1;
  ShowPile();
  Report::Event("earth_dug", {});
  if (loaded_ == 0) ShowHintAgain();  // the hand shows the way to the truck
}

void ExcavatorStop::LetGo(Excavator& x) {
  if (!open_ || !x.Full()) return;
  if (OverBed(x.Tip())) {
    x.Empty();
    inBucket_ = 0;
    ++loaded_;
    Play(shell::SoundType::ExcRelease);
    if (GameObject* l = truckLoad.Get()) {
      l->SetActive(true);
      // The first of three loads gives k = 1/3, so about 0.73 wide and 0.93 high; the last gives
      // 1.0 and 1.6.
      float k = static_cast<float>(loaded_) / static_cast<float>(loads);
      Tween::Kill(l);
      Tween::Scale(l->transform(), Vector3{0.6f + 0.4f * k, 0.6f + 1.0f * k, 1.0f}, 0.25f);
    }
    if (GameObject* t = truck.Get()) {
      Tween::Kill(t);
      Tween::ShakePosition(t->transform(), 0.25f, {0.0f, 0.08f, 0.0f}, 12);
    }
    Report::Event("earth_loaded", {{"loaded", loaded_}, {"of", loads}});
    if (Full()) Play(shell::SoundType::ObjectCorrect);
    return;
  }
  // Earth let go beside the truck spills back onto the pile.
  x.Empty();
  inBucket_ = 0;
  Play(shell::SoundType::ObjectIncorrect);
  if (shell::ScreenShakeManager* s = shell::ScreenShakeManager::Instance()) s->ScreenShake();
  ShowPile();
  Report::Event("earth_spilled", {});
  ShowHintAgain();
}

void ExcavatorStop::Touched() {
  if (touched_) return;
  touched_ = true;
  if (road::TuttorialCanvas* t = hint.Get(); t && t->gameObject().activeInHierarchy()) t->Deactivate();
}

void ExcavatorStop::ShowHintAgain() {
  if (!open_ || loaded_ > 0) return;
  // Lets the hand return if the child stays idle through hintDelay; a touch in the meantime sets
  // the flag again and HintLater gives up.
  touched_ = false;
  StartRoutine(HintLater());
}

void ExcavatorStop::ShowHint() {
  road::TuttorialCanvas* t = hint.Get();
  Excavator* x = Digger.Get();
  Camera* cam = Camera::main();
  ArmController* c = controller.Get();
  if (!t || !x || !cam || touched_ || !open_ || (c && c->Holding())) return;  // not under a finger at work
  Vector2 tip = x->Tip();
  Vector3 to = x->Full() ? BedTop() + Vector3{0.0f, 0.5f, 0.0f} : PileTop();
  t->gameObject().SetActive(true);
  t->SetFirstPoint(cam->WorldToScreenPoint({tip.x, tip.y - 0.3f, 0.0f}).xy());
  t->SetLastPoint(cam->WorldToScreenPoint(to).xy());
  t->Activate();
}

Routine ExcavatorStop::HintLater() {
  co_await Wait::Seconds(hintDelay);
  if (!touched_) ShowHint();
}

Routine ExcavatorStop::Job() {
  Excavator* x = Digger.Get();
  if (!x) co_return;
  if (!pile || !truck) {
    Log::Error("ExcavatorStop: ", gameObject().name, " has no pile or no truck; the stop ends at once");
    co_return;
  }
  auto* controller = world().FindObjectOfType<ArmController>(true);
  if (!controller) {
    Log::Error("ExcavatorStop: the level has no arm controller; the stop ends at once");
    co_return;
  }
  if (!hint) hint = road::FindTaskHint(world());
  OpenTask();
  x->Stop = this;
  x->SetPedalVisible(false);
  Report::Event("load_asked", {{"loads", loads}});
  this->controller = controller;
  controller->Begin(*this, *x);
  StartRoutine(HintLater());
  // A vanished excavator also ends the wait, which would otherwise never finish.
  co_await Wait::Until([this] { return Full() || !Digger; });
  Report::Event("task_done", {{"task", "load"}});
  open_ = false;
  Touched();
  if (ArmController* c = world().FindObjectOfType<ArmController>(true)) c->End();
  // The loaded truck drives off to the right.
  co_await Wait::Seconds(0.5f);
  if (GameObject* t = truck.Get()) {
    Play(shell::SoundType::CarStart);
    Vector3 at = t->transform().position();
    // The tween outlives this block, so its callback holds a Ref and checks it instead of keeping
    // a raw pointer.
    Ref<GameObject> gone = t;
    Tween::Kill(t);
    Tween::Move(t->transform(), at + Vector3{30.0f, 0.0f, 0.0f}, 2.5f).SetEase(Ease::InQuad).OnComplete([gone] {
      if (GameObject* g = gone.Get()) g->SetActive(false);
    });
    Report::Event("truck_left", {});
  }
  // The truck is still on its way when this ends: 0.8 of 2.5 seconds with a quadratic ease is
  // about 3 of the 30 units.
  co_await Wait::Seconds(0.8f);
  if (Excavator* v = Digger.Get()) {
    v->Stop = nullptr;
    v->SetPedalVisible(true);
  }
}

}  // namespace missions::excavator
