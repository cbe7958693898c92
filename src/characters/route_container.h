// A route: an object whose children are paths, walked in child order (kerb to door to seat).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace characters {

class SubPath;

class RouteContainer : public platform::Component {
 public:
  std::vector<platform::Ref<SubPath>> subPaths;
  bool initialized = false;

  // Collects the route's paths once; a child without a path is left out (one error line).
  void Initialize();
  void Awake() override { Initialize(); }
};

}  // namespace characters
