/*
 * Pays the fare without a player, one drag at a time. Each Update finds the taxi if needed and
 * checks for an open panel, then either steps the running drag or, once next_ has passed, starts
 * another.
 */
#include "missions/taxi/taxi_auto_player.h"

#include "missions/taxi/taxi.h"
#include "missions/taxi/taxi_panel.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "road/road_level_handler.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace missions::taxi {

void TaxiAutoPlayer::Update() {
  if (!taxi) {
    if (road::RoadLevelHandler* h = road::RoadLevelHandler::LevelHandler()) {
      if (vehicles::BaseCarModel* car = h->PlayerCar.Get()) taxi = car->GetComponent<Taxi>();
    }
    if (!taxi) return;
  }
  TaxiPanel* panel = taxi->Panel();
  double now = world().time().time;
  if (!panel || !panel->gameObject().activeInHierarchy() || panel->Finished) {
    // Cleared when the panel closes or finishes, so the next opening gets its own delay and its
    // own wrong-coin draw.
    opened_ = false;
    return;
  }
  if (!opened_) {
    opened_ = true;
    next_ = now + 1.6;  // the passenger says hello first
    wrongFirst_ = kit::ChanceOneIn(3);
  }
  if (drag_.Active()) {
    if (drag_.Step()) next_ = now + 0.6;
    return;
  }
  if (now < next_) return;
  int want = panel->NextWanted();
  if (wrongFirst_) {
    wrongFirst_ = false;
    for (size_t i = 0; i < 3; ++i) {
      // The last denomination with a zero count wins: counts of 2, 0, 1 offer the middle coin, and
      // with no zero the wanted coin stays.
      if (panel->coinCounts[i] == 0) want = panel->coinDenominations[i];
    }
  }
  auto* coin = dynamic_cast<TaxiCoin*>(panel->FindCoin(want));
  if (!coin || coin->dragBlocked) return;
  Vector2 from = coin->transform().position().xy();
  if (kit::ChanceOneIn(4)) {
    drag_.Begin(coin, from, from, 1, 0);  // a tap: the coin flies to the taxi by itself
    return;
  }
  // Carried under the finger onto the taxi's roof.
  Vector2 target = taxi->transform().position().xy() + Vector2{0.0f, 0.8f};
  drag_.Begin(coin, from, target);
}

}  // namespace missions::taxi
