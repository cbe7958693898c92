// The automatic player of the selection screens (--autoplay): turns the turntable to a driver,
// dresses it and chooses it; steps the carousel to a vehicle and chooses it. What it wants is set
// in Wishes (the command line's choices); anything left unset is drawn from the run's random
// source, so one seed gives one choice.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "shell/game_enums.h"

namespace selection {

struct AutoPlayWishes {
  std::optional<shell::CharacterType> driver;
  std::optional<std::string> skin;
  std::optional<shell::CarType> vehicle;
};
AutoPlayWishes& Wishes();
// The wishes from the command line (--driver, --skin, --vehicle); an unknown name is one error
// line and left to chance.
void ReadWishesFromOptions();
// Adds --driver, --skin and --vehicle to the command line (before it is read).
void RegisterAutoPlayOptions();

class SelectionAutoPlayer : public platform::Component {
 public:
  float thinkTime = 0.8f;  // seconds between the player's taps
  void Start() override;

 private:
  platform::Routine PlayDrivers();
  platform::Routine PlayVehicles();
};

}  // namespace selection
