// busyroad: the game's entry point. Each subsystem registers its scenes, templates and options;
// the order does not matter (a name taken twice is an error line).
#include "garage/garage_scenes.h"
#include "level/character_playground.h"
#include "level/level_scenes.h"
#include "level/vehicle_test_track.h"
#include "missions/bulldozer/bulldozer_scene.h"
#include "missions/cola/cola_scene.h"
#include "missions/demolisher/demolisher_scene.h"
#include "missions/excavator/excavator_scene.h"
#include "missions/crane/crane_scene.h"
#include "missions/foodtruck/food_scene.h"
#include "missions/garbage/garbage_scene.h"
#include "missions/icecream/icecream_scene.h"
#include "missions/ambulance/ambulance_scene.h"
#include "missions/fire/fire_scene.h"
#include "missions/mail/mail_scene.h"
#include "missions/police/police_scene.h"
#include "missions/race/race_scene.h"
#include "missions/pickup/pickup_scene.h"
#include "missions/mixer/mixer_scene.h"
#include "missions/tractor/tractor_scene.h"
#include "missions/monster/monster_scene.h"
#include "missions/doubledecker/decker_scene.h"
#include "missions/schoolbus/school_bus_scene.h"
#include "missions/spider/spider_scene.h"
#include "missions/sticker/sticker_scene.h"
#include "missions/taxi/taxi_scene.h"
#include "missions/tow/tow_scene.h"
#include "platform/app/app_module.h"
#include "platform/app/application.h"
#include "playgrounds/playgrounds.h"
#include "road/road_playground.h"
#include "selection/selection_auto_player.h"
#include "selection/selection_scenes.h"
#include "shell/asset_registry.h"
#include "shell/contact_sheet.h"
#include "shell/shell_scenes.h"

// Fills the program's registries, then gives control to the platform until the run is over. None
// of the calls before RunApplication is handed argc or argv, so registration code can't rely on
// command-line options. The ambulance mission, for one, looks at its autoplay option when its
// level is dressed and not when it registers.
int main(int argc, char** argv) {
  shell::RegisterScenes();
  playgrounds::RegisterScenes();
  road::RegisterScenes();
  level::RegisterLevelScenes();
  level::RegisterVehicleTestTrack();
  level::RegisterCharacterPlayground();
  missions::taxi::RegisterMission();
  missions::cola::RegisterMission();
  missions::sticker::RegisterMission();
  missions::monster::RegisterMission();
  missions::mail::RegisterMission();
  missions::bulldozer::RegisterMission();
  missions::excavator::RegisterMission();
  missions::demolisher::RegisterMission();
  missions::spider::RegisterMission();
  missions::crane::RegisterMission();
  missions::tow::RegisterMission();
  missions::garbage::RegisterMission();
  missions::police::RegisterMission();
  missions::race::RegisterMission();
  missions::pickup::RegisterMission();
  missions::tractor::RegisterMission();
  missions::mixer::RegisterMission();
  missions::fire::RegisterMission();
  // The ambulance's own code leaves callbacks behind here: builders for the vehicle and its four
  // stop tiles, and level options filed under CarType::Ambulance. Patients and panels are made
  // later, when a stop tile is built.
  missions::ambulance::RegisterMission();
  missions::icecream::RegisterMission();
  missions::foodtruck::RegisterMission();
  missions::schoolbus::RegisterMission();
  missions::doubledecker::RegisterMission();
  garage::RegisterScenes();
  selection::RegisterScenes();
  selection::RegisterAutoPlayOptions();
  shell::RegisterGameAssets();
  // Installed ahead of RunApplication, so that the module is in place when the run begins.
  platform::InstallAppModule(shell::MakeContactSheetModule());
  // Has to stay last, because anything registered after it returns comes too late for the run. Its
  // result becomes the process's exit code, which is how the vehicle test track can end with code
  // 1.
  return platform::RunApplication(argc, argv);
}
