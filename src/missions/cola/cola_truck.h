// The cola truck: the road vehicle with crates on its bed. At a stop the shop asks for crates of
// three colours (each with its own symbol, so colour is never the only difference); the child
// drags crates from the truck onto the shop until every count is zero. While it drives, the
// crates are pictures on the bed; at a stop the order's crates take their places.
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
namespace road {
class TuttorialCanvas;
}

namespace missions::cola {

class ColaStop;
class ColaTruck;

// The shop's order: crates of the three colours, handed over on the shop.
class ColaPanel : public kit::CountedOrder {
 public:
  static constexpr float CompleteDelay = 0.2f;
  static constexpr float SlotSpacing = 170.0f;  // board pixels between two colours

  // The board with the badges, shown over the shop.
  platform::Ref<platform::GameObject> board;
  platform::Vector2 boardOffset{0.0f, 4.7f};  // over the shop's roof and its sign

  ColaPanel() {
    kinds = {0, 1, 2};
    completionDelay = CompleteDelay;
  }

  // A crate of a colour by name: refused (false) for a name that is none of the three.
  bool BoxDrop(const std::string& color);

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

class ColaTruck : public kit::OrderVehicle {
 public:
  // The crate pictures on the bed while driving.
  platform::Ref<platform::GameObject> load;

  ColaTruck() { panelPrefab = "ColaPanel"; }
  ColaPanel* Panel() const { return dynamic_cast<ColaPanel*>(Order()); }

 protected:
  // At a stop the load's pictures give way to the order's crates, and come back after.
  void OnOrderOpening() override;
  void OnOrderClosed() override;
};

}  // namespace missions::cola
