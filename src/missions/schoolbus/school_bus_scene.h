// The school bus's level ("SchoolBus"): three bus stops where children wait with seat numbers in
// their clouds, the school, then the cup; the bus with its door and eight seats, the number panel,
// the hint hand and, under --autoplay, a player that taps the child asked for (sometimes another
// first).
#pragma once

#include <string>
#include <vector>

namespace missions::schoolbus {

// The children's rigs; each has a template "SchoolChild_<rig>".
const std::vector<std::string>& ChildRigs();
// The bus-stop tile templates, then the school's ("SchoolBusStop_<n>", "SchoolStop").
std::vector<std::string> StopTileNames();

void RegisterSchoolBusTemplates();
void RegisterMission();

}  // namespace missions::schoolbus
