// The double-decker: six stops, each marked by a landmark of its own. Two passengers wait at every
// stop but the last; each rides to one of the next two stops and, at every stop, shows that stop's
// landmark in its cloud. At a stop the child taps every passenger whose picture is this stop's
// landmark; they get off one after the other (a tap while another is in the door waits its turn);
// a wrong tap gets a shake of the head. Then the waiting passengers board, one through the door at
// a time, and the bus drives on. The last stop only lets passengers off.
//
// Events: "boarded" (who, wants: the landmark, seat) as a passenger sits down, "alighted" (who,
// stop: the landmark) as it steps out of the door, "wrong_choice" (wanted, chosen) per wrong tap.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "road/generation_tile.h"
#include "vehicles/vehicle.h"

namespace platform {
class GameObject;
class Sprite;
}  // namespace platform
namespace characters {
class RoadCharacter;
}
namespace road {
class TuttorialCanvas;
}
namespace missions::kit {
class CharacterQueue;
}

namespace missions::doubledecker {

// The landmarks, by index: their names (in events) and pictures ("landmarks/<name>.svg").
const std::vector<std::string>& LandmarkNames();
std::shared_ptr<platform::Sprite> LandmarkPicture(int landmark);

class DeckerBus : public vehicles::Bus {
 public:
  static constexpr int PlacesNumber = 8;
  static constexpr float UnloadInterval = 0.4f;  // between passengers boarding

  struct Rider {
    platform::Ref<characters::RoadCharacter> who;
    int wants = -1;  // the landmark of its stop
    bool leaving = false;
  };

  int inBusLayer = 18;                                   // a passenger inside the bus: behind the body, in the windows
  platform::Vector2 door{0.43f, 0.0f};                   // the door, in the bus's own frame (x; y of the floor)
  float frontY = -0.25f;                                 // where a passenger stands in front of the bus (own frame)
  std::array<platform::Vector2, PlacesNumber> places{};  // the seats, own frame, in the order taken
  // The cloud over each seat (own offset from the passenger, and size), so neighbours' clouds
  // stand apart.
  std::array<platform::Vector2, PlacesNumber> cloudOffsets{};
  float cloudScale = 0.75f;
  float seatScale = 0.7f;
  platform::Ref<platform::GameObject> doorPanel;
  platform::Ref<road::TuttorialCanvas> hint;
  bool PressDetected = false;  // a right passenger was tapped once: the hand no longer comes
  std::array<Rider, PlacesNumber> riders{};
  int passengersCount = 0;

  void Start() override;
  void OpenDoor();
  void CloseDoor();
  platform::Vector3 DoorOutside() const;  // in front of the door, on the road
  platform::Vector3 DoorInside() const;   // just inside it
  platform::Vector3 SeatPoint(int seat) const;
  int FindFirstFreePlace() const;  // -1 when full
  // Seats whose rider wants landmark (and is not yet leaving).
  std::vector<int> RidersFor(int landmark) const;
};

class DeckerStopTile : public road::GenerationTile {
 public:
  int landmark = 0;
  platform::Ref<kit::CharacterQueue> queue;
};

// The road: six stops (the landmarks shuffled, repeated in that order when there are fewer), the
// finish. SetUpStops fills every stop but the last with two passengers, each wanting one of the next
// passengerTravelDistance stops (never beyond the last).
class DeckerGenerationRule : public kit::MissionRule {
 public:
  DeckerGenerationRule() {
    stopCount = 6;
    minStopInterval = 200.0f;
  }
  int passengerTravelDistance = 2;
  int passengersPerStop = 2;
  std::vector<DeckerStopTile*> deckerStopTiles;

  void GenerateTilesByRule() override;
  void SetUpStops();
  // The landmarks a passenger at stop i may want: those of the stops after it within the travel
  // distance (at least the next), never past the last stop nor stop i's own, each once.
  static std::vector<int> Destinations(const std::vector<int>& landmarks, int i, int travel);

 protected:
  void OnLayoutStarted() override { deckerStopTiles.clear(); }
  void OnStopLaid(int index, road::GenerationTile* tile) override;
};

class DeckerStopTrigger : public kit::MissionStop {
 public:
  DeckerStopTrigger() { hidesPedal = true; }
  platform::Ref<DeckerStopTile> deckerStop;
  float loadDelay = 1.0f;       // after the last leaver is out, before boarding
  float lastTileDelay = 1.5f;   // a stop nobody boards at waits this long before the bus goes
  platform::Vector3 exitPoint;  // where the passengers who get off walk to (local to the tile)

  int Landmark() const;
  // While the clouds are shown: the seats of riders to tap (right) and the others.
  bool Asking() const { return asking_; }

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  void OnStopStarted() override;
  platform::Routine Job() override;
  platform::Routine Unload(platform::Ref<DeckerBus> bus);
  platform::Routine Alight(platform::Ref<DeckerBus> bus, int seat);
  platform::Routine WalkAway(platform::Ref<characters::RoadCharacter> who, platform::Vector3 to);
  platform::Routine Board(platform::Ref<characters::RoadCharacter> who, int wants, std::shared_ptr<bool> throughDoor);

 private:
  bool asking_ = false;
  std::shared_ptr<int> inTransit_ = std::make_shared<int>(0);
  std::shared_ptr<std::vector<int>> exitQueue_ = std::make_shared<std::vector<int>>();
};

}  // namespace missions::doubledecker
