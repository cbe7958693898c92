/*
 * Plays a looping hand gesture on a canvas. Activate shows the hand and starts RunTuttorial, which
 * runs the paths in order: each path's completion callback starts the next one, and after the last
 * the round begins again. Deactivate fades the hand out and then sets a flag that RunTuttorial
 * reads at the start of a round, which ends the loop. Callbacks hold a Ref to the canvas, so one
 * that fires after the canvas is gone does nothing.
 */
#include "road/tuttorial_canvas.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "road/tuttorial_path.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace road {

void TuttorialCanvas::Initialize() {
  if (RectTransform* p = tuttorialPointer.Get()) {
    if (!pointerImage) pointerImage = p->gameObject().GetComponent<Image>();
    p->gameObject().SetActive(false);
  }
  // Starts transparent, so the first Activate fades in from 0.
  if (Image* img = pointerImage.Get()) img->color.a = 0.0f;
  tuttorialPaths.clear();
  if (GameObject* container = pathContainer.Get()) {
    for (Transform* child : container->transform().children()) {
      if (auto* path = child->gameObject().GetComponent<TuttorialPath>()) {
        // Fills the path's points here, so they are ready whether or not the child has woken yet.
        path->Initialize();
        tuttorialPaths.emplace_back(path);
      }
    }
  }
}

void TuttorialCanvas::OnEnable() {
  // Drops a move left over from before the canvas was disabled; the gesture itself starts again
  // only through Activate.
  if (RectTransform* p = tuttorialPointer.Get()) Tween::Kill(&p->gameObject());
}

float TuttorialCanvas::PointerAlpha() const {
  Image* img = pointerImage.Get();
  return img ? img->color.a : 0.0f;
}

void TuttorialCanvas::PlaceOnStart() {
  RectTransform* p = tuttorialPointer.Get();
  if (!p || tuttorialPaths.empty()) return;
  TuttorialPath* first = tuttorialPaths.front().Get();
  if (!first || first->PathPoints.empty()) return;
  if (RectTransform* pt = first->PathPoints.front().Get()) SetCanvasPosition(*p, CanvasPosition(*pt));
}

void TuttorialCanvas::Activate() {
  RectTransform* p = tuttorialPointer.Get();
  if (!p || tuttorialPaths.empty()) return;
  // Ends the moves of an earlier run, so that two runs do not pull the hand at once.
  Tween::Kill(&p->gameObject());
  // Has to be cleared before RunTuttorial, which would otherwise hide the hand and return.
  deactivated = false;
  PlaceOnStart();
  p->gameObject().SetActive(true);
  // Also stops a fade-out still in progress, whose callback would hide the hand and set the flag
  // again.
  TweenColor(1.0f, TweenTime, nullptr);
  RunTuttorial();
}

void TuttorialCanvas::RunTuttorial() {
  RectTransform* p = tuttorialPointer.Get();
  if (!p) return;
  PlaceOnStart();
  // The only place where the flag is read. RunPath does not look at it, so a round already under
  // way is not cut short between its paths.
  if (deactivated) {
    p->gameObject().SetActive(false);
    return;
  }
  shell::AudioController::Instance()->PlaySoundIfNotPlaying(shell::SoundType::TutorialFinger);
  RunPath(0);
}

void TuttorialCanvas::RunPath(size_t index) {
  RectTransform* p = tuttorialPointer.Get();
  if (!p) return;
  if (index >= tuttorialPaths.size()) {
    RunTuttorial();
    return;
  }
  TuttorialPath* path = tuttorialPaths[index].Get();
  Ref<TuttorialCanvas> self(this);
  // An entry whose path no longer exists is passed over, so the chain goes on with the next.
  if (!path) {
    RunPath(index + 1);
    return;
  }
  path->MoveByPath(*p, [self, index] {
    if (TuttorialCanvas* c = self.Get()) c->RunPath(index + 1);
  });
}

void TuttorialCanvas::Deactivate() {
  if (!gameObject().activeInHierarchy()) return;
  Ref<TuttorialCanvas> self(this);
  // The hand is hidden and the flag set only when the fade is complete; an Activate before then
  // cancels both.
  TweenColor(0.0f, TweenTime, [self] {
    TuttorialCanvas* c = self.Get();
    if (!c) return;
    shell::AudioController::Instance()->StopSoundIfPlaying(shell::SoundType::TutorialFinger);
    if (RectTransform* p = c->tuttorialPointer.Get()) p->gameObject().SetActive(false);
    c->deactivated = true;
  });
}

bool TuttorialCanvas::ScreenToCanvas(Vector2 screen, Vector3& out) const {
  RectTransform* p = tuttorialPointer.Get();
  Canvas* canvas = p ? p->canvas() : GetComponent<Canvas>();
  if (!canvas) return false;
  // Layout is brought up to date before the point is converted and the size is read.
  canvas->EnsureLayout();
  Vector2 local;
  if (!canvas->ScreenToCanvasPoint(screen, local)) return false;
  Vector2 size = canvas->size();
  // Moves the origin from the canvas's centre to its lower left, where CanvasPosition measures
  // from. On a 1920 by 1080 canvas, (100, -40) becomes (1060, 500).
  out = {local.x + size.x * 0.5f, local.y + size.y * 0.5f, 0.0f};
  return true;
}

void TuttorialCanvas::SetFirstPoint(Vector2 screenPoint) {
  int n = static_cast<int>(tuttorialPaths.size());
  // With pathsModified 0 there are no leading paths to move. A new point takes effect when its
  // path next starts, since MoveByPath copies the positions at that moment.
  if (pathsModified <= 0 || pathsModified > n) return;
  Vector3 at;
  if (!ScreenToCanvas(screenPoint, at)) return;
  for (int i = 0; i < pathsModified; ++i) {
    TuttorialPath* path = tuttorialPaths[static_cast<size_t>(i)].Get();
    if (!path || path->PathPoints.empty()) continue;
    if (RectTransform* pt = path->PathPoints.front().Get()) SetCanvasPosition(*pt, at);
  }
}

void TuttorialCanvas::SetLastPoint(Vector2 screenPoint) {
  int n = static_cast<int>(tuttorialPaths.size());
  if (pathsModified < 0 || pathsModified > n) return;
  Vector3 at;
  if (!ScreenToCanvas(screenPoint, at)) return;
  // Sets the first point of each remaining path, not its last. With three paths and pathsModified
  // 1, SetFirstPoint moves path 0 and this moves paths 1 and 2.
  for (int i = pathsModified; i < n; ++i) {
    TuttorialPath* path = tuttorialPaths[static_cast<size_t>(i)].Get();
    if (!path || path->PathPoints.empty()) continue;
    if (RectTransform* pt = path->PathPoints.front().Get()) SetCanvasPosition(*pt, at);
  }
}

void TuttorialCanvas::TweenColor(float alpha, float tweenTime, std::function<void()> callback) {
  // One fade runs at a time; the callback of a stopped fade is not called.
  StopRoutine(fade_);
  fade_ = 0;
  Image* img = pointerImage.Get();
  if (tweenTime <= 0.0f) {
    if (img) img->color.a = alpha;
    if (callback) callback();
    return;
  }
  // The time is above 0 here, so Fade waits at least one frame and cannot clear fade_ before this
  // assignment.
  fade_ = StartRoutine(Fade(alpha, tweenTime, std::move(callback)));
}

// Takes its arguments by value because the coroutine goes on after TweenColor has returned.
Routine TuttorialCanvas::Fade(float alpha, float tweenTime, std::function<void()> callback) {
  // By elapsed frame time: the fade takes tweenTime whatever the frames are like.
  Image* img = pointerImage.Get();
  // Starts from the current alpha, so a fade that replaces another continues without a jump. From
  // 1 to 0 over 0.3 seconds, the alpha is 0.5 after 0.15.
  float from = img ? img->color.a : 0.0f;
  float elapsed = 0.0f;
  while (elapsed < tweenTime) {
    co_await Wait::NextFrame();
    elapsed += world().time().deltaTime;
    if (Image* i = pointerImage.Get()) i->color.a = Mathf::Lerp(from, alpha, Mathf::Clamp01(elapsed / tweenTime));
  }
  if (Image* i = pointerImage.Get()) i->color.a = alpha;
  // Cleared before the callback, which may start a new fade and store its id here.
  fade_ = 0;
  if (callback) callback();
}

}  // namespace road
