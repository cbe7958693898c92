/*
 * Runs one house's task as a coroutine, from rolling up to handing the vehicle back. Job starts
 * the ball controller, whose physics step asks for the roll-up power and calls the hit test, while
 * Job only waits for the results: the vehicle standing, the ball settled, the last stage reached.
 * The open flag decides whether the vehicle rolls or the ball can be taken, the stage number is
 * both progress and picture index, and the touched flag holds back the hint hand.
 */
#include "missions/demolisher/demolisher_stop.h"

#include <algorithm>
#include <cmath>

#include "missions/demolisher/demolisher.h"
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
#include "vehicles/car_model.h"

using namespace platform;

namespace missions::demolisher {

namespace {
void Play(shell::SoundType s) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(s);
}
}  // namespace

// Besides answering, this stores the vehicle that Job later works with; a vehicle of another type
// leaves Wrecker as it was.
bool DemolisherStop::Serves(vehicles::Vehicle& vehicle) {
  auto* d = dynamic_cast<Demolisher*>(&vehicle);
  if (d) Wrecker = d;
  return d != nullptr;
}

float DemolisherStop::WallX() const {
  GameObject* h = house.Get();
  // A house at x 22.4 gives 22.4 - 1.3 + 0.25 = 21.35. Without a house the wall is taken to be six
  // units past the stop.
  return h ? h->transform().position().x - houseHalfWidth + 0.25f : transform().position().x + 6.0f;
}

float DemolisherStop::RollUpPower(Demolisher& d) const {
  // The hanging ball's place ahead of the body with the arm up.
  float body = d.transform().position().x;
  // Measured from the chain's top, not the swinging ball, so the swing does not shift the target.
  // It is worked out afresh at each call because raising the arm moves the tip.
  float ballAhead = d.ChainTop().x - body;
  float stand = WallX() - restGap - d.ballRadius - ballAhead;
  float to = stand - body;
  // Within 0.12 units the vehicle counts as arrived; without this band it would keep correcting
  // back and forth.
  if (std::fabs(to) <= 0.12f) return 0.0f;
  // At 2.5 units or more the power is 0.5, at one unit 0.2, and it never falls below 0.125, so the
  // last stretch is still driven.
  float p = std::clamp(std::fabs(to) / 2.5f, 0.25f, 1.0f) * 0.5f;
  return to > 0.0f ? p : -p;
}

Vector2 DemolisherStop::PullPoint(Demolisher& d) const {
  Vector2 top = d.ChainTop();
  const float back = -1.2f;  // radians: the ball pulled well back
  return {top.x + d.chainLength * std::sin(back), top.y - d.chainLength * std::cos(back)};
}

void DemolisherStop::OpenTask() {
  stage_ = 0;
  touched_ = false;
  open_ = true;
  ShowStage();
}

void DemolisherStop::ShowStage() {
  for (size_t i = 0; i < stages.size(); ++i) {
    if (GameObject* g = stages[i].Get()) g->SetActive(static_cast<int>(i) == stage_);
  }
}

void DemolisherStop::Work(Demolisher& d) {
  // Only a free ball moving towards the wall counts. After a bounce the rate is negative, so a
  // ball still overlapping the wall is not counted again in the next step.
  if (!open_ || Down() || d.held || d.Rate() <= 0.0f) return;
  Vector2 ball = d.Ball();
  if (ball.x + d.ballRadius < WallX()) return;
  // Read before Bounce cuts the rate: a rate of 2 on a 1.6 chain is 3.2, a hit by default, and
  // leaves a rate of -0.7.
  float speed = d.BallSpeed();
  d.Bounce(bounceKeep);
  Play(shell::SoundType::BallHit);
  GameObject* h = house.Get();
  if (speed < hitSpeed) {
    // Too gentle: a bonk, and the house only wobbles.
    if (h && !Tween::IsTweening(h)) Tween::ShakePosition(h->transform(), 0.3f, {0.06f, 0.0f, 0.0f}, 14);
    // The speed is reported in tenths, so 2.34 becomes 23.
    Report::Event("swing_weak", {{"speed", static_cast<int>(std::lround(speed * 10.0f))}});
    ShowHintAgain();
    return;
  }
  ++stage_;
  ShowStage();
  Play(shell::SoundType::HouseBreak);
  if (shell::ScreenShakeManager* s = shell::ScreenShakeManager::Instance()) s->ScreenShake();
  if (h) {
    // A squash still running is stopped and the scale reset, so that the new one starts from full
    // size.
    Tween::Kill(h);
    h->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Two yoyo loops go out and back, ending at the normal scale.
    Tween::Scale(h->transform(), Vector3{1.06f, 0.94f, 1.0f}, 0.1f).SetLoops(2, LoopType::Yoyo);
  }
  Report::Event("house_broken", {{"stage", stage_}, {"of", LastStage()}});
  if (Down()) Play(shell::SoundType::ObjectCorrect);
}

void DemolisherStop::Touched() {
  if (touched_) return;
  touched_ = true;
  if (road::TuttorialCanvas* t = hint.Get(); t && t->gameObject().activeInHierarchy()) t->Deactivate();
}

void DemolisherStop::ShowHintAgain() {
  // Once a stage has fallen the child knows the move, so the hand stays away.
  if (!open_ || stage_ > 0) return;
  touched_ = false;
  StartRoutine(HintLater());
}

void DemolisherStop::ShowHint() {
  road::TuttorialCanvas* t = hint.Get();
  Demolisher* d = Wrecker.Get();
  Camera* cam = Camera::main();
  BallController* c = controller.Get();
  // Conditions are tested again because the delay has passed since the hint was asked for; a
  // touch, a held ball or a closed task cancels it.
  if (!t || !d || !cam || touched_ || !open_ || (c && c->Holding())) return;
  Vector2 ball = d->Ball();
  Vector2 pull = PullPoint(*d);
  t->gameObject().SetActive(true);
  t->SetFirstPoint(cam->WorldToScreenPoint({ball.x, ball.y, 0.0f}).xy());
  t->SetLastPoint(cam->WorldToScreenPoint({pull.x, pull.y, 0.0f}).xy());
  t->Activate();
}

Routine DemolisherStop::HintLater() {
  co_await Wait::Seconds(hintDelay);
  if (!touched_) ShowHint();
}

Routine DemolisherStop::Job() {
  Demolisher* d = Wrecker.Get();
  if (!d) co_return;
  // Two looks are the least that make a task: with one or none, Down() would be true from the
  // start.
  if (!house || stages.size() < 2) {
    Log::Error("DemolisherStop: ", gameObject().name, " has no house to knock down; the stop ends at once");
    co_return;
  }
  auto* c = world().FindObjectOfType<BallController>(true);
  if (!c) {
    Log::Error("DemolisherStop: the level has no ball controller; the stop ends at once");
    co_return;
  }
  if (!hint) hint = road::FindTaskHint(world());
  controller = c;
  d->Stop = this;
  d->SetPedalVisible(false);
  c->Begin(*this, *d);
  // Up to the house, the arm raised meanwhile.
  Ref<Demolisher> self = d;
  float from = d->ArmAngle();
  Tween::Value(from, d->workArmAngle, 0.8f, [self](float a) {
    if (Demolisher* v = self.Get()) v->SetArmAngle(a);
  });
  // Zero power alone could mean rolling past the right spot, so the speed must be low too. A
  // vehicle that is gone ends the wait.
  co_await Wait::Until([this] {
    Demolisher* v = Wrecker.Get();
    return !v || (RollUpPower(*v) == 0.0f && v->Model && std::fabs(v->Model->Speed()) < 0.3f);
  });
  // The ball, swinging from the stop, settles (damped hard meanwhile) before the child takes over:
  // only the child's swings knock the house down.
  const float damping = d->damping;
  d->damping = 4.0f;
  // Both tests are needed: the rate is near zero at the end of a swing, and the angle is near zero
  // at its fastest point.
  co_await Wait::Until([this] {
    Demolisher* v = Wrecker.Get();
    return !v || (std::fabs(v->Rate()) < 0.2f && std::fabs(v->Angle()) < 0.1f);
  });
  if (Demolisher* v = Wrecker.Get()) v->damping = damping;
  OpenTask();
  Report::Event("house_asked", {{"stages", LastStage()}});
  StartRoutine(HintLater());
  co_await Wait::Until([this] { return Down() || !Wrecker; });
  Report::Event("task_done", {{"task", "demolish"}});
  open_ = false;
  // Setting touched_ also stops a HintLater that is still waiting from bringing the hand back.
  Touched();
  co_await Wait::Seconds(1.0f);
  if (BallController* bc = controller.Get()) bc->End();
  if (Demolisher* v = Wrecker.Get()) {
    Ref<Demolisher> back = v;
    Tween::Value(v->ArmAngle(), 0.0f, 0.6f, [back](float a) {
      if (Demolisher* w = back.Get()) w->SetArmAngle(a);
    });
    v->Stop = nullptr;
    v->SetPedalVisible(true);
  }
}

}  // namespace missions::demolisher
