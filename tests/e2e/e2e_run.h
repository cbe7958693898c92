// Running the busyroad binary from a test, and reading what it leaves behind.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

// Runs the binary through the shell, gathers its text and exit code, and helps tests keep and
// parse its report; an exit code of -1 means it did not start or did not exit normally.
struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// A run that names no seed gets seed 1, so every test is the same run each time (the game itself
// takes a fresh seed per launch).
inline RunResult RunBusyroad(const std::string& args, bool fixedSeed = true) {
  std::string cmd = std::string(BUSYROAD_BINARY) + " " + args;
  if (fixedSeed && args.find("--seed") == std::string::npos) cmd += " --seed 1";
  cmd += " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A missing or malformed file yields a discarded value instead of an exception.
inline nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

inline std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("busyroad_e2e_" + name + "_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// A mission's level played whole by the automatic player for one seed, without drawing: the
// report's events up to the first scene switch (the mission's level only).
struct LevelPlay {
  RunResult run;
  nlohmann::json report;
  std::vector<nlohmann::json> events;
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& e : events) n += e["name"] == name ? 1 : 0;
    return n;
  }
  // The names of the events among `names`, in order: the level's story.
  std::vector<std::string> Story(std::initializer_list<const char*> names) const {
    std::vector<std::string> story;
    for (auto& e : events) {
      for (const char* n : names) {
        if (e["name"] == n) story.push_back(n);
      }
    }
    return story;
  }
};

inline LevelPlay PlayLevel(const std::string& scene, int seed, const std::filesystem::path& dir) {
  LevelPlay play;
  std::string report = (dir / (scene + "_" + std::to_string(seed) + ".json")).string();
  play.run = RunBusyroad("--headless --no-render --scene " + scene + " --autoplay --seed " + std::to_string(seed) +
                         " --seconds 600 --strict --report " + report);
  play.report = ReadJson(report);
  if (play.report.is_object()) {
    for (auto& e : play.report["events"]) {
      if (e["name"] == "scene_switch") break;
      play.events.push_back(e);
    }
  }
  return play;
}

// What a level of `stops` stops tells when each stop tells `perStop`: stop by stop, then the
// finish and the cup.
inline std::vector<std::string> StopStory(int stops, std::initializer_list<const char*> perStop) {
  std::vector<std::string> story;
  for (int i = 0; i < stops; ++i) {
    for (const char* n : perStop) story.push_back(n);
  }
  story.push_back("finish_reached");
  story.push_back("cup_lifted");
  return story;
}

}  // namespace e2e
