// busyroad: the game's entry point.
#include "platform/app/application.h"
#include "playgrounds/playgrounds.h"
#include "road/road_playground.h"
#include "shell/shell_scenes.h"

int main(int argc, char** argv) {
  shell::RegisterScenes();
  playgrounds::RegisterScenes();
  road::RegisterScenes();
  return platform::RunApplication(argc, argv);
}
