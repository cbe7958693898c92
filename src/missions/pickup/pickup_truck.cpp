#include "missions/pickup/pickup_truck.h"

#include <cmath>
#include <string>

#include "missions/pickup/pickup_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::pickup {

namespace {
constexpr float kWidths[kSizeCount] = {0.62f, 0.86f, 1.14f};  // as tools/art/props.py draws them
}

const char* SizeName(int kind) {
  static const char* const kNames[kSizeCount] = {"small", "middle", "big"};
  return kind >= 0 && kind < kSizeCount ? kNames[kind] : "none";
}

std::string PumpkinFile(int kind) { return std::string("props/pumpkin_") + SizeName(kind) + ".svg"; }

float PumpkinWidth(int kind) { return kind >= 0 && kind < kSizeCount ? kWidths[kind] : kWidths[0]; }

float PumpkinHeight(int kind) { return PumpkinWidth(kind) * 0.78f; }

// --- PumpkinOrder -----------------------------------------------------------------------------------

void PumpkinOrder::Place() {
  auto* stop = dynamic_cast<PickupStop*>(Stop.Get());
  GameObject* patch = stop ? stop->patch.Get() : nullptr;
  // The pumpkins lie on the patch, each at its place for this stop (their objects at their middles).
  if (GameObject* c = pieceContainer.Get(); c && patch) {
    c->transform().SetPosition(patch->transform().position());
    c->transform().SetLocalRotation(0.0f);
    for (Transform* child : c->transform().children()) {
      auto* piece = child->gameObject().GetComponent<kit::OrderPiece>();
      if (!piece) continue;
      int k = piece->Kind();
      if (k < 0 || k >= kSizeCount) continue;
      child->SetLocalPosition({stop->placeX[static_cast<size_t>(k)], PumpkinHeight(k) * 0.5f, 0.0f});
    }
  }
  // The bed's drop area and the board go with the standing pickup.
  if (vehicles::Vehicle* truck = Vehicle.Get()) {
    Vector3 at = truck->transform().position();
    if (GameObject* b = bed.Get()) b->transform().SetPosition({at.x + bedOffset.x, at.y + bedOffset.y, 0.0f});
    if (GameObject* b = board.Get()) b->transform().SetPosition({at.x + boardOffset.x, at.y + boardOffset.y, 0.0f});
  }
}

bool PumpkinOrder::ReceiverPoint(int, Vector3& at) const {
  GameObject* b = bed.Get();
  if (!b) return false;
  at = b->transform().position();
  return true;
}

void PumpkinOrder::OnCountsDrawn() {
  // The sizes wanted stand side by side in the middle of the board.
  int shown = 0;
  for (int n : counts) shown += n > 0 ? 1 : 0;
  int k = 0;
  for (size_t i = 0; i < countPanels.size(); ++i) {
    shell::CountPanel* slot = countPanels[i].Get();
    auto* rt = slot ? slot->GetComponent<RectTransform>() : nullptr;
    if (!rt || counts[i] <= 0) continue;
    rt->anchoredPosition = {(static_cast<float>(k++) - (shown - 1) * 0.5f) * SlotSpacing, 0.0f};
  }
  // The patch's pumpkins from left to right, as the stop lays them.
  std::string order;
  if (auto* stop = dynamic_cast<PickupStop*>(Stop.Get())) {
    std::array<int, kSizeCount> byX{0, 1, 2};
    std::sort(byX.begin(), byX.end(), [stop](int a, int b) {
      return stop->placeX[static_cast<size_t>(a)] < stop->placeX[static_cast<size_t>(b)];
    });
    for (int kind : byX) order += (order.empty() ? "" : " ") + std::string(SizeName(kind));
  }
  Report::Event("pumpkins_asked", {{"small", counts[0]}, {"middle", counts[1]}, {"big", counts[2]}, {"patch", order}});
}

void PumpkinOrder::OnTaken(int kind) { Report::Event("pumpkin_taken", {{"size", SizeName(kind)}}); }

void PumpkinOrder::OnDelivered(int kind) {
  if (auto* truck = dynamic_cast<PickupTruck*>(Vehicle.Get())) truck->Loaded(kind);
  Report::Event("pumpkin_loaded", {{"size", SizeName(kind)}});
}

void PumpkinOrder::OnRefused(int kind) { Report::Event("pumpkin_refused", {{"size", SizeName(kind)}}); }

void PumpkinOrder::OnCompleted() { Report::Event("task_done", {{"task", "pumpkins"}}); }

// --- PickupTruck ------------------------------------------------------------------------------------

void PickupTruck::Loaded(int kind) {
  if (kind < 0 || kind >= kSizeCount) return;
  // The next empty place of that size; when the bed has two already it simply stays full.
  for (auto& slot : load[static_cast<size_t>(kind)]) {
    GameObject* go = slot.Get();
    if (!go || go->activeSelf()) continue;
    go->SetActive(true);
    Transform& t = go->transform();
    Vector3 scale = t.localScale();
    t.SetLocalScale(scale * 0.3f);
    Tween::Scale(t, scale, 0.25f);  // it lands with a little pop
    return;
  }
}

int PickupTruck::LoadedCount() const {
  int n = 0;
  for (auto& size : load) {
    for (auto& slot : size) {
      if (GameObject* go = slot.Get(); go && go->activeSelf()) ++n;
    }
  }
  return n;
}

}  // namespace missions::pickup
