// Every asset the game names, registered by the code that uses it, and the asset check that loads
// them all (busyroad --check-assets).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/assets/asset_ref.h"

namespace platform {

namespace AssetCatalogue {
struct Item {
  std::string name;  // who uses it, for the check's report
  AssetRef ref;
};
void Register(std::string name, AssetRef ref);
const std::vector<Item>& All();
// A check of a data file's contents beyond its syntax (ranges, types), run by the asset check
// once the file has loaded: it returns what is wrong, one line each (empty: nothing).
using DataCheck = std::function<std::vector<std::string>()>;
void RegisterDataCheck(std::string path, DataCheck check);
void Clear();
}  // namespace AssetCatalogue

struct AssetCheckSummary {
  int checked = 0;
  int missing = 0;
  int broken = 0;
  bool ok() const { return missing == 0 && broken == 0; }
};

// Loads every catalogue entry, every template's declared assets and every file under the asset
// folder that has a kind (.svg, .png, .wav, .ogg, .json and registered endings), then runs the
// data checks of the files that loaded. Writes one line per missing or broken asset (a data file
// with problems is broken, one line per problem) and a summary line to out.
AssetCheckSummary CheckAssets(std::ostream& out);

}  // namespace platform
