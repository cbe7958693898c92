// busyroad: the game's entry point.
#include "characters/character_playground.h"
#include "platform/app/app_module.h"
#include "platform/app/application.h"
#include "garage/garage_scenes.h"
#include "playgrounds/playgrounds.h"
#include "missions/taxi/taxi_scene.h"
#include "road/level_scenes.h"
#include "road/road_playground.h"
#include "selection/selection_scenes.h"
#include "shell/asset_registry.h"
#include "shell/contact_sheet.h"
#include "shell/shell_scenes.h"
#include "vehicles/vehicle_test_track.h"

// Registration comes first and RunApplication last, because that call keeps control until the
// application ends and its result becomes the process's exit code. A scene, asset or module that
// must be there when the application starts therefore has to be registered above the return.
int main(int argc, char** argv) {
  shell::RegisterScenes();
  playgrounds::RegisterScenes();
  road::RegisterScenes();
  missions::taxi::RegisterScenes();  // before the road scenes, which keep it
  road::RegisterLevelScenes();
  vehicles::RegisterScenes();
  characters::RegisterScenes();
  garage::RegisterScenes();
  selection::RegisterScenes();
  shell::RegisterGameAssets();
  platform::InstallAppModule(shell::MakeContactSheetModule());
  return platform::RunApplication(argc, argv);
}
