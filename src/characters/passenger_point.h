// A seat: it takes a character as its child, resets its placement, scales it and sets its
// drawing order. A seat with hipOnSeat set is where the seated character's hip goes (as a
// driver's seat is), so a tall passenger and a small one sit alike and neither head rises through
// the roof; otherwise the character's own origin (its feet) goes on the seat.
#pragma once

#include "platform/core/component.h"

namespace platform {
class SkeletonData;
}

namespace characters {

class RoadCharacter;

class PassengerPoint : public platform::Component {
 public:
  int sortingLayer = 0;
  float scaleFactor = 1.0f;
  bool hipOnSeat = false;

  int SortingLayer() const { return sortingLayer; }
  float ScaleFactor() const { return scaleFactor; }

  void PlacePassanger(RoadCharacter* character);
};

// How high a figure's "hip" bone stands over its origin in the setup pose (0 without one).
float HipHeight(const platform::SkeletonData& data);

// Drivers' rigs stand kDriverRigDrop (a child's hip height) below their object, so that every
// driver walks the same paths. Seated, the object goes SeatedDriverDrop lower (times the seat's
// scale): a grown-up's hip, higher over her feet, then sits on the seat as a child's does.
inline constexpr float kDriverRigDrop = 0.4f;
inline float SeatedDriverDrop(const platform::SkeletonData& data) { return HipHeight(data) - kDriverRigDrop; }

}  // namespace characters
