// A road level from the load to the cup: the automatic player drives the taxi's free-drive level,
// the car stops at the finish, the cup is lifted, balloons pop, and the game goes back to the
// choice of driver, in that order and once each.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

double FirstTime(const nlohmann::json& events, const std::string& name) {
  for (auto& e : events) {
    if (e["name"] == name) return e["t"].get<double>();
  }
  return -1.0;
}

int Count(const nlohmann::json& events, const std::string& name) {
  int n = 0;
  for (auto& e : events) n += e["name"] == name ? 1 : 0;
  return n;
}

TEST(LevelFlow, TaxiReachesTheCupAndReturnsToTheDriverChoice) {
  fs::path dir = e2e::TempDir("level");
  e2e::RunResult run = e2e::RunBusyroad("--headless --scene Taxi --autoplay --seed 3 --seconds 120 --report " +
                                        (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  ASSERT_TRUE(r.is_object()) << run.output;
  const nlohmann::json& ev = r["events"];
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();

  double ready = FirstTime(ev, "level_ready");
  double finish = FirstTime(ev, "finish_reached");
  double cup = FirstTime(ev, "cup_lifted");
  double popped = FirstTime(ev, "balloon_popped");
  ASSERT_GE(ready, 0.0) << ev.dump();
  for (auto& e : ev) {
    if (e["name"] == "level_ready") {
      EXPECT_EQ(e["vehicle"], "Taxi");
      EXPECT_LT(e["seconds"].get<double>(), 2.0) << "the load screen lifts at once";
    }
  }
  ASSERT_GT(finish, ready) << ev.dump();
  ASSERT_GT(cup, finish) << ev.dump();
  EXPECT_GT(popped, finish) << "the automatic player pops balloons during the ceremony";
  EXPECT_EQ(Count(ev, "finish_reached"), 1);
  EXPECT_EQ(Count(ev, "cup_lifted"), 1);

  // One switch, to the choice of driver, after the ceremony.
  int switches = 0;
  for (auto& e : ev) {
    if (e["name"] != "scene_switch") continue;
    ++switches;
    EXPECT_EQ(e["scene"], "CharacterSelection");
    EXPECT_GT(e["t"].get<double>(), cup);
  }
  EXPECT_EQ(switches, 1) << ev.dump();
  bool reached = false;
  for (auto& s : r["scenes"]) reached |= s["name"] == "CharacterSelection";
  EXPECT_TRUE(reached) << r["scenes"].dump();
  fs::remove_all(dir);
}

}  // namespace
