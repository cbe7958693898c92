/*
 * Fills the sticker list by dragging products from the moving belt to their targets, one drag at a
 * time. Each Update finds the car once, follows its current stop to the panel and belt, and either
 * continues the running drag or looks for a new product. When the belt is closed or the list
 * complete, the drag is cancelled and the state reset for the next stop.
 */
#include "missions/sticker/sticker_auto_player.h"

#include "characters/item_drop.h"
#include "missions/sticker/sticker_car.h"
#include "missions/sticker/sticker_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "road/road_level_handler.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace missions::sticker {

void StickerAutoPlayer::Update() {
  double now = world().time().time;
  if (!car_) {
    if (road::RoadLevelHandler* h = road::RoadLevelHandler::LevelHandler()) {
      if (vehicles::BaseCarModel* model = h->PlayerCar.Get()) car_ = model->GetComponent<StickerCar>();
    }
    if (!car_) return;
  }
  StickerStop* stop = car_->Stop.Get();
  characters::ItemDropPanel* panel = stop ? stop->dropPanel.Get() : nullptr;
  characters::ProductLine* belt = stop ? stop->belt.Get() : nullptr;
  if (!panel || !belt || !belt->interactive || panel->Complete()) {
    opened_ = false;
    drag_.Cancel();
    return;
  }
  if (!opened_) {
    opened_ = true;
    next_ = now + 1.5;  // a look at the list first
    wrongFirst_ = kit::ChanceOneIn(3);
  }
  if (drag_.Active()) {
    // The pause of 0.6 seconds counts from the end of a drag, not from its start.
    if (drag_.Step()) next_ = now + 0.6;
    return;
  }
  if (now < next_) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  // A product in the left half of the view (it has a while to travel), wanted or, the first time
  // on some seeds, one the list does not have.
  for (auto& ref : panel->targets) {
    characters::ItemDropTarget* target = ref.Get();
    if (!target || target->filled || !target->gameObject().activeSelf()) continue;
    for (characters::ProductItem* p : belt->OnBelt()) {
      Vector3 screen = cam->WorldToScreenPoint(p->transform().position());
      // On a view 1920 pixels wide this accepts products from 60 to 1056.
      if (screen.x < 60.0f || screen.x > cam->pixelWidth() * 0.55f) continue;
      bool onList = false;
      // Filled targets count too, so a product already delivered is not taken for a wrong one.
      for (auto& t : panel->targets) onList |= t && t->gameObject().activeSelf() && t->item == p->item;
      // While the wrong try is due, products on the list are passed over, so no right drag starts
      // until an unlisted one comes into range.
      if (wrongFirst_ ? onList : p->item != target->item) continue;
      wrongFirst_ = false;
      drag_.Begin(p, p->transform().position().xy(), target->transform().position().xy(), 30, 4);
      return;
    }
  }
}

}  // namespace missions::sticker
