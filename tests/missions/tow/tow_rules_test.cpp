// The tow truck's level: pick-ups and deliveries in turn; a pick-up serves a truck without a car
// only, a delivery one with a car only (the other drives past).
#include <gtest/gtest.h>

#include "missions/tow/tow_scene.h"
#include "missions/tow/tow_stops.h"
#include "missions/tow/tow_truck.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace missions::tow {
namespace {

using namespace platform;

// Calls StopOrder from a derived class and hands the result out through a public method, so the
// test reads the order without laying out a level.
class OrderProbe : public EvacuatorGenerationRule {
 public:
  std::vector<int> Order() { return StopOrder(); }
};

class PickupProbe : public EvacuatorStopTrigger {
 public:
  // Asks the stop's own Serves directly, so no truck has to drive into the trigger.
  bool Takes(vehicles::Vehicle& v) { return Serves(v); }
};

class DeliveryProbe : public EvacuatorDeliveryTrigger {
 public:
  bool Takes(vehicles::Vehicle& v) { return Serves(v); }
};

TEST(TowRules, PickUpsAndDeliveriesComeInTurn) {
  World w;
  w.MakeCurrent();
  auto* rule = w.CreateGameObject("Rule")->AddComponent<OrderProbe>();
  // The count is set after the component exists and changed again below, so the order must follow
  // its current value: four stops give 0, 1, 0, 1 and none gives an empty list.
  rule->stopCount = 4;
  EXPECT_EQ(rule->Order(), (std::vector<int>{0, 1, 0, 1}));
  rule->stopCount = 0;
  EXPECT_TRUE(rule->Order().empty());
}

TEST(TowRules, APickUpTakesAFreeTruckAndADeliveryATowingOne) {
  World w;
  w.MakeCurrent();
  auto* truck = w.CreateGameObject("Truck")->AddComponent<Evacuator>();
  auto* pickup = w.CreateGameObject("Pickup")->AddComponent<PickupProbe>();
  auto* delivery = w.CreateGameObject("Delivery")->AddComponent<DeliveryProbe>();
  EXPECT_TRUE(pickup->Takes(*truck));
  EXPECT_FALSE(delivery->Takes(*truck)) << "no car: the delivery stop is passed by";
  auto* car = w.CreateGameObject("Car")->AddComponent<DamagedCar>();
  truck->CurrentDamagedCar = car;
  EXPECT_FALSE(pickup->Takes(*truck)) << "a car in tow: the pick-up is passed by";
  EXPECT_TRUE(delivery->Takes(*truck));
  // CurrentDamagedCar is not cleared here. CarAttached must notice by itself that the car was
  // destroyed, and the frame lets the destruction take effect first.
  w.Destroy(&car->gameObject());
  w.Frame(0.02f);
  EXPECT_FALSE(truck->CarAttached()) << "a car gone is no car in tow";
}

}  // namespace
}  // namespace missions::tow
