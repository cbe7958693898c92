// busyroad: the game's entry point.
#include "platform/app/application.h"
#include "playgrounds/playgrounds.h"

int main(int argc, char** argv) {
  playgrounds::RegisterScenes();
  return platform::RunApplication(argc, argv);
}
