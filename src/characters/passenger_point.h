// A seat: it takes a character as its child, resets its placement, scales it and sets its
// drawing order.
#pragma once

#include "platform/core/component.h"

namespace characters {

class RoadCharacter;

class PassengerPoint : public platform::Component {
 public:
  int sortingLayer = 0;
  float scaleFactor = 1.0f;

  int SortingLayer() const { return sortingLayer; }
  float ScaleFactor() const { return scaleFactor; }

  void PlacePassanger(RoadCharacter* character);
};

}  // namespace characters
