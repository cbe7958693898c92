// The sound manifest (assets/sounds/manifest.json): every enumeration value and its clip files,
// relative to the sounds folder. The game's audio controller and the asset check read it.
//
// {
//   "sounds":     {"MenuBtn": {"id": 0, "files": ["sfx/MenuBtn.ogg"], "loop": false, "unstopable": true}, ...},
//   "voices":     {"HurryUp": {"id": 0, "files": ["voice/HurryUp_1.ogg", ...], "minLoopDelay": 4,
//                  "maxLoopDelay": 7}, ...},
//   "charVoices": {"Hello": {"id": 0, "drivers": {"Brom": ["charvoice/Brom/Hello_1.ogg", ...], ...}}, ...},
//   "music":      {"Menu": {"id": 0, "files": ["music/Menu.ogg"], "loop": true}, ...}
// }
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace soundgen {

// Scans soundsDir for the clips of every value in sound_names.h. Values without a clip are listed
// in *missing (the manifest still names every value, with an empty file list). loopingSounds names
// the effects that are made to loop.
nlohmann::json BuildManifest(const std::string& soundsDir, const std::set<std::string>& loopingSounds,
                             std::vector<std::string>* missing);

// Adds playback settings ({"sounds": {name: {field: value}}, "voices": ...}) to the entries they
// name. False, naming the culprit, for a name or group the manifest does not have or a field that
// is not a playback setting.
bool MergePlayback(nlohmann::json& manifest, const nlohmann::json& playback, std::string* error);

// Every file named in a manifest, relative to the sounds folder.
std::vector<std::string> ManifestFiles(const nlohmann::json& manifest);

}  // namespace soundgen
