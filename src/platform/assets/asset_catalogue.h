// Every asset the game names, registered by the code that uses it, and the asset check that loads
// them all (busyroad --check-assets).
#pragma once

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
void Clear();
}  // namespace AssetCatalogue

struct AssetCheckSummary {
  int checked = 0;
  int missing = 0;
  int broken = 0;
  bool ok() const { return missing == 0 && broken == 0; }
};

// Loads every catalogue entry, every template's declared assets and every file under the asset
// folder that has a kind (.svg, .png, .wav, .ogg, .json and registered endings). Writes one line per
// missing or broken asset and a summary line to out.
AssetCheckSummary CheckAssets(std::ostream& out);

}  // namespace platform
