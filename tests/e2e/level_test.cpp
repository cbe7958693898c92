// A road level from the load to the cup: the automatic player drives the motorbike's free-drive
// level (a vehicle whose level stays free-drive, so the test follows the level, not a mission),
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

TEST(LevelFlow, FreeDriveReachesTheCupAndReturnsToTheDriverChoice) {
  fs::path dir = e2e::TempDir("level");
  e2e::RunResult run = e2e::RunBusyroad("--headless --scene Bike --autoplay --seed 3 --seconds 60 --report " +
                                        (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  ASSERT_TRUE(r.is_object()) << run.output;
  // The level is everything up to the first switch away from it; the automatic player
  // goes on through the choices and into the next level after that.
  nlohmann::json ev = nlohmann::json::array();
  for (auto& e : r["events"]) {
    ev.push_back(e);
    if (e["name"] == "scene_switch") break;
  }
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();

  double ready = FirstTime(ev, "level_ready");
  double finish = FirstTime(ev, "finish_reached");
  double cup = FirstTime(ev, "cup_lifted");
  double popped = FirstTime(ev, "balloon_popped");
  ASSERT_GE(ready, 0.0) << ev.dump();
  for (auto& e : ev) {
    if (e["name"] == "level_ready") {
      EXPECT_EQ(e["vehicle"], "Bike");
      EXPECT_LT(e["seconds"].get<double>(), 2.0) << "the load screen lifts at once";
    }
  }
  ASSERT_GT(finish, ready) << ev.dump();
  ASSERT_GT(cup, finish) << ev.dump();
  EXPECT_GT(popped, finish) << "the automatic player pops balloons during the ceremony";
  EXPECT_EQ(Count(ev, "finish_reached"), 1);
  EXPECT_EQ(Count(ev, "cup_lifted"), 1);

  // The level's one switch goes to the choice of driver, after the ceremony.
  ASSERT_EQ(ev.back()["name"], "scene_switch") << ev.dump();
  EXPECT_EQ(ev.back()["scene"], "CharacterSelection");
  EXPECT_GT(ev.back()["t"].get<double>(), cup + 5.0) << "after the ceremony's delay";
  EXPECT_EQ(Count(r["events"], "scene_switch_refused"), 0);
  ASSERT_GE(r["scenes"].size(), 2u) << r["scenes"].dump();
  EXPECT_EQ(r["scenes"][0]["name"], "Bike");
  EXPECT_EQ(r["scenes"][1]["name"], "CharacterSelection");
  fs::remove_all(dir);
}

}  // namespace
