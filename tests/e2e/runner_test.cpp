// Drives the busyroad binary as a player or a tool would, and reads what it leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::ReadJson;
using e2e::RunBusyroad;
using e2e::RunResult;
using e2e::TempDir;

// Runs the binary from the command line and checks its exit codes, its printed text and its
// reports. Bad arguments must give code 2 with a reason, while the help and the scene list give 0.
// The two simulation tests each run the same scene twice and compare the results, so they fail
// when a run is not repeatable.
TEST(Runner, UnknownSceneAndOptionExitWithTwoAndSayWhy) {
  RunResult scene = RunBusyroad("--headless --scene NoSuchScene");
  EXPECT_EQ(scene.exitCode, 2);
  EXPECT_NE(scene.output.find("unknown scene 'NoSuchScene'"), std::string::npos) << scene.output;
  RunResult flag = RunBusyroad("--headless --frobnicate");
  EXPECT_EQ(flag.exitCode, 2);
  EXPECT_NE(flag.output.find("unknown option '--frobnicate'"), std::string::npos) << flag.output;
}

TEST(Runner, HelpAndSceneList) {
  RunResult help = RunBusyroad("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  RunResult list = RunBusyroad("--list-scenes");
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_NE(list.output.find("PhysicsPlayground"), std::string::npos) << list.output;
}

// The physics playground: the cart crosses the zone, and a seed replays the same run.
TEST(Runner, PhysicsPlaygroundReportsZoneEventsAndReplaysTheSameRun) {
  fs::path dir = TempDir("physics");
  // Both runs share this line and differ only in the report file, so neither overwrites the
  // other's result.
  std::string base = "--headless --scene PhysicsPlayground --seconds 60 --seed 1 --strict --report ";
  RunResult first = RunBusyroad(base + (dir / "a.json").string());
  RunResult second = RunBusyroad(base + (dir / "b.json").string());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(second.exitCode, 0) << second.output;
  nlohmann::json a = ReadJson(dir / "a.json"), b = ReadJson(dir / "b.json");
  ASSERT_FALSE(a.is_discarded());
  EXPECT_NEAR(a["game_seconds"].get<double>(), 60.0, 0.05);
  // More than 3000 frames in 60 game seconds means an average above 50 per second.
  EXPECT_GT(a["frames"].get<int>(), 3000);
  EXPECT_GT(a["peak_rss_kb"].get<long>(), 0);
  EXPECT_GT(a["frame_us"]["fixed"]["mean"].get<double>(), 0.0);
  ASSERT_GE(a["scenes"].size(), 1u);
  EXPECT_EQ(a["scenes"][0]["name"], "PhysicsPlayground");

  int enters = 0, exits = 0;
  for (auto& e : a["events"]) {
    // The comparison adds 1 for a match and 0 otherwise.
    enters += e["name"] == "zone_enter";
    exits += e["name"] == "zone_exit";
  }
  EXPECT_GE(enters, 1);
  EXPECT_GE(exits, 1);
  // Whole event lists are compared, with order and every field. Measured figures such as frame_us
  // are left out, since they vary between runs.
  EXPECT_EQ(a["events"], b["events"]);
  EXPECT_TRUE(a["errors"].empty());
  fs::remove_all(dir);
}

}  // namespace

namespace {

// The benchmark scene that other engines run too: its figures are part of the work.
TEST(Runner, PeerRoadEndsAtTheRoadsEndWithEverySensorCountedOnce) {
  RunResult a = RunBusyroad("--headless --scene PeerRoad");
  RunResult b = RunBusyroad("--headless --scene PeerRoad");
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  auto lineOf = [](const std::string& out) {
    size_t start = out.find("{\"speedup\"");
    return start == std::string::npos ? std::string() : out.substr(start, out.find('\n', start) - start);
  };
  nlohmann::json ja = nlohmann::json::parse(lineOf(a.output), nullptr, false);
  nlohmann::json jb = nlohmann::json::parse(lineOf(b.output), nullptr, false);
  ASSERT_FALSE(ja.is_discarded()) << a.output;
  ASSERT_FALSE(jb.is_discarded()) << b.output;
  EXPECT_EQ(ja["sensor_entries"], nlohmann::json::array({1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(ja["tile_toggles"], 75);
  EXPECT_EQ(ja["tile_switches"], 30);
  // The same work as the other engines' scenes: their car's x every 10 s (the same in every run of
  // theirs), and its end at 206.0 s.
  const double theirs[] = {140.18,  285.57,  432.11,  576.49,  722.57,  866.45,  1012.78, 1158.82, 1304.56, 1448.15,
                           1593.38, 1740.92, 1885.85, 2030.49, 2174.83, 2321.97, 2467.40, 2613.37, 2756.91, 2901.92};
  ASSERT_GE(ja["checkpoints_t_x_y"].size(), std::size(theirs)) << a.output;
  for (size_t i = 0; i < std::size(theirs); ++i) {
    EXPECT_NEAR(ja["checkpoints_t_x_y"][i][1].get<double>(), theirs[i], 1.0) << "at " << 10 * (i + 1) << " s";
  }
  EXPECT_NEAR(ja["end_t"].get<double>(), 206.0, 0.1);
  EXPECT_EQ(ja["checkpoints_t_x_y"], jb["checkpoints_t_x_y"]);  // the same trajectory
  EXPECT_EQ(ja["end_t"], jb["end_t"]);
}

}  // namespace
