// The mail van's level: its templates (the stops with their mailboxes, the van, the parcel tray)
// and the level options that make the Mail scene play the mission.
#pragma once

#include <string>
#include <vector>

namespace missions::mail {

std::vector<std::string> StopTileNames();
void RegisterMailTemplates();
// Makes the Mail road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::mail
