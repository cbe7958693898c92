// busyroad: the game's entry point.
#include "platform/app/application.h"
#include "playgrounds/playgrounds.h"
#include "shell/shell_scenes.h"

int main(int argc, char** argv) {
  shell::RegisterScenes();
  playgrounds::RegisterScenes();
  return platform::RunApplication(argc, argv);
}
