// Running the busyroad binary from a test, and reading what it leaves behind.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace e2e {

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

inline nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

inline std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("busyroad_e2e_" + name + "_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace e2e
