/*
 * Turns a folder of .ogg clips into a JSON manifest, lays playback settings over it and lists the
 * files it names. BuildManifest walks the name tables, where a value's position becomes its id,
 * and has FindClips collect the matching files. MergePlayback accepts only entries already in the
 * manifest, so it has to run after BuildManifest. ManifestFiles reads nothing but the JSON, so it
 * works with or without merged settings.
 */
#include "soundgen/manifest.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "soundgen/sound_names.h"

namespace soundgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// "<stem>.ogg" and "<stem>_<n>.ogg" in dir, variants in number order.
std::vector<std::string> FindClips(const fs::path& root, const std::string& sub, std::string_view stem) {
  // The number comes first in the pair so that sorting is numeric: Hello_10, Hello_2 and Hello
  // come out as 0, 2, 10, where sorting by name would put _10 before _2.
  std::vector<std::pair<int, std::string>> found;
  const fs::path dir = root / sub;
  std::error_code ec;
  // A missing folder counts as having no clips, so the caller reports the value as missing instead
  // of failing.
  if (!fs::is_directory(dir, ec)) return {};
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".ogg") continue;
    const std::string base = file.substr(0, file.size() - 4);
    if (base == stem) {
      found.emplace_back(0, file);
    } else if (base.size() > stem.size() + 1 && base.compare(0, stem.size(), stem) == 0 && base[stem.size()] == '_') {
      const std::string n = base.substr(stem.size() + 1);
      // Only digits make a variant: for the stem Menu, Menu_2.ogg counts, but Menu_Back.ogg
      // belongs to some other name.
      if (!n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
        found.emplace_back(std::stoi(n), file);
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& [n, file] : found) out.push_back(sub + "/" + file);
  return out;
}

}  // namespace

json BuildManifest(const std::string& soundsDir, const std::set<std::string>& loopingSounds,
                   std::vector<std::string>* missing) {
  const fs::path root(soundsDir);
  json m;
  m["about"] = "Every sound of the game by enumeration value; paths are relative to this folder.";
  json& sounds = m["sounds"];
  for (size_t i = 0; i < kSoundTypes.size(); ++i) {
    const std::string name(kSoundTypes[i]);
    auto files = FindClips(root, "sfx", name);
    if (files.empty()) missing->push_back("sound " + name);
    // The id is the index in kSoundTypes, so reordering that table renumbers the manifest.
    sounds[name] = {{"id", i}, {"files", files}, {"loop", loopingSounds.count(name) > 0}};
  }
  json& voices = m["voices"];
  for (size_t i = 0; i < kVoiceTypes.size(); ++i) {
    const std::string name(kVoiceTypes[i]);
    auto files = FindClips(root, "voice", name);
    if (files.empty()) missing->push_back("voice " + name);
    voices[name] = {{"id", i}, {"files", files}};
  }
  json& charVoices = m["charVoices"];
  for (size_t i = 0; i < kCharVoiceTypes.size(); ++i) {
    const std::string name(kCharVoiceTypes[i]);
    // Made an object up front so that it is not null even when no driver is added.
    json drivers = json::object();
    for (std::string_view driver : kDrivers) {
      auto files = FindClips(root, "charvoice/" + std::string(driver), name);
      // Reported per driver: one name can be complete for one driver and missing for another.
      if (files.empty()) missing->push_back("character voice " + name + " of " + std::string(driver));
      drivers[std::string(driver)] = files;
    }
    charVoices[name] = {{"id", i}, {"drivers", drivers}};
  }
  json& music = m["music"];
  for (size_t i = 0; i < kMusicTypes.size(); ++i) {
    const std::string name(kMusicTypes[i]);
    auto files = FindClips(root, "music", name);
    if (files.empty()) missing->push_back("music " + name);
    music[name] = {{"id", i}, {"files", files}, {"loop", true}};
  }
  return m;
}

bool MergePlayback(json& manifest, const json& playback, std::string* error) {
  // The fields a merge may set. The id, files and loop keys are absent, so settings cannot
  // overwrite what the scan found.
  static const std::map<std::string, std::set<std::string>> kFields = {
      {"sounds", {"volume", "unstopable"}},
      {"voices", {"volume", "minLoopDelay", "maxLoopDelay"}},
      {"charVoices", {"volume"}},
      {"music", {"volume"}}};
  if (!playback.is_object()) {
    *error = "playback settings must be an object";
    return false;
  }
  for (auto g = playback.begin(); g != playback.end(); ++g) {
    auto fields = kFields.find(g.key());
    // The second test must precede manifest[g.key()], which would otherwise insert the absent
    // group.
    if (fields == kFields.end() || !manifest.contains(g.key())) {
      *error = "no group \"" + g.key() + "\"";
      return false;
    }
    json& group = manifest[g.key()];
    for (auto e = g->begin(); e != g->end(); ++e) {
      if (!group.contains(e.key())) {
        *error = g.key() + ": no value \"" + e.key() + "\"";
        return false;
      }
      for (auto f = e->begin(); f != e->end(); ++f) {
        if (!fields->second.count(f.key())) {
          *error = g.key() + "." + e.key() + ": \"" + f.key() + "\" is not a playback setting";
          return false;
        }
        // Written entry by entry, so after a false return the settings accepted before the culprit
        // remain in the manifest.
        group[e.key()][f.key()] = f.value();
      }
    }
  }
  return true;
}

std::vector<std::string> ManifestFiles(const json& manifest) {
  std::vector<std::string> out;
  // Anything that is not an array of strings is passed over without an error.
  auto addAll = [&](const json& files) {
    if (!files.is_array()) return;
    for (const json& f : files)
      if (f.is_string()) out.push_back(f.get<std::string>());
  };
  for (const char* group : {"sounds", "voices", "music"}) {
    auto g = manifest.find(group);
    if (g == manifest.end() || !g->is_object()) continue;
    for (auto e = g->begin(); e != g->end(); ++e) {
      auto files = e->find("files");
      if (files != e->end()) addAll(*files);
    }
  }
  // Character voices keep their files one level deeper, in one array per driver, so they need
  // their own walk.
  auto cv = manifest.find("charVoices");
  if (cv != manifest.end() && cv->is_object()) {
    for (auto e = cv->begin(); e != cv->end(); ++e) {
      auto drivers = e->find("drivers");
      if (drivers == e->end() || !drivers->is_object()) continue;
      for (auto d = drivers->begin(); d != drivers->end(); ++d) addAll(*d);
    }
  }
  return out;
}

}  // namespace soundgen
