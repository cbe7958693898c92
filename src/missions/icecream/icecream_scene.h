// The ice-cream bus's level ("IceCream"): the road with three ice-cream stops where buyers queue at
// shelters, the bus with its serving hatch, the choice panel of three ice creams, the hint hand
// that taps the right one, and, under --autoplay, a player that chooses (sometimes wrongly first).
#pragma once

#include <string>
#include <vector>

namespace missions::icecream {

// The buyers' rigs; each has a template "IcecreamBuyer_<rig>".
const std::vector<std::string>& BuyerRigs();
// The stop tile templates ("IcecreamStop_<n>").
std::vector<std::string> StopTileNames();

// Registers the stop tiles, the buyers and the bus ("IcecreamBus"). Safe to call more than once.
void RegisterIcecreamTemplates();
// Gives the ice-cream bus's road level its rule, vehicle and dressing (and registers the templates).
void RegisterMission();

}  // namespace missions::icecream
