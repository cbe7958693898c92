/*
 * Ties a counted crate order to the truck that carries the crates and the shop that takes them.
 * The panel looks the shop up through its stop on each call, so without a cola stop there is no
 * board to place and no receiver to drop on. The order's progress goes out as report events, and
 * the truck hides its load pictures while an order is open so that the crates are not seen twice.
 */
#include "missions/cola/cola_truck.h"

#include "missions/cola/cola_stop.h"
#include "missions/kit/scene_parts.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "road/start_hint.h"
#include "road/tuttorial_canvas.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::cola {

// --- ColaPanel --------------------------------------------------------------------------------------

bool ColaPanel::BoxDrop(const std::string& color) { return Deliver(kit::MarkedColorIndex(color)); }

void ColaPanel::Place() {
  // The order's crates stand where the load's pictures are on the standing truck's bed.
  if (vehicles::Vehicle* truck = Vehicle.Get(); truck && pieceContainer) {
    pieceContainer->transform().SetPosition(truck->transform().position());
    pieceContainer->transform().SetLocalRotation(0.0f);
  }
  auto* stop = dynamic_cast<ColaStop*>(Stop.Get());
  GameObject* shop = stop ? stop->shop.Get() : nullptr;
  if (shop && board) {
    Vector3 at = shop->transform().position();
    // Only x and y follow the shop: with the default offset, a shop at (30, 1) puts the board at
    // (30, 5.7).
    board->transform().SetPosition({at.x + boardOffset.x, at.y + boardOffset.y, 0.0f});
  }
}

bool ColaPanel::ReceiverPoint(int, Vector3& at) const {
  auto* stop = dynamic_cast<ColaStop*>(Stop.Get());
  GameObject* shop = stop ? stop->shop.Get() : nullptr;
  if (!shop) return false;
  at = shop->transform().position() + Vector3{0.0f, 1.2f, 0.0f};  // the shop's door and window
  return true;
}

// The kind plays no part here. The hit object must be the shop itself, so a hit reported on a
// child object of it counts as Nowhere.
kit::CountedOrder::Drop ColaPanel::DropOn(GameObject& hit, int) const {
  auto* stop = dynamic_cast<ColaStop*>(Stop.Get());
  return stop && stop->shop.Get() == &hit ? Drop::Right : Drop::Nowhere;
}

void ColaPanel::OnCountsDrawn() {
  // The colours wanted stand side by side in the middle of the board.
  int shown = 0;
  for (int n : counts) shown += n > 0 ? 1 : 0;
  int k = 0;
  for (size_t i = 0; i < countPanels.size(); ++i) {
    shell::CountPanel* slot = countPanels[i].Get();
    auto* rt = slot ? slot->GetComponent<RectTransform>() : nullptr;
    if (!rt || counts[i] <= 0) continue;
    // k grows only for slots that are placed, so an unwanted colour leaves no gap. Counts {2, 0,
    // 1} give x = -85 and 85, three wanted colours give -170, 0 and 170, and a single one sits at
    // 0.
    rt->anchoredPosition = {(static_cast<float>(k++) - (shown - 1) * 0.5f) * SlotSpacing, 0.0f};
  }
  Report::Event("order_asked", {{"yellow", counts[0]}, {"blue", counts[1]}, {"green", counts[2]}});
}

void ColaPanel::OnTaken(int kind) { Report::Event("crate_taken", {{"color", kit::MarkedColorName(kind)}}); }

void ColaPanel::OnDelivered(int kind) { Report::Event("crate_delivered", {{"color", kit::MarkedColorName(kind)}}); }

void ColaPanel::OnRefused(int kind) { Report::Event("crate_refused", {{"color", kit::MarkedColorName(kind)}}); }

void ColaPanel::OnCompleted() { Report::Event("order_complete", {}); }

// --- ColaTruck --------------------------------------------------------------------------------------

void ColaTruck::OnOrderOpening() {
  if (GameObject* l = load.Get()) l->SetActive(false);
}

void ColaTruck::OnOrderClosed() {
  if (GameObject* l = load.Get()) l->SetActive(true);
}

}  // namespace missions::cola
