// A taxi stop: a road tile with a shelter where a passenger waits, the stop's close-up camera and
// its trigger. Arriving at the trigger hands the taxi to the autopilot, and after a short delay
// the taxi's job begins: let the passenger on board pay and get out, take the waiting one in.
#pragma once

#include <string>
#include <vector>

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "road/generation_tile.h"

namespace platform {
class GameObject;
class VirtualCamera;
}  // namespace platform
namespace characters {
class RoadCharacter;
class RouteContainer;
}  // namespace characters
namespace vehicles {
class Vehicle;
}

namespace missions::taxi {

class Taxi;
class TaxiPassengerTrigger;

class TaxiPassengerTile : public road::GenerationTile {
 public:
  // Where a passenger who waits beyond the right edge of the stop's view stands, in half-widths.
  static constexpr float PassengerScreenShift = 1.2f;

  platform::Ref<platform::VirtualCamera> vcam;
  std::vector<std::string> passengers;  // templates, each carrying a RoadCharacter
  platform::Ref<platform::GameObject> waitingPlace;
  platform::Ref<characters::RoadCharacter> Passenger;
  platform::Ref<TaxiPassengerTrigger> trigger;

  // Creates a passenger at the waiting place, never from template last when there is another;
  // returns the template used (empty when the stop has no passenger templates).
  std::string SpawnPassenger(const std::string& last);
  // Moves the passenger just beyond the right edge of the stop's view and hides it.
  void HidePassenger();
  // Nobody waits here any more.
  void RemovePassenger();
  // The template the passenger was made from.
  const std::string& PassengerTemplate() const { return passengerTemplate_; }

 private:
  std::string passengerTemplate_;
};

// The stop's trigger: the taxi's job begins a second after it arrives (let the passenger on board
// pay and get out, take the waiting one in) and ends when the taxi says so.
class TaxiPassengerTrigger : public kit::MissionStop {
 public:
  platform::Ref<TaxiPassengerTile> stop;
  platform::Ref<characters::RouteContainer> exitRoute;
  platform::Ref<Taxi> CurrentTaxi;

  characters::RoadCharacter* Passenger() const;
  characters::RouteContainer* ExitRoute() const { return exitRoute.Get(); }

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  void OnStopStarted() override;
  void OnStopEnding() override;
  // Hands the stop to the taxi, whose chain of moves ends it (EndActionSequence).
  platform::Routine Job() override;
};

}  // namespace missions::taxi
