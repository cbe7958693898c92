/*
 * Runs one shopping stop from the car's arrival until its list is filled. Serves remembers the
 * car, then Job draws a new list, opens the panel and the belt, and waits for the panel to be
 * complete while HintRoutine runs beside it. The two routines share placed_: the belt's OnTaken
 * callback sets it, which ends the search for a hint and closes a hand already showing. Serves
 * must have accepted a car before Job runs, since Job ends at once without one.
 */
#include "missions/sticker/sticker_stop.h"

#include "characters/item_drop.h"
#include "missions/sticker/sticker_car.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::sticker {

bool StickerStop::Serves(vehicles::Vehicle& vehicle) {
  auto* car = dynamic_cast<StickerCar*>(&vehicle);
  // Car is set only on a match, so a vehicle of another kind leaves the earlier value alone.
  if (car) Car = car;
  return car != nullptr;
}

Routine StickerStop::Job() {
  StickerCar* car = Car.Get();
  characters::ItemDropPanel* panel = dropPanel.Get();
  characters::ProductLine* line = belt.Get();
  if (!car || !panel || !line) {
    Log::Error("StickerStop: ", gameObject().name, " has no car, panel or belt; the stop ends at once");
    co_return;
  }
  car->SetPedalVisible(false);
  car->Stop = this;
  car->GenerateNewSequence();
  panel->gameObject().SetActive(true);
  panel->SetRecipes(car->IndexSequence);
  if (Transform* root = panel->GetRootPanel()) {
    // The scale is zeroed before the tween starts, so the panel grows from nothing instead of
    // showing at full size first.
    root->SetLocalScale({0.0f, 0.0f, 1.0f});
    Tween::Scale(*root, 1.0f, GrowTime).SetEase(Ease::OutBack);
  }
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::ListAppear);
  std::string list;
  for (int i : car->IndexSequence) {
    if (const characters::RecipeItem* r = line->recipes ? line->recipes->Item(i) : nullptr) {
      list += (list.empty() ? "" : " ") + r->name;
    }
  }
  Report::Event("list_shown", {{"products", list}});
  // The child's first touch of the belt closes the hand.
  placed_ = false;
  Ref<StickerStop> self = this;
  line->OnTaken = [self](characters::ProductItem&) {
    StickerStop* s = self.Get();
    if (!s) return;
    s->placed_ = true;
    StickerCar* c = s->Car.Get();
    road::TuttorialCanvas* t = c ? c->Tuttorial.Get() : nullptr;
    if (t && t->gameObject().activeInHierarchy()) t->Deactivate();
  };
  line->interactive = true;
  StartRoutine(HintRoutine());
  Ref<characters::ItemDropPanel> watched = panel;
  co_await Wait::Until([watched] {
    // A panel that has gone also ends the wait; otherwise the car would stand here with its pedal
    // hidden.
    characters::ItemDropPanel* p = watched.Get();
    return !p || p->Complete();
  });
  Report::Event("list_complete", {});
  // The belt and the car are looked up again because either may have gone during the wait.
  if (characters::ProductLine* l = belt.Get()) {
    l->interactive = false;
    l->OnTaken = nullptr;
  }
  if (StickerCar* c = Car.Get()) {
    if (road::TuttorialCanvas* t = c->Tuttorial.Get(); t && t->gameObject().activeInHierarchy()) t->Deactivate();
    c->SetPedalVisible(true);
    c->Stop = nullptr;
  }
}

Routine StickerStop::HintRoutine() {
  StickerCar* car = Car.Get();
  co_await Wait::Seconds(car ? car->panelShowTime : 2.0f);
  // Only while nothing has been taken yet: from a wanted product in view to its place (tried
  // again shortly when none is in view yet).
  while (!placed_) {
    car = Car.Get();
    characters::ItemDropPanel* panel = dropPanel.Get();
    characters::ProductLine* line = belt.Get();
    road::TuttorialCanvas* t = car ? car->Tuttorial.Get() : nullptr;
    Camera* cam = Camera::main();
    if (!t || !cam || !panel || !line || panel->Complete()) co_return;
    for (auto& ref : panel->targets) {
      characters::ItemDropTarget* target = ref.Get();
      if (!target || target->filled || !target->gameObject().activeSelf()) continue;
      for (characters::ProductItem* p : line->OnBelt()) {
        Vector3 screen = cam->WorldToScreenPoint(p->transform().position());
        // The product must match this place and be in the left part of the view: on a view 1920
        // pixels wide, x from 120 to 960 will do.
        if (p->item != target->item || screen.x < 120.0f || screen.x > cam->pixelWidth() * 0.5f) continue;
        t->gameObject().SetActive(true);
        t->SetFirstPoint(screen.xy());
        t->SetLastPoint(cam->WorldToScreenPoint(target->transform().position()).xy());
        t->Activate();
        co_return;
      }
    }
    co_await Wait::Seconds(0.5f);
  }
}

}  // namespace missions::sticker
