// The asset area's application module: pumps the loader in the game's world, runs the asset
// check (--check-assets) and stops the workers at the end.
#pragma once

#include <memory>

#include "platform/app/app_module.h"

namespace platform {

class AssetsModule : public AppModule {
 public:
  const char* Name() const override { return "assets"; }
  bool Start(World& world, const AppOptions& options) override;
  void Shutdown(World& world) override;
  int RunCommand(World& world, const AppOptions& options) override;
};

std::unique_ptr<AppModule> MakeAssetsModule();

}  // namespace platform
