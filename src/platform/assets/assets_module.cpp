/*
 * Hooks the asset loader into the application: Start adds the pumping subsystem and ties loading
 * to frames in headless runs, and both Shutdown and a finished asset check shut the loader down.
 */
#include "platform/assets/assets_module.h"

#include <iostream>

#include "platform/assets/asset_catalogue.h"
#include "platform/assets/assets.h"
#include "platform/core/world.h"

namespace platform {

bool AssetsModule::Start(World& world, const AppOptions& options) {
  world.GetSubsystem<AssetsSubsystem>();
  Assets::SetFrameLockedLoading(options.headless);
  return true;
}

void AssetsModule::Shutdown(World&) { Assets::Shutdown(); }

int AssetsModule::RunCommand(World& world, const AppOptions& options) {
  // -1 is returned when no check was asked for; a check gives 0 or 1.
  if (!options.checkAssets) return -1;
  world.MakeCurrent();
  std::cout << "checking assets in " << Assets::Root() << "\n";
  AssetCheckSummary summary = CheckAssets(std::cout);
  std::cout.flush();
  Assets::Shutdown();
  return summary.ok() ? 0 : 1;
}

std::unique_ptr<AppModule> MakeAssetsModule() { return std::make_unique<AssetsModule>(); }

}  // namespace platform
