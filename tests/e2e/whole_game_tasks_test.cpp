// The queue levels reached through the whole game (start, menu, driver, vehicle, garage, road), as
// a child plays them: the game then takes one finger at a time, so the level's own player must lift
// its pedal finger while a stop holds the car, or the stop's taps on clouds and plates reach
// nothing and the stop never ends. Played straight from the level's scene the game takes several
// fingers, which is why the levels' own tests do not show it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

struct Level {
  int stops = 0, ended = 0, cups = 0, shown = 0, served = 0, boarded = 0, alighted = 0;
  bool reached = false;
};

class WholeGameTask : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(WholeGameTask, EveryStopIsServedAndTheCupLifted) {
  const std::string vehicle = std::get<0>(GetParam());
  const int seed = std::get<1>(GetParam());
  fs::path dir = e2e::TempDir("whole_" + vehicle + std::to_string(seed));
  const fs::path report = dir / "r.json";
  e2e::RunResult run =
      e2e::RunBusyroad("--headless --no-render --scene Start --autoplay --vehicle " + vehicle + " --seed " +
                       std::to_string(seed) + " --seconds 300 --strict --report " + report.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(report);
  ASSERT_TRUE(r.is_object()) << run.output;
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  // The first time the vehicle's road is played, from its level_ready to the next scene switch.
  Level l;
  bool in = false;
  for (auto& e : r["events"]) {
    const std::string n = e["name"];
    if (n == "level_ready" && e.value("vehicle", "") == vehicle && !l.reached) in = l.reached = true;
    if (!in) continue;
    if (n == "scene_switch") break;
    l.stops += n == "stop_started";
    l.ended += n == "stop_ended";
    l.cups += n == "cup_lifted";
    l.shown += n == "wish_shown";
    l.served += n == "wish_served";
    l.boarded += n == "boarded";
    l.alighted += n == "alighted";
  }
  ASSERT_TRUE(l.reached) << "the garage took the " << vehicle << " to its road";
  const bool bus = vehicle == "SchoolBus" || vehicle == "Doubledecker";
  const int stops = vehicle == "SchoolBus" ? 4 : vehicle == "Doubledecker" ? 6 : 3;
  EXPECT_EQ(l.stops, stops);
  EXPECT_EQ(l.ended, stops) << "a stop whose taps reach nothing never ends";
  EXPECT_EQ(l.cups, 1);
  if (bus) {
    EXPECT_EQ(l.boarded, vehicle == "SchoolBus" ? 8 : 10);
    EXPECT_EQ(l.alighted, l.boarded);
  } else {
    EXPECT_GE(l.served, 6);
    EXPECT_EQ(l.served, l.shown) << "every buyer who asked was served";
  }
  fs::remove_all(dir);
}

// Eight of the first twelve stuck at a stop while the level's player held the pedal through it.
INSTANTIATE_TEST_SUITE_P(Levels, WholeGameTask,
                         ::testing::Combine(::testing::Values("SchoolBus", "IceCream", "FoodTruck", "Milk",
                                                              "Doubledecker"),
                                            ::testing::Values(1, 2, 3)),
                         [](const ::testing::TestParamInfo<WholeGameTask::ParamType>& info) {
                           // By name and seed: a pointer in the name would differ from run to run.
                           return std::string(std::get<0>(info.param)) + "_seed" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
