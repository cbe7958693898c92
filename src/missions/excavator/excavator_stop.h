// An excavator's stop: a pile of earth ahead of the stopped excavator and a dump truck waiting
// beyond it, its bed to fill with two or three bucketfuls. The job opens the arm controller, shows
// the hint hand (the bucket to the pile, then full to the bed) until the first load, and ends when
// the bed is full and the truck has driven off.
#pragma once

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
}
namespace road {
class TuttorialCanvas;
}

namespace missions::excavator {

class ArmController;
class Excavator;

class ExcavatorStop : public kit::MissionStop {
 public:
  static constexpr float pileHalfWidth = 1.0f;
  static constexpr float pileHeight = 1.0f;
  static constexpr float bedHalfWidth = 1.3f;
  platform::Ref<platform::GameObject> pile;       // its base in the middle
  platform::Ref<platform::GameObject> truck;      // its ground under the middle
  platform::Ref<platform::GameObject> truckLoad;  // the earth in the bed, scaled as it fills
  platform::Vector2 bedLocal{-0.85f, 1.75f};      // the bed's open top on the truck
  float rearLocal = -2.3f;                        // the truck's back on the truck
  int loads = 3;
  float hintDelay = 1.2f;
  platform::Ref<road::TuttorialCanvas> hint;
  platform::Ref<Excavator> Digger;
  platform::Ref<ArmController> controller;  // the level's (set when the task opens)

  bool TaskOpen() const { return open_; }
  int Loaded() const { return loaded_; }
  bool Full() const { return loaded_ >= loads; }
  // Where the excavator's middle may go: back to reach the pile, on until its nose is at the truck.
  float MinX() const;
  float MaxX() const;
  platform::Vector3 PileTop() const;
  platform::Vector3 BedTop() const;
  // Whether a bucket's hinge at tip is over the open bed.
  bool OverBed(platform::Vector2 tip) const;

  // The hole opens for the bucket (the job does it when the excavator has stopped).
  void OpenTask();
  // Each physics step while the task is open: an empty bucket whose mouth is in the pile fills.
  void Work(Excavator& x);
  // The finger let go of the bucket: a full one over the bed tips into it, anywhere else it spills.
  void LetGo(Excavator& x);
  void Touched();
  void ShowHintAgain();


 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;

 private:
  void ShowPile();
  void ShowHint();
  platform::Routine HintLater();
  bool open_ = false;
  bool touched_ = false;
  bool overBed_ = false;
  int loaded_ = 0;
  int inBucket_ = 0;
};

}  // namespace missions::excavator
