// The taxi in a real window under Xvfb, driven with the mouse as a child drives it with a finger:
// held on the right of the screen it drives, a click on it makes it jump, a press on it dragged
// upwards lifts it. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Starts a program with extra environment entries; returns its pid (or -1).
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& logFile) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;  // an extra entry of the same name takes its place
    for (auto& x : extraEnv) replaced |= entry.substr(0, entry.find('=') + 1) == x.substr(0, x.find('=') + 1);
    if (!replaced) env.push_back(std::move(entry));
  }
  for (auto& e : extraEnv) env.push_back(e);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// Waits for a child up to a deadline; returns its exit status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(50ms);
  }
  return -1;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (WaitFor(pid, 3000ms) < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// Runs a shell command and returns its standard output.
std::string Capture(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

struct XvfbGuard {
  pid_t pid = -1;
  ~XvfbGuard() { Stop(pid); }
};
struct GameGuard {
  pid_t pid = -1;
  ~GameGuard() { Stop(pid); }
};

TEST(VehicleDriveUnderXvfb, TheMouseDrivesLiftsAndJumpsTheTaxi) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const char* bin = std::getenv("BUSYROAD_BINARY");
  std::string binary = bin && *bin ? bin : BUSYROAD_BINARY;
  ASSERT_TRUE(fs::exists(binary)) << binary;
  fs::path dir = fs::temp_directory_path() / ("busyroad_drive_" + std::to_string(getpid()));
  fs::create_directories(dir);

  int display = 0;
  for (int n = 190; n < 290; ++n) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      display = n;
      break;
    }
  }
  ASSERT_NE(display, 0) << "no free X display";
  const std::string disp = ":" + std::to_string(display);
  XvfbGuard xvfb;
  xvfb.pid = Spawn({"Xvfb", disp, "-screen", "0", "1600x900x24", "-nolisten", "tcp"}, {}, (dir / "xvfb.log").string());
  ASSERT_GT(xvfb.pid, 0);
  for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display)); ++i) std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) << "Xvfb did not start";

  const std::string report = (dir / "report.json").string();
  GameGuard game;
  game.pid = Spawn({binary, "--scene", "VehicleDrive", "--seconds", "18", "--size", "1280x720", "--report", report},
                   {"DISPLAY=" + disp, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
                   (dir / "game.log").string());
  ASSERT_GT(game.pid, 0);
  const std::string x = "DISPLAY=" + disp + " xdotool ";
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    window = Capture(x + "search --name 'Busy Road' 2>/dev/null | head -n 1");
    if (window.empty()) std::this_thread::sleep_for(100ms);
  }
  ASSERT_FALSE(window.empty()) << "the game's window did not appear";
  std::this_thread::sleep_for(2000ms);
  auto at = [&](int px, int py) { return x + "mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py); };

  // Full power: held near the right edge.
  std::system((at(1150, 650) + " mousedown 1").c_str());
  std::this_thread::sleep_for(2500ms);
  std::system((x + "mouseup 1").c_str());
  std::this_thread::sleep_for(4000ms);  // it comes to rest and the camera catches up
  // The taxi stands 5 units left of and 2.2 below the view's centre: about (383, 473) from the
  // window's top left at 51.4 pixels per unit; its body is a little higher.
  std::system((at(383, 440) + " click 1").c_str());
  std::this_thread::sleep_for(2500ms);
  std::system((at(383, 440) + " mousedown 1").c_str());
  for (int step = 1; step <= 10; ++step) {
    std::system(at(383 + 5 * step, 440 - 25 * step).c_str());
    std::this_thread::sleep_for(60ms);
  }
  std::this_thread::sleep_for(1000ms);
  std::system((x + "mouseup 1").c_str());

  int rc = WaitFor(game.pid, 30000ms);
  ASSERT_EQ(rc, 0) << "the game did not finish cleanly; see " << (dir / "game.log").string();
  game.pid = -1;
  std::ifstream in(report);
  ASSERT_TRUE(in) << report;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  int drove = 0, jumped = 0, lifted = 0;
  for (auto& ev : j["events"]) {
    drove += ev["name"] == "taxi_drove";
    jumped += ev["name"] == "taxi_jumped";
    lifted += ev["name"] == "taxi_lifted";
  }
  EXPECT_EQ(drove, 1) << j["events"].dump();
  EXPECT_GE(jumped, 1) << j["events"].dump();
  EXPECT_EQ(lifted, 1) << j["events"].dump();
  fs::remove_all(dir);
}

}  // namespace
