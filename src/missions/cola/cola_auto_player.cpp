/*
 * Plays the shop's orders without a child: Update waits until the order panel is open and
 * unfinished, then starts one scripted drag at a time and steps it on later calls. A closed or
 * finished panel cancels the drag and re-arms the opening pause.
 */
#include "missions/cola/cola_auto_player.h"

#include "missions/cola/cola_truck.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "road/road_level_handler.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace missions::cola {

void ColaAutoPlayer::Update() {
  if (!truck) {
    if (road::RoadLevelHandler* h = road::RoadLevelHandler::LevelHandler()) {
      if (vehicles::BaseCarModel* car = h->PlayerCar.Get()) truck = car->GetComponent<ColaTruck>();
    }
    if (!truck) return;
  }
  ColaPanel* panel = truck->Panel();
  double now = world().time().time;
  if (!panel || !panel->gameObject().activeInHierarchy() || panel->Finished) {
    opened_ = false;
    drag_.Cancel();
    return;
  }
  if (!opened_) {
    opened_ = true;
    next_ = now + 1.4;  // a look at the shop's order first
    wrongFirst_ = kit::ChanceOneIn(3);
  }
  if (drag_.Active()) {
    if (drag_.Step()) next_ = now + 0.5;
    return;
  }
  if (now < next_) return;
  int want = panel->NextWanted();
  if (wrongFirst_) {
    wrongFirst_ = false;
    for (size_t i = 0; i < panel->counts.size(); ++i) {
      // A count of 0 marks a kind not wanted; the last such kind is taken, and if there is none
      // the wanted crate goes first.
      if (panel->counts[i] == 0) want = panel->kinds[i];
    }
  }
  auto* crate = dynamic_cast<kit::DraggedPiece*>(panel->FindPiece(want));
  Vector3 shop;
  // next_ stays as it is, so the following Update tries again.
  if (!crate || crate->dragBlocked || !panel->ReceiverPoint(shop)) return;
  Vector2 from = crate->transform().position().xy();
  if (kit::ChanceOneIn(4)) {
    drag_.Begin(crate, from, from, 1, 0);  // a tap: the crate goes to the shop by itself
    return;
  }
  drag_.Begin(crate, from, shop.xy());
}

}  // namespace missions::cola
