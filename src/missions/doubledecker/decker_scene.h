// The double-decker's level ("Doubledecker"): six stops, each with a landmark (the big wheel's
// turns), two passengers waiting at every stop but the last; the bus with its door and eight seats,
// the hint hand and, under --autoplay, a player that taps the passengers who get off (sometimes
// another first).
#pragma once

#include <string>
#include <vector>

namespace missions::doubledecker {

// The passengers' rigs; each has a template "DeckerPassenger_<rig>".
const std::vector<std::string>& PassengerRigs();
// The stop tile templates, one per landmark ("DeckerStop_<landmark>").
std::vector<std::string> StopTileNames();

void RegisterDeckerTemplates();
void RegisterMission();

}  // namespace missions::doubledecker
