/*
 * Shows a hand that demonstrates press, hold and lift on a canvas of its own. BuildStartHint puts
 * the hint, the hand and its paths together; enabling the hint only marks it as pending, and the
 * next Update that finds hand and canvas places the points and starts the hand. Disabling it
 * clears that state, so each enabling shows the hint afresh.
 */
#include "road/start_hint.h"

#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "road/tuttorial_canvas.h"
#include "road/tuttorial_path.h"
#include "shell/ui_kit.h"

using namespace platform;

namespace road {

void StartHint::OnEnable() { pending_ = true; }

void StartHint::OnDisable() {
  pending_ = false;
  // Only when hidden: a scene being taken down logs nothing.
  if (showing_ && !gameObject().activeSelf()) Report::Event("hint", {{"shown", false}});
  showing_ = false;
}

void StartHint::Update() {
  if (!pending_) return;
  TuttorialCanvas* h = hand.Get();
  Canvas* canvas = GetComponent<Canvas>();
  // pending_ stays set here, so the next frame tries again.
  if (!h || !canvas) return;
  pending_ = false;
  // The layout must be current before the size is read, since pressAt is a share of it: 0.5 on a
  // canvas 1920 wide gives x 960.
  canvas->EnsureLayout();
  Vector2 size = canvas->size();
  for (auto& r : points) {
    if (RectTransform* p = r.Get()) SetCanvasPosition(*p, {size.x * pressAt.x, size.y * pressAt.y, 0.0f});
  }
  h->Activate();
  showing_ = true;
  Report::Event("hint", {{"shown", true}});
}

TuttorialCanvas* FindTaskHint(World& w) {
  for (TuttorialCanvas* t : w.FindObjectsOfType<TuttorialCanvas>(true)) {
    // BuildStartHint puts both components on one object, which tells its hand apart from the
    // task's. Inactive objects are searched too.
    if (!t->GetComponent<StartHint>()) return t;
  }
  return nullptr;
}

StartHint* BuildStartHint(World& w) {
  Canvas* canvas = shell::UiKit::CreateCanvas(w, "DriveHint", 15);
  RectTransform* container = CreateUIElement("Paths", &canvas->transform());
  container->Stretch();
  auto* hint = canvas->gameObject().AddComponent<StartHint>();
  // Press, hold (the hand stays down a while: holding drives), lift.
  auto addPath = [&](const char* name, float scale, float time) {
    RectTransform* pathRt = CreateUIElement(name, &container->transform());
    pathRt->Stretch();
    RectTransform* pt = CreateUIElement("Point", &pathRt->transform());
    pt->sizeDelta = {1.0f, 1.0f};
    // Only a starting value; Update moves the point to pressAt.
    SetCanvasPosition(*pt, {1500.0f, 390.0f, 0.0f});
    auto* path = pathRt->gameObject().AddComponent<TuttorialPath>();
    path->scaleFactor = scale;
    path->pathTime = time;
    hint->points.emplace_back(pt);
  };
  // All three points share one place, so the hand stays put while scale and time change; the times
  // add up to 2.2.
  addPath("Press", 0.8f, 0.4f);
  addPath("Hold", 0.8f, 1.3f);
  addPath("Lift", 1.05f, 0.5f);
  RectTransform* pointer = CreateUIElement("Hand", &canvas->transform());
  pointer->sizeDelta = {131.0f, 221.0f};
  pointer->pivot = {0.4313f, 0.9706f};  // the fingertip
  auto* image = pointer->gameObject().AddComponent<Image>();
  image->SetSprite(shell::UiKit::LoadSprite("ui/tutorial_hand.svg"));
  // Lets a press go through the picture to whatever lies beneath it.
  image->raycastTarget = false;
  auto* hand = canvas->gameObject().AddComponent<TuttorialCanvas>();
  hand->pathContainer = &container->gameObject();
  hand->tuttorialPointer = pointer;
  hand->pathsModified = 0;
  hint->hand = hand;
  return hint;
}

}  // namespace road
