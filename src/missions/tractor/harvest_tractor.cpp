#include "missions/tractor/harvest_tractor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "missions/tractor/tractor_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace missions::tractor {

namespace {
constexpr float kHeights[kVegCount] = {1.0f, 0.76f, 0.98f};     // as tools/art/props.py draws them
constexpr float kCrateX[kVegCount] = {-2.95f, -3.95f, -4.95f};  // ditto: the trailer's crates
}  // namespace

const char* VegName(int kind) {
  static const char* const kNames[kVegCount] = {"carrot", "cabbage", "corn"};
  return kind >= 0 && kind < kVegCount ? kNames[kind] : "none";
}

std::string VegFile(int kind) { return std::string("props/veg_") + VegName(kind) + ".svg"; }

float VegHeight(int kind) { return kind >= 0 && kind < kVegCount ? kHeights[kind] : kHeights[0]; }

float CrateX(int kind) { return kind >= 0 && kind < kVegCount ? kCrateX[kind] : kCrateX[0]; }

// --- HarvestOrder -----------------------------------------------------------------------------------

void HarvestOrder::Place() {
  auto* stop = dynamic_cast<TractorStop*>(Stop.Get());
  GameObject* field = stop ? stop->field.Get() : nullptr;
  // The vegetables stand on the field, each at its place for this stop (their objects at their
  // middles, where a finger takes them).
  if (GameObject* c = pieceContainer.Get(); c && field) {
    c->transform().SetPosition(field->transform().position());
    c->transform().SetLocalRotation(0.0f);
    for (Transform* child : c->transform().children()) {
      auto* piece = child->gameObject().GetComponent<kit::OrderPiece>();
      if (!piece) continue;
      int k = piece->Kind();
      if (k < 0 || k >= kVegCount) continue;
      child->SetLocalPosition({stop->placeX[static_cast<size_t>(k)], VegHeight(k) * 0.5f, 0.0f});
    }
  }
  // The crates' drop areas go onto the standing trailer.
  if (vehicles::Vehicle* tractor = Vehicle.Get()) {
    Vector3 at = tractor->transform().position();
    for (int k = 0; k < kVegCount; ++k) {
      if (GameObject* crate = crates[static_cast<size_t>(k)].Get()) {
        crate->transform().SetPosition({at.x + CrateX(k), at.y + crateY, 0.0f});
      }
    }
  }
}

bool HarvestOrder::ReceiverPoint(int kind, Vector3& at) const {
  GameObject* crate = kind >= 0 && kind < kVegCount ? crates[static_cast<size_t>(kind)].Get() : nullptr;
  if (!crate) return false;
  at = crate->transform().position();
  return true;
}

kit::CountedOrder::Drop HarvestOrder::DropOn(GameObject& hit, int kind) const {
  // A crate takes its own vegetable and shakes off the others.
  for (size_t i = 0; i < crates.size(); ++i) {
    if (crates[i].Get() == &hit) return static_cast<int>(i) == kind ? Drop::Right : Drop::Wrong;
  }
  return Drop::Nowhere;
}

void HarvestOrder::OnCountsDrawn() {
  // The field's vegetables from left to right, as the stop lays them.
  std::string order;
  auto* stop = dynamic_cast<TractorStop*>(Stop.Get());
  if (stop) {
    std::array<int, kVegCount> byX{0, 1, 2};
    std::sort(byX.begin(), byX.end(), [stop](int a, int b) {
      return stop->placeX[static_cast<size_t>(a)] < stop->placeX[static_cast<size_t>(b)];
    });
    for (int kind : byX) order += (order.empty() ? "" : " ") + std::string(VegName(kind));
  }
  // Where the trailer's carrot crate stands from the field's middle (world units): the tractor
  // comes to rest a little off the stop's mark, and a test aiming at the crates needs to know.
  float cratesFromField = 0.0f;
  GameObject* field = stop ? stop->field.Get() : nullptr;
  if (GameObject* crate = crates[0].Get(); crate && field) {
    cratesFromField = crate->transform().position().x - field->transform().position().x;
  }
  Report::Event("harvest_asked", {{"carrot", counts[0]},
                                  {"cabbage", counts[1]},
                                  {"corn", counts[2]},
                                  {"field", order},
                                  {"crate_dx", std::round(static_cast<double>(cratesFromField) * 100.0) / 100.0}});
}

void HarvestOrder::OnTaken(int kind) { Report::Event("veg_taken", {{"vegetable", VegName(kind)}}); }

void HarvestOrder::OnDelivered(int kind) {
  if (auto* tractor = dynamic_cast<HarvestTractor*>(Vehicle.Get())) tractor->Loaded(kind);
  Report::Event("veg_loaded", {{"vegetable", VegName(kind)}});
}

void HarvestOrder::OnRefused(int kind) { Report::Event("veg_refused", {{"vegetable", VegName(kind)}}); }

void HarvestOrder::OnCompleted() { Report::Event("task_done", {{"task", "harvest"}}); }

// --- HarvestTractor ---------------------------------------------------------------------------------

void HarvestTractor::Loaded(int kind) {
  if (kind < 0 || kind >= kVegCount) return;
  // The next empty place in that crate; a full crate simply stays full.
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

int HarvestTractor::LoadedCount() const {
  int n = 0;
  for (auto& crate : load) {
    for (auto& slot : crate) {
      if (GameObject* go = slot.Get(); go && go->activeSelf()) ++n;
    }
  }
  return n;
}

}  // namespace missions::tractor
