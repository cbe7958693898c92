// The tractor: at each stop a field by the road has a carrot, a cabbage and a corn cob, and the
// tractor pulls a trailer with a crate for each, the vegetable painted on its front and a count
// over it of how many it waits for. The child drags each vegetable into its own crate (or taps it,
// and it flies there) until every count is zero; one taken to another crate, or one no crate waits
// for, is shaken off and goes back to the field. What is harvested rides on in the crates.
#pragma once

#include <array>
#include <string>

#include "missions/kit/counted_order.h"
#include "missions/kit/order_vehicle.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
}

namespace missions::tractor {

class HarvestTractor;
class TractorStop;

// The vegetables, the order's kinds 0, 1, 2.
inline constexpr int kVegCount = 3;
const char* VegName(int kind);  // "carrot", "cabbage", "corn"; "none" outside them
std::string VegFile(int kind);
float VegHeight(int kind);  // the vegetable standing, without its picture's margin
// The crates' middles along the trailer, in the tractor body's frame (tools/art/props.py).
float CrateX(int kind);

class HarvestOrder : public kit::CountedOrder {
 public:
  // The crates' drop areas (each with its badge over it), moved onto the standing trailer.
  std::array<platform::Ref<platform::GameObject>, kVegCount> crates;
  float crateY = 0.7f;  // the crates' middles over the body's origin

  HarvestOrder() {
    kinds = {0, 1, 2};
    maxCount = 2;
    completionDelay = 0.5f;
  }

  bool ReceiverPoint(int kind, platform::Vector3& at) const override;
  Drop DropOn(platform::GameObject& hit, int kind) const override;

 protected:
  void Place() override;
  void OnCountsDrawn() override;
  void OnTaken(int kind) override;
  void OnDelivered(int kind) override;
  void OnRefused(int kind) override;
  void OnCompleted() override;
};

class HarvestTractor : public kit::OrderVehicle {
 public:
  static constexpr int kSlotsPerCrate = 2;
  // The vegetables in the crates, by kind: pictures on the body, shown as they are harvested.
  std::array<std::array<platform::Ref<platform::GameObject>, kSlotsPerCrate>, kVegCount> load;

  HarvestTractor() { panelPrefab = "HarvestPanel"; }
  HarvestOrder* Panel() const { return dynamic_cast<HarvestOrder*>(Order()); }
  // A vegetable of kind landed in its crate: its picture shows there (two to a crate at most).
  void Loaded(int kind);
  int LoadedCount() const;
};

}  // namespace missions::tractor
