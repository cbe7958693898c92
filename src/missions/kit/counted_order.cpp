/*
 * Runs an order for counted pieces and the dragging of those pieces. The order holds the counts
 * and decides; a piece follows the finger, asks DropOn what lies under it and then hands itself
 * over through Deliver. Open has to come first, since it gathers the pieces and gives each its
 * link to the order. When the last count reaches zero, Finished stops further presses at once,
 * while OnDone follows only after the completion delay. Pieces are not used up: an accepted one
 * shrinks away and comes back at its starting place for the next hand-over.
 */
#include "missions/kit/counted_order.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::kit {

namespace {
void Play(shell::SoundType sound) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(sound);
}
// A piece that is not wanted: the screen shakes and the wrong-answer sound plays.
void Refuse() {
  if (shell::ScreenShakeManager* s = shell::ScreenShakeManager::Instance()) s->ScreenShake();
  Play(shell::SoundType::ObjectIncorrect);
}
}  // namespace

// --- CountedOrder -----------------------------------------------------------------------------------

void CountedOrder::Open() {
  Finished = false;
  done_ = false;
  if (GameObject* c = pieceContainer.Get()) c->SetActive(true);
  Place();
  pieces.clear();
  if (GameObject* c = pieceContainer.Get()) {
    // Only direct children of the container are looked at; a piece nested deeper does not join the
    // order.
    for (Transform* child : c->transform().children()) {
      if (auto* piece = child->gameObject().GetComponent<OrderPiece>()) pieces.emplace_back(piece);
    }
  }
  DrawCounts();
  for (auto& piece : pieces) {
    if (OrderPiece* p = piece.Get()) p->Initialize(this);
  }
  // Reopening within the delay would otherwise leave the previous order's hint routine running
  // beside the new one.
  if (tutorialRoutine_) StopRoutine(tutorialRoutine_);
  tutorialRoutine_ = StartRoutine(TutorialRoutine());
}

// A draw of 0, 0, 0 is thrown away and repeated, while 0, 2, 1 stands with a total of 3. With
// maxCount 0 every draw would be zero and the loop would not end, which is why that case sets the
// counts itself.
void CountedOrder::DrawCounts() {
  int total = 0;
  while (total < 1) {
    total = 0;
    for (int& n : counts) {
      n = Random::Range(0, maxCount + 1);
      total += n;
    }
    if (maxCount < 1) {  // a broken setting still asks for one piece
      counts = {1, 0, 0};
      total = 1;
    }
  }
  for (size_t i = 0; i < countPanels.size(); ++i) {
    if (shell::CountPanel* p = countPanels[i].Get()) p->SetPanel(counts[i]);
  }
  OnCountsDrawn();
}

int CountedOrder::IndexOfKind(int kind) const {
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == kind) return static_cast<int>(i);
  }
  return -1;
}

// The count and its badge change before OnDelivered, so an override sees what is still wanted.
// With counts {1, 0, 0}, one piece of the first kind completes the order, and a second one is
// refused. Finished is set before OnCompleted for the same reason.
bool CountedOrder::Deliver(int kind) {
  int index = IndexOfKind(kind);
  if (index < 0 || Finished || counts[static_cast<size_t>(index)] <= 0) {
    OnRefused(kind);
    return false;
  }
  size_t i = static_cast<size_t>(index);
  --counts[i];
  if (shell::CountPanel* p = countPanels[i].Get()) p->SetPanel(counts[i]);
  OnDelivered(kind);
  if (Complete()) {
    Finished = true;
    OnCompleted();
    StartRoutine(CompletionRoutine());
  }
  return true;
}

bool CountedOrder::Complete() const {
  int sum = 0;
  for (int n : counts) sum += n;
  return sum <= 0;
}

OrderPiece* CountedOrder::FindPiece(int kind) const {
  for (auto& piece : pieces) {
    if (OrderPiece* p = piece.Get(); p && p->Kind() == kind) return p;
  }
  return nullptr;
}

int CountedOrder::NextWanted() const {
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] > 0) return kinds[i];
  }
  return kinds[0];
}

Vector3 CountedOrder::HintPoint(int kind) const {
  if (OrderPiece* p = FindPiece(kind)) return p->transform().position();
  return transform().position();
}

// This default suits one receiver for all kinds, so it ignores the kind and does not answer Wrong;
// an order with a receiver for each kind overrides it.
CountedOrder::Drop CountedOrder::DropOn(GameObject& hit, int /*kind*/) const {
  return hit.GetComponent<OrderDropArea>() ? Drop::Right : Drop::Nowhere;
}

void CountedOrder::ActivateTutorial() {
  if (road::TuttorialCanvas* t = Tuttorial.Get()) {
    t->gameObject().SetActive(true);
    t->Activate();
  }
}

void CountedOrder::DeactivateTutorial() {
  if (road::TuttorialCanvas* t = Tuttorial.Get()) {
    if (t->gameObject().activeInHierarchy()) t->Deactivate();
    // Set even when the hand is not up yet, so a piece handed over during the delay keeps the hand
    // from appearing at all.
    PressDetected = true;
  }
}

Routine CountedOrder::CompletionRoutine() {
  co_await Wait::Seconds(completionDelay);
  done_ = true;
  OnDone();
}

Routine CountedOrder::TutorialRoutine() {
  co_await Wait::Seconds(TutorialDelay);
  // The wait is over, so Open has no pending routine to stop. The order may have moved on
  // meanwhile, hence the check that follows.
  tutorialRoutine_ = 0;
  if (PressDetected || Finished) co_return;
  Vector3 at = HintPoint(NextWanted());
  road::TuttorialCanvas* t = Tuttorial.Get();
  Camera* cam = Camera::main();
  // The hand's places first (the canvas wakes to take them), then the hand shows: it starts over
  // the piece that is wanted.
  if (t && cam) {
    t->gameObject().SetActive(true);
    t->SetFirstPoint(cam->WorldToScreenPoint(at).xy());
    Vector3 to;
    if (ReceiverPoint(NextWanted(), to)) t->SetLastPoint(cam->WorldToScreenPoint(to).xy());
  }
  ActivateTutorial();
}

// --- DraggedPiece -----------------------------------------------------------------------------------

void DraggedPiece::Initialize(CountedOrder* o) {
  order = o;
  if (!sr) sr = GetComponentInChildren<SpriteRenderer>(true);
  // The resting scale is read only once. A later Open may find the picture in the middle of a
  // tween, and reading it then would make that passing size the normal one.
  if (!initialised_) {
    initialScale = Picture().localScale();
    initialised_ = true;
  }
  Tween::Kill(&transform());
  Tween::Kill(&Picture());
  Picture().SetLocalScale(initialScale);
  dragBlocked = false;
  dragging_ = false;
  initialPosition = transform().position();
}

Transform& DraggedPiece::Picture() {
  SpriteRenderer* s = sr.Get();
  return s ? s->transform() : transform();
}

void DraggedPiece::SetLayer(int o) {
  if (SpriteRenderer* s = sr.Get()) s->sortingOrder = o;
}

void DraggedPiece::OnClickStarted(Vector2 p) {
  // Once the order is complete nothing more is handed over until the next one opens.
  CountedOrder* o = order.Get();
  if (dragBlocked || (o && o->Finished)) return;
  dragging_ = true;
  pressPoint_ = p;
  pressTime_ = world().time().time;
  SpriteRenderer* s = sr.Get();
  // Saved before the piece is raised to dragLayer; read afterwards, it would leave the piece on
  // the drag layer for good.
  dragStartLayer = s ? s->sortingOrder : 0;
  SetLayer(dragLayer);
  initialPosition = transform().position();
  Tween::Scale(Picture(), initialScale * dragScaleFactor, TweenTime);
  Play(shell::SoundType::ObjectTake);
  if (o) o->Taken(kind);
}

void DraggedPiece::OnDrag(Vector2 p) {
  if (dragBlocked || !dragging_) return;
  // The piece stays under the finger (eased in over a couple of frames).
  Vector3 at = transform().position();
  // Each call halves the distance left: from x 0 with the finger at 4, the piece goes to 2, 3,
  // then 3.5.
  transform().SetPosition({(at.x + p.x) * 0.5f, (at.y + p.y) * 0.5f, 0.0f});
}

// More than a question: a true result has already taken one off the count, so it must be called
// once for each hand-over.
bool DraggedPiece::Accepted() {
  CountedOrder* o = order.Get();
  if (!o || !o->Deliver(kind)) return false;
  o->DeactivateTutorial();
  return true;
}

void DraggedPiece::OnDrop(Vector2 p, characters::IDropTarget*) {
  if (dragBlocked || !dragging_) return;
  dragging_ = false;
  // Both limits must hold: let go 0.3 units away after 0.4 seconds is a tap, but after 0.7 seconds
  // it is a drop.
  bool tap = Vector2::Distance(p, pressPoint_) <= TapDistance && world().time().time - pressTime_ <= TapTime;
  if (tap) {
    HandOverByTap();
    return;
  }
  // Under the finger: the receiver's body, or the area over it. Other things share the drop layer
  // (the vehicles' bodies are on it), so every collider under the finger is asked, not the first.
  CountedOrder* o = order.Get();
  CountedOrder::Drop drop = CountedOrder::Drop::Nowhere;
  constexpr int kMaxUnder = 8;
  Collider2D* under[kMaxUnder];
  int n = o ? Physics2D::OverlapPointAll(p, DropLayer, under, kMaxUnder) : 0;
  // Right ends the search. Wrong is only remembered, so a right receiver found later among
  // overlapping colliders still wins.
  for (int i = 0; i < n && drop != CountedOrder::Drop::Right; ++i) {
    CountedOrder::Drop d = o->DropOn(under[i]->gameObject(), kind);
    if (d != CountedOrder::Drop::Nowhere) drop = d;
  }
  if (drop == CountedOrder::Drop::Nowhere) {
    ReturnToStart();
    return;
  }
  if (drop == CountedOrder::Drop::Wrong) {
    o->Misdelivered(kind);
    Refuse();
    ReturnToStart();
    return;
  }
  if (Accepted()) {
    dragBlocked = true;
    AcceptPiece();
  } else {
    Refuse();
    ReturnToStart();
  }
}

void DraggedPiece::HandOverByTap() {
  CountedOrder* o = order.Get();
  Vector3 to;
  // The order of the tests matters: Accepted lowers the count, so it is asked only once there is a
  // receiver to fly to.
  if (!o || !o->ReceiverPoint(kind, to) || !Accepted()) {
    // Not wanted: the piece shakes its head where it is and settles back.
    Refuse();
    Tween::ShakePosition(transform(), 0.3f, {0.25f, 0.0f, 0.0f}, 20);
    ReturnToStart();
    return;
  }
  // The count has already gone down; the flight only shows it. The block keeps the piece from
  // being picked up on its way.
  dragBlocked = true;
  Ref<DraggedPiece> self = this;
  Tween::Move(transform(), {to.x, to.y, 0.0f}, TapFlightTime).OnComplete([self] {
    if (DraggedPiece* c = self.Get()) c->AcceptPiece();
  });
}

void DraggedPiece::ReturnToStart() {
  dragBlocked = true;
  // The time follows from distance and speed, so 5 units at 20 a second take 0.25 seconds; a piece
  // that has not moved lands at once. Until it lands it cannot be taken up and keeps its drag
  // layer, so it is still drawn there on the way back.
  float t = returnSpeed > 0.0f ? Vector3::Distance(transform().position(), initialPosition) / returnSpeed : 0.0f;
  Ref<DraggedPiece> self = this;
  auto land = [self] {
    if (DraggedPiece* c = self.Get()) {
      c->dragBlocked = false;
      c->SetLayer(c->dragStartLayer);
    }
  };
  if (t <= 0.0f) {
    land();
  } else {
    Tween::Move(transform(), initialPosition, t).OnComplete(land);
  }
  Tween::Scale(Picture(), initialScale, TweenTime);
}

// The sound plays as the piece reaches the receiver, and the piece stays blocked until the
// shrinking ends in AcceptCallback.
void DraggedPiece::AcceptPiece() {
  Play(acceptSound);
  Ref<DraggedPiece> self = this;
  Tween::Scale(Picture(), 0.0f, TweenTime).OnComplete([self] {
    if (DraggedPiece* c = self.Get()) c->AcceptCallback();
  });
}

// The picture is at scale zero here, so the jump back to the start is not seen; the piece then
// grows again and can be taken for the next count.
void DraggedPiece::AcceptCallback() {
  dragBlocked = false;
  transform().SetPosition({initialPosition.x, initialPosition.y, 0.0f});
  SetLayer(dragStartLayer);
  Tween::Scale(Picture(), initialScale, TweenTime);
}

}  // namespace missions::kit
