/*
 * Turns a list of gesture steps into the canvas tree that a TuttorialCanvas works from. DragHint
 * and TapHint write the steps; BuildHintHand makes a child of "Paths" for each, in list order,
 * with a point for the target and a TuttorialPath for scale and time. The hand picture and the
 * container are then set on the TuttorialCanvas before it is initialized.
 */
#include "missions/kit/hint_hand.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "road/tuttorial_canvas.h"
#include "road/tuttorial_path.h"
#include "shell/ui_kit.h"

using namespace platform;

namespace missions::kit {

std::vector<HintStep> DragHint(Vector2 from, Vector2 to) {
  return {{"Press", 0.85f, 0.5f, from}, {"Drag", 0.85f, 1.2f, to}, {"Lift", 1.1f, 0.4f, to}};
}

std::vector<HintStep> TapHint(Vector2 at) { return {{"Press", 0.85f, 0.5f, at}, {"Lift", 1.1f, 0.4f, at}}; }

road::TuttorialCanvas* BuildHintHand(World& w, const std::string& canvasName, const std::vector<HintStep>& steps,
                                     int sortOrder) {
  Canvas* canvas = shell::UiKit::CreateCanvas(w, canvasName, sortOrder);
  RectTransform* container = CreateUIElement("Paths", &canvas->transform());
  container->Stretch();
  for (const HintStep& step : steps) {
    RectTransform* pathRt = CreateUIElement(step.name.c_str(), &container->transform());
    pathRt->Stretch();
    RectTransform* pt = CreateUIElement("Point", &pathRt->transform());
    road::SetCanvasPosition(*pt, {step.at.x, step.at.y, 0.0f});
    pt->sizeDelta = {1.0f, 1.0f};
    auto* path = pathRt->gameObject().AddComponent<road::TuttorialPath>();
    path->scaleFactor = step.scale;
    path->pathTime = step.time;
  }
  RectTransform* pointer = CreateUIElement("Hand", &canvas->transform());
  pointer->sizeDelta = {131.0f, 221.0f};
  pointer->pivot = {0.4313f, 0.9706f};  // the fingertip
  auto* hand = pointer->gameObject().AddComponent<Image>();
  hand->SetSprite(shell::UiKit::LoadSprite("ui/tutorial_hand.svg"));
  // The hand is drawn over the thing to press, so it must not catch the touch meant for what lies
  // below.
  hand->raycastTarget = false;
  auto* t = canvas->gameObject().AddComponent<road::TuttorialCanvas>();
  t->pathContainer = &container->gameObject();
  t->tuttorialPointer = pointer;
  t->pathsModified = 1;
  t->Initialize();  // built outside a scene's construction the canvas has woken already
  return t;
}

}  // namespace missions::kit
