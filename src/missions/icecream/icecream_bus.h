// The ice-cream bus: the road vehicle with a serving hatch at its side, a coin its buyers pay with,
// and the choice panel of three ice creams; and the level's assortment of ice creams.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "missions/kit/serving_stop.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Sprite;
}

namespace missions::icecream {

// The ice creams of the level: their pictures and names, by kind. The registry of the scene is the
// one made last that still lives; a registry of a scene that is gone is never reached (the
// reference clears itself when its object goes), and a newer one never destroys an older one.
class AvaliableCream : public platform::Component {
 public:
  std::vector<std::string> names;
  std::vector<std::shared_ptr<platform::Sprite>> iceCreams;

  static AvaliableCream* Instance();
  void Awake() override;

  int Count() const { return static_cast<int>(iceCreams.size()); }
};

// The kinds of ice cream (each has its picture "wishes/icecream_<kind>.svg").
const std::vector<std::string>& IcecreamKinds();

class IcecreamBus : public kit::ServingVehicle {
 public:
  // Finds the level's choice panel and fills it from the assortment (once).
  void PrepareJob();
  void Start() override { PrepareJob(); }

 private:
  bool prepared_ = false;
};

}  // namespace missions::icecream
