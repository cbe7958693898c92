#include "garage/wheel_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/render/sprite.h"

namespace garage {

using namespace platform;

// Undoes the division in Build: 200 pixels at a pixelRatio of 0.0025 give back a radius of 0.5.
float WheelData::CollRadiuse() const {
  if (!sprite) return 0.0f;
  return static_cast<float>(sprite->rect().width) * pixelRatio;
}

WheelDataPtr WheelsSetData::DefaultWheel() const {
  if (slots.empty() || slots.front().wheels.empty()) return nullptr;
  return slots.front().wheels.front();
}

namespace WheelSets {

namespace {

// An empty optional means not read yet, while an empty table means read without result, so a
// missing file is not tried again on each use.
std::optional<WheelSetsTable>& Cached() {
  static std::optional<WheelSetsTable> table;
  return table;
}

struct BuiltKey {
  shell::CarType type;
  int radiusMilli;
  bool operator<(const BuiltKey& o) const { return type != o.type ? type < o.type : radiusMilli < o.radiusMilli; }
};

std::map<BuiltKey, std::shared_ptr<const WheelsSetData>>& BuiltCache() {
  static std::map<BuiltKey, std::shared_ptr<const WheelsSetData>> cache;
  return cache;
}

}  // namespace

bool Parse(const std::string& text, WheelSetsTable& out, const std::string& source) {
  out = WheelSetsTable{};
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  // The order counts: parse reports bad text as a discarded value instead of throwing, and
  // indexing by key is valid only on an object. A missing key reads as null here and so fails its
  // is_object test.
  if (j.is_discarded() || !j.is_object() || !j["designs"].is_object() || !j["sets"].is_object()) {
    Log::Error("wheel sets: ", source, " is not a table of designs and sets");
    return false;
  }
  for (auto& [key, d] : j["designs"].items()) {
    if (!d.is_object() || !d["file"].is_string()) {
      Log::Error("wheel sets: ", source, ": design '", key, "' has no picture");
      continue;
    }
    WheelSetsTable::Design design;
    design.file = d["file"].get<std::string>();
    design.scaleRatio = std::clamp(d.value("scaleRatio", 1.0f), 0.3f, 3.0f);
    out.designs[key] = design;
  }
  for (auto& [key, s] : j["sets"].items()) {
    std::vector<std::vector<std::string>> slots;
    if (s.is_array()) {
      for (auto& slot : s) {
        std::vector<std::string> series;
        if (slot.is_array()) {
          for (auto& name : slot) {
            if (!name.is_string()) continue;
            std::string n = name.get<std::string>();
            // Needs the designs read beforehand; one skipped above for lack of a picture counts as
            // unknown here. "own" needs no entry because Build finds its file per vehicle.
            if (n != "own" && !out.designs.count(n)) {
              Log::Error("wheel sets: ", source, ": set '", key, "' names unknown design '", n, "'");
              continue;
            }
            series.push_back(n);
          }
        }
        // A series left empty takes no slot, so later slots move up: three series with nothing
        // valid in the second become two slots.
        if (!series.empty()) slots.push_back(std::move(series));
      }
    }
    if (slots.empty()) {
      Log::Error("wheel sets: ", source, ": set '", key, "' has no slots");
      continue;
    }
    out.sets[key] = std::move(slots);
  }
  if (j["vehicles"].is_object()) {
    for (auto& [key, v] : j["vehicles"].items()) {
      auto type = shell::ParseCarType(key);
      if (!type || !v.is_string() || !out.sets.count(v.get<std::string>())) {
        Log::Error("wheel sets: ", source, ": vehicle entry '", key, "' is unknown or names no set");
        continue;
      }
      out.vehicles[*type] = v.get<std::string>();
    }
  }
  out.fallback = j.value("fallback", std::string());
  if (!out.sets.count(out.fallback)) {
    if (!out.fallback.empty()) Log::Error("wheel sets: ", source, ": fallback set '", out.fallback, "' is missing");
    // The map is sorted, so with sets "city" and "army" and no usable fallback the choice is
    // "army".
    out.fallback = out.sets.empty() ? std::string() : out.sets.begin()->first;
  }
  return true;
}

const WheelSetsTable& Table() {
  auto& cached = Cached();
  if (!cached) {
    WheelSetsTable table;
    AssetHandle h = Assets::LoadNow(AssetRef::Text(kDataPath));
    if (const std::string* text = h.Result<std::string>()) {
      Parse(*text, table, kDataPath);
    } else {
      Log::Error("wheel sets: cannot read ", kDataPath, "; vehicles keep their own wheels");
    }
    h.Release();
    cached = std::move(table);
  }
  return *cached;
}

void SetTable(WheelSetsTable table) {
  Cached() = std::move(table);
  BuiltCache().clear();
}

void ResetTable() {
  Cached().reset();
  BuiltCache().clear();
}

// The picture of the vehicle's own first wheel, as its data names it (tracked machines have
// rollers, the tractor a front and a rear wheel).
std::string OwnWheelFile(shell::CarType type) {
  std::string folder = "vehicles/" + std::string(shell::Name(type)) + "/";
  AssetHandle h = Assets::LoadNow(AssetRef::Text(folder + "vehicle.json"));
  const std::string* text = h.Result<std::string>();
  nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  h.Release();
  std::string file = "wheel.svg";
  if (j.is_object() && j.contains("wheels") && j["wheels"].is_array() && !j["wheels"].empty() &&
      j["wheels"][0].is_object()) {
    file = j["wheels"][0].value("file", file);
  }
  return folder + file;
}

std::shared_ptr<const WheelsSetData> Build(const WheelSetsTable& table, shell::CarType type, float wheelRadius) {
  auto set = std::make_shared<WheelsSetData>();
  auto v = table.vehicles.find(type);
  std::string setName = v != table.vehicles.end() ? v->second : table.fallback;
  auto s = table.sets.find(setName);
  if (s == table.sets.end()) return set;
  set->name = setName;
  float radius = std::max(0.05f, wheelRadius);
  std::map<std::string, WheelDataPtr> made;  // one record per design within a set
  for (const auto& series : s->second) {
    WheelSlotData slot;
    for (const std::string& name : series) {
      auto it = made.find(name);
      if (it == made.end()) {
        std::string file;
        float scaleRatio = 1.0f;
        if (name == "own") {
          file = OwnWheelFile(type);
        } else {
          const auto& d = table.designs.at(name);
          file = "garage/" + d.file;
          scaleRatio = d.scaleRatio;
        }
        auto probe = Sprite::Load(Assets::FullPath(file));
        if (!probe || probe->rect().width <= 0) {
          Log::Error("wheel sets: no picture ", file, " for design '", name, "'");
          continue;
        }
        float px = static_cast<float>(probe->rect().width);
        auto data = std::make_shared<WheelData>();
        data->name = name;
        // The picture's width covers the wheel's diameter; its collider is the wheel's radius.
        data->sprite = Sprite::Load(Assets::FullPath(file), px / (2.0f * radius));
        data->scaleRatio = scaleRatio;
        data->pixelRatio = radius / px;
        it = made.emplace(name, data).first;
      }
      slot.wheels.push_back(it->second);
    }
    if (!slot.wheels.empty()) set->slots.push_back(std::move(slot));
  }
  return set;
}

std::shared_ptr<const WheelsSetData> ForVehicle(shell::CarType type, float wheelRadius) {
  BuiltKey key{type, static_cast<int>(wheelRadius * 1000.0f + 0.5f)};
  auto& cache = BuiltCache();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto set = Build(Table(), type, wheelRadius);
  cache[key] = set;
  return set;
}

}  // namespace WheelSets

}  // namespace garage
