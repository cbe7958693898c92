/*
 * Runs the program from command line to exit code. The options are parsed and checked first, then
 * the engine's modules are installed and started, and either one module runs a command or a scene
 * runs in the main loop. Each pass of the loop pumps events, settles pausing, advances the world
 * and lets the modules follow up. At the end the started modules shut down in reverse, the report
 * is written while the world still exists, and listeners and modules go last.
 */
#include "platform/app/application.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/app_lifecycle.h"
#include "platform/app/app_module.h"
#include "platform/app/app_settings.h"
#include "platform/app/command_line.h"
#include "platform/app/report_writer.h"
#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/window_events.h"
#include "platform/services/services.h"

namespace platform {

namespace {
// Built on first use, so modules can be installed however early the call comes.
std::vector<std::unique_ptr<AppModule>>& Modules() {
  static std::vector<std::unique_ptr<AppModule>> modules;
  return modules;
}
AppOptions g_options;

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

// The scene a run starts in when none is named.
std::string DefaultScene() {
  // A scene called "Start" wins, then the first one listed. The result is empty when no scene is
  // registered, which RunApplication reports.
  if (Registry::HasScene("Start")) return "Start";
  auto names = Registry::SceneNames();
  return names.empty() ? std::string() : names.front();
}

// Bounds the memory of a run that logs errors without end; --strict needs only one of them.
constexpr size_t kMaxReportedErrors = 1000;

// A run without --seed plays a new game each launch (the report names the seed it took).
uint64_t FreshSeed() {
  std::random_device device;
  uint64_t s = (static_cast<uint64_t>(device()) << 32) ^ device();
  // The standard allows random_device to repeat its numbers, so the clock and the process id are
  // mixed in to keep launches apart.
  s ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  s ^= static_cast<uint64_t>(getpid()) << 17;
  return s == 0 ? 1 : s;
}
}  // namespace

void InstallAppModule(std::unique_ptr<AppModule> module) { Modules().push_back(std::move(module)); }
const std::vector<std::unique_ptr<AppModule>>& AppModules() { return Modules(); }
const AppOptions& CurrentAppOptions() { return g_options; }

// Returns 2 for a command line, scene or command that cannot be used, 1 when a module does not
// start or the report cannot be written, and 3 for errors under --strict. Otherwise the code comes
// from the command or the world.
int RunApplication(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine cl = ParseCommandLine(args);
  // Errors come before help: "--help --bogus" prints the error and returns 2.
  if (!cl.error.empty()) {
    std::fprintf(stderr, "busyroad: %s\n", EscapeControlBytes(cl.error).c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  g_options = cl.options;
  if (!g_options.seedGiven) g_options.seed = FreshSeed();
  // With --monkey, the automatic player waits for the monkey's end, then takes over the scene.
  bool autoplayAfterMonkey = g_options.autoplay && g_options.monkeySeconds > 0.0;
  // Cleared before the modules start, so they see no automatic player until the main loop switches
  // it on.
  if (autoplayAfterMonkey) g_options.autoplay = false;
  const AppOptions& o = g_options;

  if (o.listScenes) {
    for (auto& name : Registry::SceneNames()) std::printf("%s\n", name.c_str());
    return 0;
  }
  bool runsScene = !o.checkAssets && o.skeletonPath.empty() && o.contactSheetDir.empty();
  std::string scene = o.scene.empty() ? DefaultScene() : o.scene;
  if (runsScene && !Registry::HasScene(scene)) {
    if (scene.empty()) {
      std::fprintf(stderr, "busyroad: no scenes are registered\n");
    } else {
      std::fprintf(stderr, "busyroad: unknown scene '%s' (see --list-scenes)\n", EscapeControlBytes(scene).c_str());
    }
    return 2;
  }

  // Has to happen before the modules start SDL, which reads these variables as it opens its
  // drivers. The last argument of 0 keeps a value the environment already has.
  if (o.headless) {
    // No window and no sound card: SDL's offscreen and dummy drivers stand in.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Nor a browser: an address the run reaches is recorded as an event, never opened.
    Services::SetUrlOpener(std::make_unique<RecordingUrlOpener>());
  }

  std::vector<std::string> errors;
  // The listener refers to the local list, so it is removed before this function returns.
  Log::AddListener([&errors](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error && errors.size() < kMaxReportedErrors) errors.emplace_back(line);
  });

  auto wallStart = std::chrono::steady_clock::now();
  // Seeded before modules start and scenes load, so that random numbers drawn there follow the
  // seed as well.
  Random::InitState(o.seed);
  Report::Clear();
  if (o.logEvents) {
    // For tools that watch a run as it goes (the window tests): "event {json}" lines, flushed.
    Report::SetListener([](const ReportEvent& e) {
      std::printf("event %s\n", EventJsonLine(e).c_str());
      std::fflush(stdout);
    });
  }
  InstallEngineModules();

  int exitCode = 0;
  {
    // The inner block ends the world's life before the modules are cleared below.
    World world;
    // Counts successful starts. If the third module fails, this is 2 and only the second and the
    // first are shut down, in that order.
    size_t started = 0;
    for (auto& m : Modules()) {
      if (!m->Start(world, o)) {
        Log::Error("busyroad: the ", m->Name(), " module could not start");
        exitCode = 1;
        break;
      }
      ++started;
    }

    int commandResult = -1;
    if (exitCode == 0 && !runsScene) {
      for (auto& m : Modules()) {
        commandResult = m->RunCommand(world, o);
        // The first module that answers with 0 or more has handled the command; later ones are not
        // asked.
        if (commandResult >= 0) break;
      }
      if (commandResult < 0) {
        std::fprintf(stderr, "busyroad: %s is not available in this build\n",
                     o.checkAssets            ? "--check-assets"
                     : o.skeletonPath.empty() ? "--contact-sheet"
                                              : "--skeleton");
        commandResult = 2;
      }
      exitCode = commandResult;
    }

    if (exitCode == 0 && runsScene) {
      world.LoadScene(scene);
      AppSettings::SetTargetFrameRate(o.targetFrameRate);
      using Clock = std::chrono::steady_clock;
      auto last = Clock::now();
      AppLifecycle::Reset();
      WindowEvents::ListenerId lifecycle =
          WindowEvents::AddListener([](const SDL_Event& e) { AppLifecycle::Handle(e); });
      bool paused = false;
      for (;;) {
        bool keepGoing = true;
        // The call stands left of the &&, so every module still gets its events after one has
        // asked to quit.
        for (auto& m : Modules()) keepGoing = m->PumpEvents(world) && keepGoing;
        if (!keepGoing) break;

        // In the background no frame runs: game time, routines and physics wait where they are.
        if (AppLifecycle::Paused() != paused) {
          // Compared once per pass, after all events: a focus lost and regained within one pump
          // causes no pause. The modules hear only of real changes.
          paused = AppLifecycle::Paused();
          const std::string reasons = AppLifecycle::Describe(AppLifecycle::Reasons());
          Log::Info("busyroad: ", paused ? "paused (" + reasons + ")" : std::string("resumed"));
          Report::Event(paused ? "app_paused" : "app_resumed", {{"reason", reasons}});
          for (auto& m : Modules()) m->Pause(world, paused);
        }
        if (paused) {
          // Events are still pumped about every 20 ms, since that is how the return to the
          // foreground is noticed.
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          last = Clock::now();  // the time away is not a frame's time
          continue;
        }

        float dt;
        auto frameStart = Clock::now();
        // Lockstep takes precedence, then the fixed headless step (1/60 s at 60 frames per
        // second), then measured time. Lockstep also moves the last time along, so turning it off
        // does not produce one huge frame.
        if (AppSettings::LockstepFrame() > 0.0f) {
          dt = AppSettings::LockstepFrame();
          last = frameStart;
        } else if (o.headless) {
          dt = 1.0f / static_cast<float>(AppSettings::TargetFrameRate());
        } else {
          dt = std::chrono::duration<float>(frameStart - last).count();
          last = frameStart;
        }
        world.Frame(dt);
        for (auto& m : Modules()) m->AfterFrame(world);
        if (autoplayAfterMonkey && world.time().time >= o.monkeySeconds) {
          // The scene the monkey left, built again with the automatic player in it.
          autoplayAfterMonkey = false;
          g_options.autoplay = true;
          std::string where = world.ActiveSceneName();
          Report::Event("autoplay_takes_over", {{"scene", where}});
          if (Registry::HasScene(where)) world.LoadScene(where);
        }

        // Tested before the time limit, so a quit in the final frame still decides the exit code.
        if (world.QuitRequested()) {
          exitCode = world.ExitCode();
          break;
        }
        // The small margin counts a time that rounding left a hair short as reached, sparing an
        // extra frame. A negative limit never ends the run.
        if (o.seconds >= 0.0 && world.time().time + 1e-9 >= o.seconds) break;
        if (!o.headless && AppSettings::LockstepFrame() <= 0.0f) {
          // Without vsync, keep to the target frame rate rather than spin.
          auto budget = std::chrono::duration<double>(1.0 / AppSettings::TargetFrameRate());
          auto spent = Clock::now() - frameStart;
          // At 60 frames per second the budget is 16.7 ms, so a frame that took 10 ms sleeps for
          // about 6.7 ms.
          if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
      }
      WindowEvents::RemoveListener(lifecycle);
      // Quitting while in the background leaves the loop with the modules paused; they are resumed
      // before they shut down.
      if (paused) {
        for (auto& m : Modules()) m->Pause(world, false);
      }
    }

    for (size_t i = started; i-- > 0;) Modules()[i]->Shutdown(world);

    // Only a run that would have returned 0 becomes 3. Errors logged during shutdown count too.
    if (o.strict && exitCode == 0 && !errors.empty()) exitCode = 3;
    if (!o.reportFile.empty()) {
      RunSummary summary;
      summary.seed = o.seed;
      summary.gameSeconds = world.time().time;
      summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      summary.frames = world.time().frameCount;
      summary.peakRssKb = PeakRssKb();
      summary.exitCode = exitCode;
      summary.errors = errors;
      // The report carries the exit code from before it was written; a failed write changes only
      // what the process returns.
      if (!WriteReport(o.reportFile, world, summary) && exitCode == 0) exitCode = 1;
    }
  }
  Log::ClearListeners();
  Report::SetListener(nullptr);
  Modules().clear();
  return exitCode;
}

}  // namespace platform
