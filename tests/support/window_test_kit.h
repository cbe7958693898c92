// What the tests that drive the game in a real window under Xvfb share: starting and stopping
// processes, waiting for them, and reading a command's output.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace window_test {

using namespace std::chrono_literals;

inline bool OnPath(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Starts a program with extra environment entries (an entry replaces one of the same name), its
// output and errors into logFile; returns its pid, or -1. When passFd is given, the program gets it
// as its file descriptor 3.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                   const std::string& logFile, int passFd = -1) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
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
  if (passFd >= 0) posix_spawn_file_actions_adddup2(&fa, passFd, 3);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// Waits for a child up to a deadline; its exit status (128 when a signal ended it), or -1 while it
// is still running. It looks at least once, so a limit of 0 asks whether the child has ended.
inline int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    if (std::chrono::steady_clock::now() >= end) return -1;
    std::this_thread::sleep_for(50ms);
  }
}

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (WaitFor(pid, 3000ms) < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// Runs a shell command and returns its standard output without the trailing line break.
inline std::string Capture(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// Stops its process when the test ends, however it ends.
struct ProcessGuard {
  pid_t pid = -1;
  ~ProcessGuard() { Stop(pid); }
};

// Starts Xvfb (1600x900) on a display number of its own choosing and waits until it accepts
// connections; the number, or -1 when it did not come up within thirty seconds. Xvfb picks the
// number itself (-displayfd): it takes the first one whose lock it can create, so tests running at
// once, in this suite or in another checkout's, never share a display. A number picked here and
// then handed to Xvfb could be taken by another test in between, and a second Xvfb refused on a
// taken number leaves the first one's socket in place: both tests' games then ran on one display,
// the mouse went to whichever window lay on top, and the display vanished when its owner ended.
// With fbDir, Xvfb also keeps its screen in fbDir/Xvfb_screen0 (an XWD file), for ScreenPixels.
inline int StartXvfb(const std::string& logFile, ProcessGuard& guard, const std::string& fbDir = {}) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1600x900x24", "-nolisten", "tcp"};
  if (!fbDir.empty()) {
    args.push_back("-fbdir");
    args.push_back(fbDir);
  }
  guard.pid = Spawn(args, {}, logFile, fds[1]);
  close(fds[1]);  // Xvfb holds the only writing end now: the pipe ends when it does
  if (guard.pid <= 0) {
    close(fds[0]);
    return -1;
  }
  std::string text;
  auto end = std::chrono::steady_clock::now() + 30s;
  while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[32];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;  // Xvfb ended without a display
    text.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (text.find('\n') == std::string::npos) return -1;
  return std::atoi(text.c_str());
}

#ifdef BUSYROAD_BINARY
// The game to run: $BUSYROAD_BINARY when set, else the one this build made.
inline std::string GameBinary() {
  const char* bin = std::getenv("BUSYROAD_BINARY");
  return bin && *bin ? bin : BUSYROAD_BINARY;
}
#endif

// A private X display for one test: an Xvfb of its own, stopped when the test ends. `name` is
// ":N", for DISPLAY=.
struct VirtualDisplay {
  int number = -1;
  std::string name;
  ProcessGuard xvfb;
  std::string fbDir;
  // With fbDir set before Start, the screen's pixels can be read with ScreenPixels.
  bool Start(const std::string& logFile) {
    number = StartXvfb(logFile, xvfb, fbDir);
    name = ":" + std::to_string(number);
    return number >= 0;
  }
  // Starts the game (args[0] is the binary) on this display, without sound, its output into
  // logFile; its pid, or -1. The system's GL and D-Bus libraries keep a few blocks to the end of
  // the process, so in a sanitizer build their leak report must not fail the game. Without a GPU
  // the GL rasteriser would start a thread per core and starve the X server the test talks to:
  // two are plenty for one window.
  pid_t StartGame(const std::vector<std::string>& args, const std::string& logFile) const {
    return Spawn(args,
                 {"DISPLAY=" + name, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
                  "LP_NUM_THREADS=2"},
                 logFile);
  }
  // The start of an xdotool command line for this display.
  std::string Xdotool() const { return "DISPLAY=" + name + " xdotool "; }
  // An xdotool command that moves the mouse to window pixel (x, y); more actions may follow it.
  std::string MouseAt(const std::string& window, int x, int y) const {
    return Xdotool() + "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y);
  }
};

// The screen of an Xvfb started with a frame-buffer directory, as it is now: 8-bit RGB rows from
// the top. Read from its XWD file, so what the test sees is what the game drew.
struct ScreenPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Reads the file in one go and unpacks its pixels with the shifts worked out once: a busy
  // machine (or a sanitizer build) must not make the picture old by the time it is looked at.
  bool Read(const std::string& fbDir) {
    std::ifstream in(fbDir + "/Xvfb_screen0", std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamsize size = in.tellg();
    if (size < 100) return false;
    file_.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file_.data()), size)) return false;
    const std::vector<uint8_t>& f = file_;
    auto be = [&](size_t i) {
      return uint32_t(f[i * 4]) << 24 | uint32_t(f[i * 4 + 1]) << 16 | uint32_t(f[i * 4 + 2]) << 8 | f[i * 4 + 3];
    };
    uint32_t headerSize = be(0), byteOrder = be(7), bpp = be(11), bytesPerLine = be(12), ncolors = be(19);
    width = static_cast<int>(be(4));
    height = static_cast<int>(be(5));
    size_t at = headerSize + size_t(ncolors) * 12;
    if (bpp != 32 || at + size_t(bytesPerLine) * height > f.size() || width <= 0 || height <= 0) return false;
    int shifts[3];
    for (int c = 0; c < 3; ++c) {
      uint32_t m = be(14 + static_cast<size_t>(c));
      shifts[c] = 0;
      while (m && !(m & 1u)) {
        m >>= 1;
        ++shifts[c];
      }
    }
    rgb.resize(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = &f[at + size_t(y) * bytesPerLine];
      uint8_t* out = &rgb[size_t(y) * width * 3];
      for (int x = 0; x < width; ++x, row += 4, out += 3) {
        uint32_t v = byteOrder == 0
                         ? (uint32_t(row[3]) << 24 | uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0])
                         : (uint32_t(row[0]) << 24 | uint32_t(row[1]) << 16 | uint32_t(row[2]) << 8 | row[3]);
        out[0] = static_cast<uint8_t>(v >> shifts[0]);
        out[1] = static_cast<uint8_t>(v >> shifts[1]);
        out[2] = static_cast<uint8_t>(v >> shifts[2]);
      }
    }
    return true;
  }
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }

 private:
  std::vector<uint8_t> file_;
};

// The window's place on the screen (its upper left corner), from xdotool.
inline bool WindowOrigin(const VirtualDisplay& display, const std::string& window, int& x, int& y) {
  std::string out = Capture(display.Xdotool() + "getwindowgeometry --shell " + window + " 2>/dev/null");
  auto field = [&](const char* key, int& v) {
    auto at = out.find(key);
    if (at == std::string::npos) return false;
    v = std::atoi(out.c_str() + at + std::strlen(key));
    return true;
  };
  return field("X=", x) && field("Y=", y);
}

// The id of the game's window, waiting up to thirty seconds (a busy machine can take long to start
// a game under Xvfb); empty when none came. The game names its X window in its log when it opens
// it; failing that, the first window on the display whose name matches is taken.
inline std::string FindWindow(const std::string& display, const std::string& name, const std::string& gameLog) {
  const std::string marker = "(x11 window ";
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < end) {
    if (FILE* f = std::fopen(gameLog.c_str(), "r")) {
      char line[512];
      std::string id;
      while (id.empty() && std::fgets(line, sizeof line, f)) {
        std::string l = line;
        auto at = l.find(marker);
        if (at == std::string::npos) continue;
        auto end = l.find(')', at);
        if (end != std::string::npos) id = l.substr(at + marker.size(), end - at - marker.size());
      }
      std::fclose(f);
      if (!id.empty()) return id;
    }
    // The game names its window in its log; a search by name is only the fallback, late, because
    // under a window manager the name can first match the manager's frame, which it replaces when
    // the window goes full-screen.
    if (std::chrono::steady_clock::now() > end - 15s) {
      std::string found =
          Capture("DISPLAY=" + display + " xdotool search --name '" + name + "' 2>/dev/null | head -n 1");
      if (!found.empty()) return found;
    }
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

// What a failed window search leaves to read: the game's log and what xdotool says of the display.
inline std::string WindowSearchReport(const std::string& display, const std::string& gameLog) {
  return "game log:\n" + Capture("tail -n 20 '" + gameLog + "' 2>&1") + "\nxdotool search on " + display + ":\n" +
         Capture("DISPLAY=" + display + " xdotool search --name '.' 2>&1 | head -n 10");
}

// The game's report events as it writes them with --log-events ("event {json}" lines in its log).
class EventFeed {
 public:
  explicit EventFeed(std::filesystem::path log) : log_(std::move(log)) {}

  // Waits until an event satisfying `match` arrives (or has arrived since the last wait).
  bool WaitFor(const std::function<bool(const nlohmann::json&)>& match, std::chrono::milliseconds limit,
               nlohmann::json* found = nullptr) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      Read();
      for (; next_ < events_.size(); ++next_) {
        if (match(events_[next_])) {
          if (found) *found = events_[next_];
          ++next_;
          return true;
        }
      }
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(50ms);
    }
  }
  bool WaitFor(const std::string& name, std::chrono::milliseconds limit, nlohmann::json* found = nullptr) {
    return WaitFor([&](const nlohmann::json& e) { return e["name"] == name; }, limit, found);
  }
  int Count(const std::string& name) {
    Read();
    int n = 0;
    for (auto& e : events_) n += e["name"] == name ? 1 : 0;
    return n;
  }
  // Waits until more than `already` events with one of these names have arrived in all (a late
  // answer to an earlier try still counts, and is never taken for the answer to a later one).
  bool WaitForMore(std::initializer_list<const char*> names, int already, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (CountOf(names) > already) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(30ms);
    }
  }
  int CountOf(std::initializer_list<const char*> names) {
    int n = 0;
    for (const char* name : names) n += Count(name);
    return n;
  }
  // How many events of that name have `key` equal to `value`.
  int CountWith(const std::string& name, const std::string& key, const std::string& value) {
    Read();
    int n = 0;
    for (auto& e : events_) n += e["name"] == name && e.value(key, std::string()) == value ? 1 : 0;
    return n;
  }
  // The last event of that name so far (null when there is none).
  nlohmann::json Last(const std::string& name) {
    Read();
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
      if ((*it)["name"] == name) return *it;
    }
    return nullptr;
  }
  std::string Names() {
    std::string s;
    for (auto& e : events_) s += e["name"].get<std::string>() + " ";
    return s;
  }

 private:
  void Read() {
    std::ifstream in(log_, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string line;
    while (std::getline(in, line)) {
      if (in.eof()) break;  // a line still being written: read it next time
      offset_ += line.size() + 1;
      if (line.rfind("event {", 0) != 0) continue;
      auto j = nlohmann::json::parse(line.substr(6), nullptr, false);
      if (!j.is_discarded()) events_.push_back(std::move(j));
    }
  }

  std::filesystem::path log_;
  size_t offset_ = 0;
  std::vector<nlohmann::json> events_;
  size_t next_ = 0;
};

// One road level played in a window at 1280x720 with its events followed: the set-up, the pedal to
// a stop and the clean end that every mission's window test shares.
class LevelInWindow {
 public:
  std::filesystem::path dir, log;
  std::string report;
  VirtualDisplay display;
  ProcessGuard game;
  std::string window;
  std::unique_ptr<EventFeed> feed;

  // Starts Xvfb and the game on scene with seed; the failure says what did not come up.
  ::testing::AssertionResult Start(const std::string& scene, const std::string& seed, const std::string& tag) {
    dir = std::filesystem::temp_directory_path() / ("busyroad_" + tag + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    if (!display.Start((dir / "xvfb.log").string())) return ::testing::AssertionFailure() << "Xvfb did not start";
    log = dir / "game.log";
    report = (dir / "report.json").string();
    game.pid = display.StartGame({GameBinary(), "--scene", scene, "--seed", seed, "--seconds", "400", "--size",
                                  "1280x720", "--log-events", "--report", report},
                                 log.string());
    if (game.pid <= 0) return ::testing::AssertionFailure() << "the game did not start";
    window = FindWindow(display.name, "Busy Road", log.string());
    if (window.empty()) {
      return ::testing::AssertionFailure() << "the game's window did not appear\n"
                                           << WindowSearchReport(display.name, log.string());
    }
    feed = std::make_unique<EventFeed>(log);
    if (!feed->WaitFor("level_ready", std::chrono::seconds(20))) return ::testing::AssertionFailure() << "see " << log;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return ::testing::AssertionSuccess();
  }
  // xdotool's command moving the mouse to window pixel (x, y).
  std::string At(int x, int y) { return display.MouseAt(window, x, y); }
  void Press(int x, int y) { std::system((At(x, y) + " mousedown 1").c_str()); }
  void Release() { std::system((display.Xdotool() + "mouseup 1").c_str()); }
  // Holds the pedal (the right half) until stop `index` has started, then lets go.
  ::testing::AssertionResult DriveToStop(int index, std::chrono::seconds limit = std::chrono::seconds(120)) {
    Press(1150, 650);
    bool there =
        feed->WaitFor([index](auto& e) { return e["name"] == "stop_started" && e.value("index", -1) == index; }, limit);
    Release();
    if (!there) return ::testing::AssertionFailure() << "stop " << index << " never started: " << feed->Names();
    return ::testing::AssertionSuccess();
  }
  // Asks the game to quit, as the system asks an app to: it must end 0 with a report that has no
  // errors. The folder is kept when anything failed.
  ::testing::AssertionResult QuitCleanly() {
    kill(game.pid, SIGTERM);
    int rc = window_test::WaitFor(game.pid, std::chrono::milliseconds(15000));
    game.pid = rc < 0 ? game.pid : -1;
    if (rc != 0) return ::testing::AssertionFailure() << "exit " << rc << "; see " << log;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return ::testing::AssertionFailure() << "no report; see " << log;
    if (!j["errors"].empty()) return ::testing::AssertionFailure() << j["errors"].dump();
    return ::testing::AssertionSuccess();
  }
};

}  // namespace window_test
