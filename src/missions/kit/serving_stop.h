// A stop where a queue of buyers is served from a vehicle's window (ice creams, food, milk): each
// buyer in turn walks round the vehicle's back to the window and shows what it wants in its cloud;
// the choice panel opens with that picture among two others; a wrong tap gets a shake of the head
// and the child may choose again; a right one has the buyer pay (a coin flies from the hand to the
// window, when the vehicle takes coins), take the thing in hand, wave and walk off past the
// vehicle's front to a place on the pavement, while the next buyer sets off. When nobody waits and
// the last served buyer stands at its place, the stop ends. A stop without buyers ends as soon as
// the vehicle stands.
//
// Logs "wish_shown" and "wish_served" per buyer (kit::ShowWish, kit::WishServed) and
// "wrong_choice" per wrong tap (the panel).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "vehicles/vehicle.h"

namespace platform {
class Sprite;
}
namespace characters {
class RoadCharacter;
}

namespace missions::kit {

class CharacterQueue;
class ChoicePanel;

// The vehicle of a serving stop: where its window is and the panel the child chooses on.
class ServingVehicle : public vehicles::Vehicle {
 public:
  platform::Vector2 window{-0.6f, 1.3f};  // the serving hatch, in the vehicle's own frame
  float frontY = -0.25f;                  // where a buyer stands in front of the vehicle (own frame)
  float rear = -2.5f, front = 2.4f;       // the vehicle's ends along its own x
  platform::Ref<ChoicePanel> panel;
  // The coin a buyer pays with (none: the buyers do not pay).
  std::shared_ptr<platform::Sprite> coin;
  float coinScale = 0.45f;
  float coinScaleUpTime = 0.2f, coinMoveTime = 0.5f, coinScaleDownTime = 0.2f;
  // Whether a served buyer waves again once at its place.
  bool canEat = true;

  // Finds the level's choice panel when none is given.
  void Start() override;

  // World points: the hatch, and the place in front of the vehicle at the hatch (dx along it).
  platform::Vector3 WindowPoint() const;
  platform::Vector3 FrontPoint(float x) const;
};

// The pedal is hidden while the stop serves (MissionStop::hidesPedal).
class ServingStop : public MissionStop {
 public:
  ServingStop() { hidesPedal = true; }
  platform::Ref<CharacterQueue> queue;
  int frontOrder = 25;        // drawing order of a buyer in front of the vehicle
  float answerPause = 0.35f;  // the right picture bounces before the panel goes
  float queueGap = 1.5f;      // from the vehicle's ends to the head of the queue and the first served
  // The cloud's place over a buyer's head and its size.
  platform::Vector2 cloudOffset{0.25f, 1.45f};
  float cloudScale = 1.0f;

  // Buyers walking off to their places (the stop ends when none is left).
  int WalkingOff() const { return *walkingOff_; }
  ServingVehicle* Vehicle() const;

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  void OnStopStarted() override;
  void OnStopEnding() override;
  platform::Routine Job() override;
  // One buyer from the head of the queue to the hand-over; starts its walk off.
  platform::Routine Serve(platform::Ref<characters::RoadCharacter> who, int wish);
  // The buyer pays at the window (a coin to the hatch when the vehicle takes coins).
  virtual platform::Routine Pay(platform::Ref<characters::RoadCharacter> who);
  platform::Routine WalkOff(platform::Ref<characters::RoadCharacter> who, int place);

 private:
  std::shared_ptr<int> walkingOff_ = std::make_shared<int>(0);
};

// Lays a serving stop on a stop tile: the stop itself (kit::AddStop's road, areas and camera at
// stopX), a shelter and, over it, a sign showing signPicture (a picture of what is sold), and the
// queue of buyers made from buyerTemplates, waiting at the shelter left of where the vehicle stops
// (they line up at the vehicle when it comes). variant moves the shelter a little.
CharacterQueue* LayServingStop(platform::GameObject& tile, ServingStop& stop, float stopX,
                               const std::vector<std::string>& buyerTemplates, const std::string& signPicture,
                               int variant);
template <typename Stop>
Stop* AddServingStop(platform::GameObject& tile, const std::vector<std::string>& buyerTemplates,
                     const std::string& signPicture, int variant, float stopX = 20.0f) {
  Stop* stop = AddStop<Stop>(tile, stopX);
  LayServingStop(tile, *stop, stopX, buyerTemplates, signPicture, variant);
  return stop;
}
// Makes a template's object a queue character of the rig "skeletons/<rig>/<rig>.skeleton.json"
// with its speech cloud, drawn at the waiting order.
void BuildQueueCharacter(platform::GameObject& go, const std::string& rig, int order = -6);

}  // namespace missions::kit
