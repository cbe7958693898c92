// The pickup: at each stop a pumpkin patch by the road has three pumpkins, a small, a middle and a
// big one, and a board over the pickup shows how many of each size it is to carry. The child drags
// each pumpkin into the pickup's bed (or taps it, and it hops in) until every count is zero; a
// size not wanted is shaken off and rolls back to the patch. What is loaded rides on in the bed.
#pragma once

#include <array>

#include "missions/kit/counted_order.h"
#include "missions/kit/order_vehicle.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
}

namespace missions::pickup {

class PickupStop;
class PickupTruck;

// The pumpkins' sizes, the order's kinds 0, 1, 2.
inline constexpr int kSizeCount = 3;
const char* SizeName(int kind);  // "small", "middle", "big"; "none" outside them
// The picture of a size, and where the pumpkin stands on it (0..1 of the picture's height).
std::string PumpkinFile(int kind);
float PumpkinWidth(int kind);
float PumpkinHeight(int kind);  // the pumpkin itself, without its stem

// The patch's order: pumpkins of the three sizes, handed over into the bed.
class PumpkinOrder : public kit::CountedOrder {
 public:
  static constexpr float SlotSpacing = 150.0f;  // board pixels between two sizes

  platform::Ref<platform::GameObject> board;  // the badges, over the pickup's cab
  platform::Ref<platform::GameObject> bed;    // the drop area over the bed
  platform::Vector2 bedOffset{-1.35f, 1.3f};  // the bed's middle in the body's frame
  platform::Vector2 boardOffset{0.5f, 3.3f};  // over the cab, so it stays in view on narrow screens

  PumpkinOrder() {
    kinds = {0, 1, 2};
    maxCount = 2;
    completionDelay = 0.5f;
  }

  bool ReceiverPoint(int kind, platform::Vector3& at) const override;

 protected:
  void Place() override;
  void OnCountsDrawn() override;
  void OnTaken(int kind) override;
  void OnDelivered(int kind) override;
  void OnRefused(int kind) override;
  void OnCompleted() override;
};

class PickupTruck : public kit::OrderVehicle {
 public:
  static constexpr int kSlotsPerSize = 2;
  // The pumpkins in the bed, by size: pictures on the body, shown as they are loaded.
  std::array<std::array<platform::Ref<platform::GameObject>, kSlotsPerSize>, kSizeCount> load;

  PickupTruck() { panelPrefab = "PumpkinPanel"; }
  PumpkinOrder* Panel() const { return dynamic_cast<PumpkinOrder*>(Order()); }
  // A pumpkin of kind landed in the bed: its picture shows there (the bed holds two of a size).
  void Loaded(int kind);
  int LoadedCount() const;
};

}  // namespace missions::pickup
