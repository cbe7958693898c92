// The serving levels (the ice-cream bus, the food truck, the milk truck) played whole by the
// automatic player: three stops, each with two or three buyers, every buyer shown its wish, served
// once, and the finish with the cup; wrong taps are answered (and logged once each) without ending
// anything. Several seeds, since the queues, the wishes and the wrong taps are drawn from the seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

class ServingLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(ServingLevel, EveryBuyerOfEveryStopIsServedOnceThenTheCup) {
  const std::string scene = GetParam();
  fs::path dir = e2e::TempDir("serving_" + scene);
  int wrongTaps = 0;
  for (int seed : {3, 8, 21}) {
    SCOPED_TRACE(scene + ", seed " + std::to_string(seed));
    const fs::path report = dir / ("r" + std::to_string(seed) + ".json");
    e2e::RunResult run = e2e::RunBusyroad("--headless --no-render --scene " + scene + " --autoplay --seed " +
                                          std::to_string(seed) + " --seconds 240 --strict --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json r = e2e::ReadJson(report);
    ASSERT_TRUE(r.is_object()) << run.output;
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();

    // The level only, up to the first scene switch: each buyer's wish shown, then served, inside
    // its stop; wrong taps only while a wish is open.
    std::vector<std::string> story;
    std::map<std::string, int> open;  // buyer -> wishes shown and not yet served
    int shown = 0, served = 0, stopsOpen = 0, stops = 0;
    for (auto& e : r["events"]) {
      std::string n = e["name"];
      if (n == "scene_switch") break;
      if (n == "stop_started") {
        ++stops;
        ++stopsOpen;
      } else if (n == "stop_ended") {
        --stopsOpen;
        EXPECT_TRUE(open.empty()) << "a stop ended with a buyer not served";
      } else if (n == "wish_shown") {
        EXPECT_EQ(stopsOpen, 1);
        EXPECT_TRUE(open.empty()) << "one buyer at the window at a time";
        ++open[e["who"].get<std::string>() + e["wish"].get<std::string>()];
        ++shown;
      } else if (n == "wish_served") {
        std::string key = e["who"].get<std::string>() + e["wish"].get<std::string>();
        EXPECT_EQ(open[key], 1) << "served what was shown, once";
        open.erase(key);
        ++served;
      } else if (n == "wrong_choice") {
        EXPECT_EQ(open.size(), 1u);
        EXPECT_NE(e["chosen"], e["wanted"]);
        ++wrongTaps;
      }
      if (n == "stop_started" || n == "stop_ended" || n == "finish_reached" || n == "cup_lifted") story.push_back(n);
    }
    EXPECT_EQ(stops, 3);
    EXPECT_GE(shown, 6) << "two or three buyers at each of three stops";
    EXPECT_LE(shown, 9);
    EXPECT_EQ(served, shown);
    const std::vector<std::string> expected = {"stop_started", "stop_ended", "stop_started",   "stop_ended",
                                               "stop_started", "stop_ended", "finish_reached", "cup_lifted"};
    EXPECT_EQ(story, expected);
  }
  EXPECT_GT(wrongTaps, 0) << "the player taps a wrong picture first now and then";
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, ServingLevel, ::testing::Values("IceCream", "FoodTruck", "Milk"));

TEST(IcecreamLevel, DrawingOrNotTheSameStory) {
  fs::path dir = e2e::TempDir("icecream_draw");
  const std::string common = "--headless --scene IceCream --autoplay --seed 5 --seconds 45 --report ";
  e2e::RunResult drawn = e2e::RunBusyroad(common + (dir / "drawn.json").string());
  e2e::RunResult bare = e2e::RunBusyroad(common + (dir / "bare.json").string() + " --no-render");
  ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
  ASSERT_EQ(bare.exitCode, 0) << bare.output;
  nlohmann::json a = e2e::ReadJson(dir / "drawn.json"), b = e2e::ReadJson(dir / "bare.json");
  ASSERT_TRUE(a.is_object() && b.is_object());
  EXPECT_EQ(a["events"], b["events"]);
  int served = 0;
  for (auto& e : b["events"]) served += e["name"] == "wish_served" ? 1 : 0;
  EXPECT_GE(served, 2) << "the run reaches the end of the first stop";
  fs::remove_all(dir);
}

}  // namespace
