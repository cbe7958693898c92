// A vehicle whose job at a stop is a counted order on a panel it brings: the panel is made once
// from its template under the vehicle's container (its colliders must not ride on the moving
// body) and hidden; a stop opens it (the pedal goes while the child works) and closes it.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "vehicles/vehicle.h"

namespace road {
class TuttorialCanvas;
}

namespace missions::kit {

class CountedOrder;
class MissionStop;

class OrderVehicle : public vehicles::Vehicle {
 public:
  std::string panelPrefab;
  platform::Ref<CountedOrder> order;
  platform::Ref<road::TuttorialCanvas> tuttorial;

  CountedOrder* Order() const { return order.Get(); }
  // Makes the panel and finds the task's hint hand; runs once (Start calls it too).
  void PrepareJob();
  void OpenOrder(MissionStop& stop);
  void CloseOrder();
  void Start() override { PrepareJob(); }

 protected:
  // The order is about to open at a stop, and it has closed (the vehicle's own looks).
  virtual void OnOrderOpening() {}
  virtual void OnOrderClosed() {}

 private:
  bool prepared_ = false;
};

}  // namespace missions::kit
