// The motorbike's own component on its model's object: whether the rider is still in the saddle.
// The bike controllers ride only while it is alive.
#pragma once

#include "platform/core/component.h"

namespace vehicles {

class Bike : public platform::Component {
 public:
  bool Alive = true;
};

}  // namespace vehicles
