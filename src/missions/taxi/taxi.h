// The taxi: the road vehicle with the job at a stop. At a stop it takes the waiting passenger
// along its enter route into the back seat, or, with a passenger on board,
// opens the payment panel; once the fare is paid the passenger gets out along the exit route and
// the stop's own route, and the stop's next passenger (if any) walks in.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "vehicles/vehicle.h"

namespace characters {
class PassengerPoint;
class RoadCharacter;
class RouteContainer;
}  // namespace characters
namespace road {
class TuttorialCanvas;
}

namespace missions::taxi {

class TaxiPanel;
class TaxiPassengerTrigger;

class Taxi : public vehicles::Vehicle {
 public:
  std::string taxiPanelPrefab = "TaxiPanel";
  std::string tuttorialPrefab;  // empty: the scene's tutorial canvas
  platform::Ref<TaxiPanel> taxiPanel;
  platform::Ref<road::TuttorialCanvas> tuttorial;
  platform::Ref<characters::PassengerPoint> passengerPlace;
  platform::Ref<characters::RouteContainer> passengerEnterRoute;
  platform::Ref<characters::RouteContainer> passengerExitRoute;
  int inDestination = -4;

  platform::Ref<characters::RoadCharacter> Passenger;
  platform::Ref<TaxiPassengerTrigger> PassengerStop;

  TaxiPanel* Panel() const { return taxiPanel.Get(); }

  // Makes the panel and finds the tutorial hand; runs once (Start calls it too).
  void PrepareJob();
  void StartTaxiSequence();
  void Load();
  void PlacePassenger();
  void PlaceCallback();
  void UnloadPay();
  void Unload();
  void UnloadCallback();

  void Start() override { PrepareJob(); }

 private:
  void EndStop();
  bool initialized_ = false;
};

}  // namespace missions::taxi
