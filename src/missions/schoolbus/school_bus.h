// The school bus: three bus stops, then the school. Eight children wait at the stops in all, each
// with a seat number from 1 to 8 in a speech cloud; at a stop the number panel shows one waiting
// child's number and the child taps that child, who gets on and takes the next free seat (a wrong
// child shakes its head); the next number comes as soon as the boarding child is through the door.
// The stop ends once, when nobody waits and nobody is still on the way to a seat. At the school
// everybody gets off, one after the other, and walks in.
//
// Events: "seat_asked" (seat number) as the panel shows a number, "boarded" (who, seat number) as a
// child sits down, "alighted" (who, seat number) as it
// steps out at the school, "wrong_choice" (wanted, chosen) per wrong tap.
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
class Text;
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

namespace missions::schoolbus {

// The number panel: a plate at the top of the screen with the seat number asked for.
class SchoolCheckPanel : public platform::Component {
 public:
  platform::Ref<platform::Text> panelText;
  void SetPanel(const std::string& number);
  void Show(bool on);
  bool Showing() const;
  const std::string& Number() const { return number_; }

 private:
  std::string number_;
};

class SchoolBus : public vehicles::Bus {
 public:
  static constexpr int PlacesNumber = 8;
  static constexpr float UnloadInterval = 0.4f;

  int inBusLayer = 18;                 // drawing order of a child inside the bus (behind the body, in the windows)
  platform::Vector2 door{1.2f, 0.0f};  // the door, in the bus's own frame (x; y of the floor)
  float frontY = -0.25f;               // where a child stands in front of the bus (own frame)
  std::array<platform::Vector2, PlacesNumber> places{};  // the seats, in the bus's own frame
  float seatScale = 0.55f;
  platform::Ref<platform::GameObject> doorPanel;  // the door's picture, folded open sideways
  platform::Ref<SchoolCheckPanel> busPanel;
  platform::Ref<road::TuttorialCanvas> hint;
  bool PressDetected = false;  // a right child was tapped once: the hand no longer comes
  std::array<platform::Ref<characters::RoadCharacter>, PlacesNumber> passengers{};
  int passengersCount = 0;

  void Start() override;
  void OpenDoor();
  void CloseDoor();
  platform::Vector3 DoorOutside() const;  // in front of the door, on the road
  platform::Vector3 SeatPoint(int seat) const;
  // The first empty seat (-1 when full).
  int FreeSeat() const;
};

class BusStopTile : public road::GenerationTile {
 public:
  platform::Ref<kit::CharacterQueue> queue;
};

// The road: three bus stops (each template once, shuffled), the school, the finish. The level-wide
// seat numbers live in the rule and are dealt afresh each time the road is laid.
class BusGenerationRule : public kit::MissionRule {
 public:
  BusGenerationRule() {
    stopCount = 4;  // three bus stops, then the school
    minStopInterval = 100.0f;
  }
  int spawnedPassengersCount = 0;
  int generatedTiles = 0;
  std::vector<int> avaliablePlaces;

  // Takes a random seat number out of avaliablePlaces (0 when none is left).
  int ExtractRandomPlace();

 protected:
  std::vector<int> StopOrder() override;
  void OnLayoutStarted() override;
  void OnStopLaid(int index, road::GenerationTile* tile) override;
};

class BusStopActionTrigger : public kit::MissionStop {
 public:
  BusStopActionTrigger() { hidesPedal = true; }
  platform::Ref<kit::CharacterQueue> queue;
  // Children on their way from the stop to a seat.
  int InTransit() const { return *inTransit_; }

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  void OnStopStarted() override;
  platform::Routine Job() override;
  platform::Routine Board(platform::Ref<characters::RoadCharacter> child, int number,
                          std::shared_ptr<bool> throughDoor);

 private:
  std::shared_ptr<int> inTransit_ = std::make_shared<int>(0);
};

class SchoolStopActionTrigger : public kit::MissionStop {
 public:
  SchoolStopActionTrigger() { hidesPedal = true; }
  platform::Vector3 schoolDoor;  // where the children go in (local to the tile)

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;
  platform::Routine WalkIn(platform::Ref<characters::RoadCharacter> child, platform::Vector3 to);

 private:
  std::shared_ptr<int> walking_ = std::make_shared<int>(0);
};

}  // namespace missions::schoolbus
