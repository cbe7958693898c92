/*
 * Builds the list of files the game needs by combining the game's enumerations, fixed name lists
 * and the JSON data in the asset folder. RegisterGameAssets runs one function per area, and each
 * passes its entries to a shared Registrar, which drops repeats, counts the rest and forwards them
 * to the asset catalogue. Where the data is missing or names no file, a usual file name is
 * registered instead, so a gap in the data turns into an entry that can be checked.
 */
#include "shell/asset_registry.h"

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/anim/skeleton_asset.h"
#include "platform/assets/asset_catalogue.h"
#include "platform/assets/assets.h"
#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/render/font.h"
#include "shell/game_enums.h"

namespace shell {

using nlohmann::json;
using platform::AssetRef;
using platform::AssetCatalogue::Register;

namespace {

// -1 means the list has not been made yet, which keeps that apart from a finished run that added
// nothing.
int g_count = -1;

// The file as JSON; an empty object when it cannot be read (the check reports the file itself).
json ReadJson(const std::string& rel) {
  std::string text;
  if (!platform::File::Read(platform::Assets::FullPath(rel), text)) return json::object();
  // The last argument turns parse exceptions off; broken text then comes back as a discarded
  // value, which the next line turns into an empty object.
  json j = json::parse(text, nullptr, false);
  return j.is_discarded() ? json::object() : j;
}

// A string field of an entry, or fallback when the entry is no object or the field no string:
// whatever the data holds, registering never throws.
std::string Str(const json& entry, const char* key, const std::string& fallback) {
  if (!entry.is_object()) return fallback;
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Passes entries on to the catalogue, each pair of path and user once. The same file under two
// users stays as two entries, so a missing clip shared by two sounds is named for both.
class Registrar {
 public:
  void Add(const std::string& who, AssetRef ref) {
    if (ref.path.empty()) return;
    // The path is copied into the set here, before the reference is moved away on the next line.
    if (!seen_.insert({ref.path, who}).second) return;
    Register(who, std::move(ref));
    ++count_;
  }
  int count() const { return count_; }

 private:
  std::set<std::pair<std::string, std::string>> seen_;
  int count_ = 0;
};

// The manifest's files of one entry, or fallback when the entry has none.
std::vector<std::string> Files(const json& entry, const char* key, const std::string& fallback) {
  // The result is never empty: entries that are no strings or are empty are dropped, and if
  // nothing is left the fallback takes their place.
  std::vector<std::string> out;
  if (entry.is_object() && entry.contains(key) && entry[key].is_array()) {
    for (const json& f : entry[key]) {
      if (f.is_string() && !f.get<std::string>().empty()) out.push_back(f.get<std::string>());
    }
  }
  if (out.empty()) out.push_back(fallback);
  return out;
}

// Looks up a member without failing, giving a shared null when j is no object or lacks the key, so
// calls can be nested through absent levels. The result points into j, so j must outlive it; that
// is why callers keep the parsed file in a local of its own.
const json& Child(const json& j, const std::string& key) {
  static const json kNull;
  return j.is_object() && j.contains(key) ? j[key] : kNull;
}

// Walks the sound enumerations and not the manifest, so a value the manifest has forgotten is
// still listed.
void Sounds(Registrar& r) {
  const std::string manifestPath = "sounds/manifest.json";
  r.Add("sound manifest", AssetRef::Json(manifestPath));
  const json m = ReadJson(manifestPath);
  const json& sounds = Child(m, "sounds");
  const json& voices = Child(m, "voices");
  const json& music = Child(m, "music");
  const json& lines = Child(m, "charVoices");

  // For a value Siren with no entry in the manifest this registers sounds/sfx/Siren.ogg for
  // "SoundType Siren"; with a "files" list it registers each file named there.
  auto clips = [&](const json& section, std::string_view name, const char* kind, const std::string& fallback) {
    const std::string who = std::string(kind) + " " + std::string(name);
    for (const std::string& f : Files(Child(section, std::string(name)), "files", fallback)) {
      r.Add(who, AssetRef::Audio("sounds/" + f));
    }
  };
// The enumeration's own value list drives the calls, so a value added there is picked up without a
// change here. The number is not needed, only the name as text.
#define SHELL_REGISTER_SOUND(name, number) clips(sounds, #name, "SoundType", "sfx/" #name ".ogg");
  SHELL_SOUNDTYPE_VALUES(SHELL_REGISTER_SOUND)
#undef SHELL_REGISTER_SOUND
#define SHELL_REGISTER_VOICE(name, number) clips(voices, #name, "VoiceType", "voice/" #name "_1.ogg");
  SHELL_VOICETYPE_VALUES(SHELL_REGISTER_VOICE)
#undef SHELL_REGISTER_VOICE
#define SHELL_REGISTER_MUSIC(name, number) clips(music, #name, "MusicType", "music/" #name ".ogg");
  SHELL_MUSICTYPE_VALUES(SHELL_REGISTER_MUSIC)
#undef SHELL_REGISTER_MUSIC

  // Every driver says every line in a voice of their own.
  const char* const drivers[] = {"Brom", "Pellin", "Oska", "Mother"};
  // The drivers are listed by hand, the same four that CharVoice::Play has track lists for; a new
  // driver has to be added in both places.
  auto driverLines = [&](std::string_view name) {
    const json& drv = Child(Child(lines, std::string(name)), "drivers");
    for (const char* d : drivers) {
      const std::string who = "CharVoiceType " + std::string(name) + ", " + d;
      json entry = json::object();
      // The manifest keeps a driver's files directly under the name, while Files expects them
      // under a key. {"Brom": ["a.ogg"]} is therefore wrapped as {"files": ["a.ogg"]}. The test
      // for the key comes first because a const json must not be indexed with an absent one.
      if (drv.is_object() && drv.contains(d)) entry["files"] = drv[d];
      for (const std::string& f :
           Files(entry, "files", "charvoice/" + std::string(d) + "/" + std::string(name) + "_1.ogg")) {
        r.Add(who, AssetRef::Audio("sounds/" + f));
      }
    }
  };
#define SHELL_REGISTER_LINES(name, number) driverLines(#name);
  SHELL_CHARVOICETYPE_VALUES(SHELL_REGISTER_LINES)
#undef SHELL_REGISTER_LINES
}

void Figures(Registrar& r) {
  auto rig = [&](const std::string& who, const std::string& name) {
    // Folder and file share the name, so Bear gives skeletons/Bear/Bear.skeleton.json.
    r.Add(who, platform::SkeletonAsset::Ref("skeletons/" + name + "/" + name + ".skeleton.json"));
  };
  // Drivers by CharacterType, except the road characters that are none of them.
#define SHELL_REGISTER_DRIVER(name, number) \
  if (std::string_view(#name) != "NonPlayable") rig("driver " #name, #name);
  // The exception is tested at run time inside the macro, because the preprocessor cannot compare
  // names.
  SHELL_CHARACTERTYPE_VALUES(SHELL_REGISTER_DRIVER)
#undef SHELL_REGISTER_DRIVER
  for (const char* p : {"Grandpa", "Auntie", "Bear", "Bunny"}) rig(std::string("passenger ") + p, p);
  rig("the thief Coyote", "Coyote");
  rig("roadside bush", "EyesBush");
}

void Vehicles(Registrar& r) {
  auto vehicle = [&](std::string_view name) {
    const std::string folder = "vehicles/" + std::string(name) + "/";
    const std::string who = "CarType " + std::string(name);
    // The data file is registered before it is read. If it is missing, it is listed itself, and
    // the empty object that comes back still leads to body.svg, shadow.svg and wheel.svg.
    r.Add(who, AssetRef::Json(folder + "vehicle.json"));
    const json v = ReadJson(folder + "vehicle.json");
    // Registers the file an entry names, else the fallback. A null fallback marks an optional
    // picture: without a file name nothing is registered, as for a vehicle with no glass.
    auto picture = [&](const json& s, const char* fallback) {
      std::string file = Str(s, "file", std::string());
      if (file.empty()) file = fallback ? fallback : "";
      if (!file.empty()) r.Add(who, AssetRef::Image(folder + file));
    };
    // Body, wheels and shadow every vehicle has; the rest as its data lists them.
    picture(Child(v, "body"), "body.svg");
    picture(Child(v, "shadow"), "shadow.svg");
    picture(Child(v, "glass"), nullptr);
    const json& wheels = Child(v, "wheels");
    // Several wheels may name the same picture, or none; the Registrar keeps one entry for it.
    // With no wheels listed, a single wheel.svg is still asked for.
    if (wheels.is_array() && !wheels.empty()) {
      for (const json& w : wheels) picture(w, "wheel.svg");
    } else {
      picture(json(), "wheel.svg");
    }
    for (const char* list : {"parts", "tracks"}) {
      const json& items = Child(v, list);
      if (items.is_array()) {
        for (const json& s : items) picture(s, nullptr);
      }
    }
  };
#define SHELL_REGISTER_VEHICLE(name, number) vehicle(#name);
  SHELL_CARTYPE_VALUES(SHELL_REGISTER_VEHICLE)
#undef SHELL_REGISTER_VEHICLE
}

void Road(Registrar& r) {
  r.Add("road", AssetRef::Json("road/road.json"));
  const json road = ReadJson("road/road.json");
  r.Add("road edge", AssetRef::Image("road/" + Str(Child(road, "edge"), "file", "road_edge.svg")));
  r.Add("road fill", AssetRef::Image("road/" + Str(Child(road, "fill"), "file", "ground_fill.svg")));
  for (const char* d : {"start_arch", "finish_arch", "podium", "spawn_light", "bus_shelter", "taxi_sign"}) {
    // An entry may be absent or lack a file name; podium then becomes road/podium.svg.
    const json& entry = Child(Child(road, "decorations"), d);
    std::string file = Str(entry, "file", std::string());
    r.Add(std::string("road ") + d, AssetRef::Image("road/" + (file.empty() ? std::string(d) + ".svg" : file)));
  }
  const std::string bg = "road/background/";
  r.Add("background", AssetRef::Json(bg + "layers.json"));
  const json layers = ReadJson(bg + "layers.json");
  // Collects the layer names the data covers, so that the fixed list below adds only the ones left
  // out.
  std::set<std::string> named;
  if (Child(layers, "layers").is_array()) {
    for (const json& l : layers["layers"]) {
      if (!l.is_object()) continue;
      // A layer without a name goes in as an empty string, which matches none of the needed layers
      // and so hides none.
      named.insert(Str(l, "name", std::string()));
      r.Add("background layer " + Str(l, "name", "?"), AssetRef::Image(bg + Str(l, "file", std::string())));
    }
  }
  // The layers the parallax needs, whatever the data says.
  for (const char* l : {"sky", "clouds", "hills_far", "hills_near", "houses", "trees"}) {
    // If the data has no layer called trees, road/background/trees.svg is registered for it.
    if (!named.count(l)) r.Add(std::string("background layer ") + l, AssetRef::Image(bg + l + ".svg"));
  }
}

// Fonts: the bytes on a worker, the check on the main thread (the font library is not shared).
platform::AssetKind FontKind() {
  // The static runs the registration once, on the first call, and later calls reuse the kind it
  // returned.
  static const platform::AssetKind kind = [] {
    platform::AssetKindInfo info;
    info.name = "font";
    info.extensions = {".ttf", ".otf"};
    // The bytes are moved into the shared buffer, not copied, so the incoming vector must not be
    // used afterwards.
    info.decode = [](std::vector<uint8_t>& b, const std::string&) {
      return platform::DecodedAsset::Of(std::make_shared<std::vector<uint8_t>>(std::move(b)));
    };
    info.finalise = [](platform::DecodedAsset d, const std::string&) {
      // The value is held without its type, so the type is compared before the cast; anything else
      // becomes null and fails below.
      auto bytes =
          d.type == typeid(std::vector<uint8_t>) ? static_cast<const std::vector<uint8_t>*>(d.value.get()) : nullptr;
      // This text stands for the case without bytes, where the font check is skipped and cannot
      // give a reason of its own.
      std::string why = "no bytes";
      if (!bytes || !platform::Font::CheckBytes(*bytes, &why)) return platform::DecodedAsset::Fail(why);
      return d;
    };
    return platform::Assets::RegisterKind(std::move(info));
  }();
  return kind;
}

// These names are fixed lists, unlike the sounds and vehicles: a new button or particle picture is
// not checked until it is added here.
void Interface(Registrar& r) {
  // Asking for FontKind here also registers the font kind if nothing has done so before.
  r.Add("interface font", AssetRef{"fonts/Comfortaa-Bold.ttf", FontKind()});
  for (const char* ui :
       {"btn_play",      "btn_back",     "btn_parents", "btn_continue", "btn_speed_up", "btn_speed_normal",
        "btn_home",      "btn_close",    "btn_ok",      "title",        "load_screen",  "load_wheel",
        "coin_1",        "coin_5",       "coin_10",     "badge",        "badge_green",  "badge_pill",
        "tutorial_hand", "speech_cloud", "check_mark",  "cup"}) {
    r.Add(std::string("interface ") + ui, AssetRef::Image(std::string("ui/") + ui + ".svg"));
  }
  r.Add("interface points", AssetRef::Json("ui/ui.json"));
  for (const char* p :
       {"balloon_red", "balloon_yellow", "balloon_green", "balloon_blue", "balloon_pink", "balloon_purple",
        "firework_red", "firework_yellow", "firework_blue", "dust", "leaf", "sparkle"}) {
    r.Add(std::string("particle ") + p, AssetRef::Image(std::string("particles/") + p + ".svg"));
  }
  r.Add("art index", AssetRef::Json("art.json"));
}

}  // namespace

void RegisterGameAssets() {
  if (g_count >= 0) return;
  Registrar r;
  try {
    Sounds(r);
    Figures(r);
    Vehicles(r);
    Road(r);
    Interface(r);
  } catch (const std::exception& e) {
    // The fields are read without throwing; this is the last guard of a list made before the
    // command line is even read.
    platform::Log::Error("assets: the game's asset list stopped short: ", e.what());
  }
  // Set even when the list stopped short. The entries made so far stay, and another call returns
  // at once instead of registering them again.
  g_count = r.count();
}

// Hides the internal -1, so a caller asking too early gets 0.
int RegisteredGameAssetCount() { return g_count < 0 ? 0 : g_count; }

}  // namespace shell
