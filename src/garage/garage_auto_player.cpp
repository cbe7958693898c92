/*
 * Plays the garage by itself: waits for the scene, drags wheels from the shelf onto the vehicle
 * with made-up pointer events, reports the result and goes on to play. The drags call the same
 * OnBeginDrag, OnDrag and OnEndDrag handlers in that order. The scene can go away during any wait,
 * so the handler is held by Ref and checked again afterwards.
 */
#include "garage/garage_auto_player.h"

#include "garage/car_garage.h"
#include "garage/car_wheel.h"
#include "garage/garage_scene_handler.h"
#include "garage/wheels_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/pointer_event.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace garage {

using namespace platform;

void GarageAutoPlayer::Start() { StartRoutine(Play()); }

Routine GarageAutoPlayer::Play() {
  GarageSceneHandler* h = world().FindObjectOfType<GarageSceneHandler>();
  if (!h) co_return;
  Ref<GarageSceneHandler> handler = h;
  co_await Wait::Until([handler] { return !handler || handler->IsReady(); });
  if (!handler) co_return;
  WheelsController* wheels = nullptr;
  for (auto& s : handler->sections)
    if (auto* w = dynamic_cast<WheelsController*>(s.Get())) wheels = w;
  co_await Wait::Seconds(1.2f + thinkTime);  // the shelf pops its wheels up
  // The slot index below needs Range() to leave out its upper bound, and by that rule this gives 1
  // or 2 drags. Without a wheel section, panel or manager it is 0.
  int fits = wheels && wheels->wheelsPanel && wheels->wheelsManager ? Random::Range(1, 3) : 0;
  for (int k = 0; k < fits; ++k) {
    WheelsPanel* panel = wheels->wheelsPanel.Get();
    WheelsManager* m = wheels->wheelsManager.Get();
    Camera* cam = Camera::main();
    // Leaves the loop, not the routine, so the report and the move to play below still follow.
    if (!panel || !m || panel->slots.empty() || m->wheels.empty() || !cam || !handler->IsActive()) break;
    WheelSlotUI* slot = panel->slots[static_cast<size_t>(Random::Range(0, static_cast<int>(panel->slots.size())))].Get();
    // The first drag goes to wheel 0 and the second to wheel 1, wrapping round on a vehicle with
    // fewer wheels.
    CarWheel* target = m->wheels[static_cast<size_t>(k) % m->wheels.size()].Get();
    co_await Wait::Until([slot] { return !slot || (slot->IsActive() && slot->Wheel() && slot->Wheel()->IsActive()); });
    WheelUI* w = slot ? slot->Wheel() : nullptr;
    if (!w || !target) break;
    Vector2 corners[4];
    w->rTransform->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre.
    Vector2 from = (corners[0] + corners[2]) * 0.5f;
    Vector3 t = cam->WorldToScreenPoint(target->transform().position());
    Vector2 to{t.x, t.y};
    PointerEventData e;
    e.pointerId = 0;
    e.position = from;
    e.pressPosition = from;
    if (!w->OnBeginDrag(e)) break;
    int steps = 20;
    for (int i = 1; i <= steps; ++i) {
      co_await Wait::Seconds(dragTime / static_cast<float>(steps));
      // Counted from the start point, not the last position, so step 5 of 20 is a quarter of the
      // way and step 20 ends on the target. The delta must be taken before e.position moves on.
      Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      e.delta = p - e.position;
      e.position = p;
      w->OnDrag(e);
    }
    // Two physics steps pass with the wheel at its goal before it is let go, so that overlaps
    // there can be noticed first.
    co_await Wait::FixedStep();
    co_await Wait::FixedStep();
    w->OnEndDrag(e);
    co_await Wait::Seconds(thinkTime);
  }
  co_await Wait::Seconds(thinkTime);
  if (!handler) co_return;
  WheelsManager* m = handler->car ? handler->car->Wheels() : nullptr;
  Report::Event("autoplay_garage", {{"wheels", m ? m->DescribeWheels() : std::string()}});
  if (MenuGarage* menu = handler->menu.Get()) menu->ToPlay();
}

}  // namespace garage
