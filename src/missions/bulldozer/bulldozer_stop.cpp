/*
 * Runs one stop's task from the opening of the hole until it is full. Job calls OpenTask, hands
 * the bulldozer to the BladeController and waits; meanwhile Push moves the heaps ahead of the
 * blade and Drop counts those that fall in, which is what ends the wait. dropped_ runs parallel to
 * heaps and is sized in OpenTask, so Push relies on open_ before it indexes it. touched_ decides
 * whether the delayed hint hand may still appear.
 */
#include "missions/bulldozer/bulldozer_stop.h"

#include <algorithm>
#include <cmath>

#include "missions/bulldozer/bulldozer.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "road/start_hint.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::bulldozer {

namespace {
void Play(shell::SoundType s) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(s);
}
}  // namespace

bool BulldozerStop::Serves(vehicles::Vehicle& vehicle) {
  auto* d = dynamic_cast<Bulldozer*>(&vehicle);
  if (d) Dozer = d;
  return d != nullptr;
}

float BulldozerStop::LipX() const {
  GameObject* h = hole.Get();
  return h ? h->transform().position().x - holeHalfWidth : transform().position().x + 8.0f;
}

// With the hole at 27.2 the lip is at 25.9. Until the hole is full the edge stops at 25.6, yet a
// pushed heap lies at least 0.7 ahead of it, at 26.3, so even the last one gets over the lip. Once
// full, the limit is the far edge at 28.5.
float BulldozerStop::EdgeLimit() const { return Full() ? LipX() + 2.0f * holeHalfWidth : LipX() - 0.3f; }

Vector3 BulldozerStop::HolePoint() const {
  GameObject* h = hole.Get();
  return h ? h->transform().position() + Vector3{0.0f, -0.3f, 0.0f} : transform().position();
}

int BulldozerStop::HeapAt(Vector2 world) const {
  for (size_t i = 0; i < heaps.size(); ++i) {
    GameObject* g = heaps[i].Get();
    // Before OpenTask dropped_ is empty, and a heap then counts as on the road; FrontHeap gives -1
    // in that state.
    if (!g || (i < dropped_.size() && dropped_[i])) continue;
    Vector3 at = g->transform().position();
    // The zone is 0.8 to either side. Heaps pushed together stand 1.4 apart, so their zones
    // overlap and the one farther back wins.
    if (std::fabs(world.x - at.x) <= heapHalfWidth + 0.1f && world.y >= at.y - 0.3f && world.y <= at.y + 1.0f) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int BulldozerStop::FrontHeap() const {
  for (size_t i = heaps.size(); i-- > 0;) {
    if (i < dropped_.size() && !dropped_[i] && heaps[i]) return static_cast<int>(i);
  }
  return -1;
}

Vector3 BulldozerStop::HeapPoint(int index) const {
  GameObject* g = index >= 0 && index < HeapCount() ? heaps[static_cast<size_t>(index)].Get() : nullptr;
  return g ? g->transform().position() + Vector3{0.0f, 0.35f, 0.0f} : transform().position();
}

void BulldozerStop::Push(float edgeX) {
  if (!open_) return;
  // The heaps still on the road, back to front, through the pure push.
  xs_.clear();
  for (size_t i = 0; i < heaps.size(); ++i) {
    if (!dropped_[i] && heaps[i]) xs_.push_back(heaps[i]->transform().position().x);
  }
  int falling = PushHeaps(edgeX, LipX(), heapHalfWidth, xs_);
  size_t k = 0;
  for (size_t i = 0; i < heaps.size(); ++i) {
    // Skips exactly the entries the first loop skipped, so that k keeps matching xs_ to its heap.
    if (dropped_[i] || !heaps[i]) continue;
    Transform& t = heaps[i]->transform();
    Vector3 at = t.position();
    if (xs_[k] != at.x) t.SetPosition({xs_[k], at.y, at.z});
    ++k;
  }
  // The front ones fall in, front first.
  for (size_t i = heaps.size(); falling > 0 && i-- > 0;) {
    if (dropped_[i] || !heaps[i]) continue;
    Drop(static_cast<int>(i));
    --falling;
  }
}

void BulldozerStop::Drop(int index) {
  // Marked before it starts to slide, so the next Push leaves its position to the tween.
  dropped_[static_cast<size_t>(index)] = true;
  ++filled_;
  Play(shell::SoundType::Sand);
  if (GameObject* g = heaps[static_cast<size_t>(index)].Get()) {
    // It slides over the edge and sinks into the pit.
    Vector3 to = HolePoint();
    // A wobble from RefuseHeap may still be running and would fight the slide over the position.
    Tween::Kill(g);
    Tween::Move(g->transform(), {to.x, to.y, 0.0f}, 0.35f);
    Ref<GameObject> heap = g;
    Tween::Scale(g->transform(), 0.5f, 0.35f).OnComplete([heap] {
      if (GameObject* h = heap.Get()) h->SetActive(false);
    });
  }
  ShowStage();
  Report::Event("sand_dropped", {{"filled", filled_}, {"of", HeapCount()}});
  if (Full()) Play(shell::SoundType::ObjectCorrect);
}

void BulldozerStop::ShowStage() {
  if (holeStages.empty()) return;
  int last = static_cast<int>(holeStages.size()) - 1;
  // Whole-number division: with four pictures, two heaps give stages 0, 1, 3 and three heaps 0, 1,
  // 2, 3, so a full hole gets the last picture.
  int stage = HeapCount() > 0 ? filled_ * last / HeapCount() : last;
  for (size_t i = 0; i < holeStages.size(); ++i) {
    if (SpriteRenderer* sr = holeStages[i].Get()) sr->gameObject().SetActive(static_cast<int>(i) == stage);
  }
  if (GameObject* h = hole.Get()) {
    Tween::Kill(h);
    // A pulse cut short leaves the hole enlarged, and the next one would swing back to that size.
    h->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    Tween::Scale(h->transform(), Vector3{1.08f, 1.08f, 1.0f}, 0.12f).SetLoops(2, LoopType::Yoyo);
  }
}

void BulldozerStop::RefuseHeap(int index) {
  GameObject* g = index >= 0 && index < HeapCount() ? heaps[static_cast<size_t>(index)].Get() : nullptr;
  if (!g) return;
  Play(shell::SoundType::ObjectIncorrect);
  // A second shake on top of a running one would start from a shifted place; the sound and the
  // hint still come.
  if (!Tween::IsTweening(g)) Tween::ShakePosition(g->transform(), 0.35f, {0.18f, 0.06f, 0.0f}, 18);
  Report::Event("heap_refused", {{"heap", index}});
  ShowHintAgain();
}

void BulldozerStop::ShowHintAgain() {
  if (!open_) return;
  // A new touch within hintDelay sets this again, and HintLater then shows nothing.
  touched_ = false;
  StartRoutine(HintLater());
}

void BulldozerStop::Touched() {
  if (touched_) return;
  touched_ = true;
  if (road::TuttorialCanvas* t = hint.Get(); t && t->gameObject().activeInHierarchy()) t->Deactivate();
}

void BulldozerStop::ShowHint() {
  road::TuttorialCanvas* t = hint.Get();
  Bulldozer* d = Dozer.Get();
  Camera* cam = Camera::main();
  if (!t || !d || !cam || touched_ || !open_) return;
  Vector2 edge = d->BladeEdge();
  t->gameObject().SetActive(true);
  t->SetFirstPoint(cam->WorldToScreenPoint({edge.x - 0.4f, edge.y + 0.5f, 0.0f}).xy());
  t->SetLastPoint(cam->WorldToScreenPoint(HolePoint() + Vector3{0.0f, 0.6f, 0.0f}).xy());
  t->Activate();
}

Routine BulldozerStop::HintLater() {
  co_await Wait::Seconds(hintDelay);
  if (!touched_) ShowHint();
}

void BulldozerStop::OpenTask() {
  dropped_.assign(heaps.size(), false);
  filled_ = 0;
  touched_ = false;
  open_ = true;
  ShowStage();
}

Routine BulldozerStop::Job() {
  Bulldozer* d = Dozer.Get();
  if (!d) co_return;
  // These checks come before the task opens, so a stop that ends here leaves the pedal as it was.
  if (!hole || heaps.empty()) {
    Log::Error("BulldozerStop: ", gameObject().name, " has no hole or no heaps; the stop ends at once");
    co_return;
  }
  auto* controller = world().FindObjectOfType<BladeController>(true);
  if (!controller) {
    Log::Error("BulldozerStop: the level has no blade controller; the stop ends at once");
    co_return;
  }
  if (!hint) hint = road::FindTaskHint(world());
  OpenTask();
  d->Stop = this;
  d->SetPedalVisible(false);
  Report::Event("sand_asked", {{"heaps", HeapCount()}});
  controller->Begin(*this, *d);
  StartRoutine(HintLater());
  co_await Wait::Until([this] { return Full() || !Dozer; });
  Report::Event("task_done", {{"task", "sand"}});
  open_ = false;
  Touched();
  if (BladeController* c = world().FindObjectOfType<BladeController>(true)) c->End();
  // Gives the last heap time for its 0.35 second slide before the pedal returns.
  co_await Wait::Seconds(0.8f);
  // Read again after the waits, because the vehicle may be gone by now.
  if (Bulldozer* v = Dozer.Get()) {
    v->Stop = nullptr;
    v->SetPedalVisible(true);
  }
}

}  // namespace missions::bulldozer
