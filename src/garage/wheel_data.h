// Wheel designs and the sets the garage offers. A design is a picture with two numbers: how much
// bigger than the vehicle's own wheel it is drawn (scaleRatio) and how many world units of
// collision radius one pixel of its picture gives (pixelRatio). A set is the shelf of one
// vehicle: slots, each a series of designs; the first design of the first slot is the vehicle's
// default wheel (its own wheel picture).
//
// The sets live in assets/garage/wheel_sets.json:
//
//   "designs":  { "city": { "file": "wheels/wheel_1.svg", "scaleRatio": 1.0 }, ... }
//   "sets":     { "city": [ ["own", "city", "star"], ["sport", "chrome"] ], ... }
//   "vehicles": { "Taxi": "city", ... },   "fallback": "city"
//
// "own" is the vehicle's own wheel (assets/vehicles/<CarType>/wheel.svg). Designs are drawn to
// the vehicle's wheel size: a picture's width in pixels covers the wheel's diameter.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/game_enums.h"

namespace platform {
class Sprite;
}

namespace garage {

struct WheelData {
  std::string name;  // the design's key in the data (reports and tests)
  std::shared_ptr<platform::Sprite> sprite;
  float scaleRatio = 1.0f;
  float pixelRatio = 0.0025f;

  const std::shared_ptr<platform::Sprite>& Sprite() const { return sprite; }
  float ScaleRatio() const { return scaleRatio; }
  // The radius of the wheel's circle colliders: the picture's width in pixels x pixelRatio.
  float CollRadiuse() const;
};

using WheelDataPtr = std::shared_ptr<const WheelData>;

struct WheelSlotData {
  std::vector<WheelDataPtr> wheels;
  const std::vector<WheelDataPtr>& Wheels() const { return wheels; }
};

struct WheelsSetData {
  std::string name;
  std::vector<WheelSlotData> slots;
  const std::vector<WheelSlotData>& Slots() const { return slots; }
  // The first design of the first slot, or null for an empty set.
  WheelDataPtr DefaultWheel() const;
};

// The parsed file: designs and sets by name, which set each vehicle uses.
struct WheelSetsTable {
  struct Design {
    std::string file;
    float scaleRatio = 1.0f;
  };
  std::map<std::string, Design> designs;
  std::map<std::string, std::vector<std::vector<std::string>>> sets;
  std::map<shell::CarType, std::string> vehicles;
  std::string fallback;
};

namespace WheelSets {
inline constexpr const char* kDataPath = "garage/wheel_sets.json";

// Parses the file's text; false (one error line naming source) when it is broken. Unknown
// vehicles and designs are skipped with an error line each.
bool Parse(const std::string& text, WheelSetsTable& out, const std::string& source);
// The table read through the asset loader, once per run; empty (with one error line) when the
// file is missing or broken.
const WheelSetsTable& Table();
// Replaces the table (tests); ResetTable makes the next use read the file again.
void SetTable(WheelSetsTable table);
void ResetTable();

// Builds a vehicle's set from a table: pictures sized for a wheel of the given radius. An
// unknown vehicle gets the fallback set; a table without it gives an empty set.
std::shared_ptr<const WheelsSetData> Build(const WheelSetsTable& table, shell::CarType type, float wheelRadius);
// The same from the game's table, cached per vehicle and radius for the run.
std::shared_ptr<const WheelsSetData> ForVehicle(shell::CarType type, float wheelRadius);
}  // namespace WheelSets

}  // namespace garage
