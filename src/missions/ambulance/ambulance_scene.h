// The ambulance's level: four stops (a dinosaur with caries, a raccoon with spikes, a zebra with a
// rash, a hippo with a tummy ache), each template once in a shuffled order, at least 200 units
// apart, then the finish. Its templates and the level options that make the Ambulance scene play
// the mission.
#pragma once

#include <string>
#include <vector>

namespace missions::ambulance {

std::vector<std::string> StopTileNames();
void RegisterAmbulanceTemplates();
// Makes the Ambulance road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::ambulance
