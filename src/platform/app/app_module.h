// Engine areas that need the application's life (a window, an audio device, screenshots, the
// input replay) plug in as modules. The application calls them in the order they were installed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

// What the command line asked for.
struct AppOptions {
  bool headless = false;
  bool strict = false;
  bool listScenes = false;
  bool checkAssets = false;
  std::string scene;  // empty: the game's first scene
  uint64_t seed = 1;  // without --seed the run takes a fresh one (and reports it)
  bool seedGiven = false;
  double seconds = -1.0;        // game seconds to run; negative: until quit
  std::string inputFile;        // pointer events to replay
  double monkeySeconds = 0.0;   // random pointer input like a small child's for so many seconds
  std::string recordInputFile;  // where the window records pointer events
  std::string screenshotDir;
  double screenshotEvery = 0.0;  // seconds between screenshots; 0: only at the given times
  std::vector<double> screenshotTimes;
  std::string reportFile;
  std::string skeletonPath;     // the skeleton viewer
  std::string contactSheetDir;  // where the contact sheets of the game's art go
  bool autoplay = false;
  // The values of the game's own options (RegisterGameOption), by option name.
  std::map<std::string, std::string, std::less<>> gameOptions;
  // The value given for a game option, or "" when it was not given.
  const std::string& Option(std::string_view name) const;
  int width = 1280;
  int height = 720;
  int targetFrameRate = 60;  // frames per second of the real-time loop
  bool vsync = true;         // the window waits for the display's refresh
  // Headless only: frames are simulated but not drawn, except those a screenshot needs.
  bool noRender = false;
  // Each report event is also written to standard output as it happens, one JSON line each.
  bool logEvents = false;
  // Threads of the software painter (the offscreen screen); 0: one per core the process may use.
  int paintThreads = 0;
  // A window rather than the whole screen (given --windowed, or a --size).
  bool windowed = false;
};

class AppModule {
 public:
  virtual ~AppModule() = default;
  virtual const char* Name() const = 0;
  // Before the first scene loads. Returning false stops the run with exit code 1.
  virtual bool Start(World&, const AppOptions&) { return true; }
  // Once per frame before the world's frame; returning false asks the application to quit.
  virtual bool PumpEvents(World&) { return true; }
  virtual void AfterFrame(World&) {}
  // The game went to the background (true: no frames run until it comes back) or came back.
  virtual void Pause(World&, bool paused) {}
  virtual void Shutdown(World&) {}
  // A module that runs a whole command of its own (the asset check, the skeleton viewer) returns
  // an exit code here; -1 means it does not handle this command line.
  virtual int RunCommand(World&, const AppOptions&) { return -1; }
};

void InstallAppModule(std::unique_ptr<AppModule> module);
// The options of the running application (defaults when none runs, as in tests).
const AppOptions& CurrentAppOptions();
const std::vector<std::unique_ptr<AppModule>>& AppModules();
// Installs the modules of every engine area that has one (see modules.cpp).
void InstallEngineModules();

}  // namespace platform
