// The tow truck's level played whole by the automatic player over many seeds: two pick-ups, each
// followed by a delivery stop; the car is hooked at each pick-up and delivered at the next
// delivery stop, unless the rope broke on the way (on some seeds the first tow is pulled too hard),
// when that delivery stop is passed by. Then the finish and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e_run.h"

namespace {

TEST(TowLevel, EveryHookedCarIsDeliveredOrLostToABrokenRopeThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("tow");
  int brokenInAll = 0;
  for (int seed = 1; seed <= 24; ++seed) {
    e2e::LevelPlay play = e2e::PlayLevel("Evacuator", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Count("car_hooked"), 2) << "seed " << seed;
    EXPECT_EQ(play.Count("car_delivered") + play.Count("rope_broken"), 2) << "seed " << seed;
    EXPECT_GE(play.Count("car_delivered"), 1) << "seed " << seed;
    EXPECT_EQ(play.Count("cup_lifted"), 1) << "seed " << seed;
    // Each tow: hooked at a pick-up, then delivered or broken, never both, each once.
    std::string towing;  // "" free, else the hooking stop's index
    int stopsStarted = 0, strains = 0;
    for (auto& e : play.events) {
      std::string n = e["name"];
      if (n == "stop_started") ++stopsStarted;
      if (n == "car_hooked") {
        EXPECT_TRUE(towing.empty()) << "seed " << seed << ": hooked while towing";
        towing = std::to_string(e["stop"].get<int>());
      } else if (n == "car_delivered") {
        EXPECT_FALSE(towing.empty()) << "seed " << seed << ": delivered with no car";
        EXPECT_EQ(e["stop"].get<int>(), std::stoi(towing) + 1) << "seed " << seed << ": at the next stop";
        towing.clear();
      } else if (n == "rope_broken") {
        EXPECT_FALSE(towing.empty()) << "seed " << seed << ": broken with no car";
        EXPECT_GT(strains, 0) << "seed " << seed << ": it strained before it broke";
        towing.clear();
      } else if (n == "rope_strained") {
        ++strains;
      }
    }
    EXPECT_TRUE(towing.empty()) << "seed " << seed << ": a car still in tow at the end";
    // A delivery stop with no car is passed by: it does not start.
    EXPECT_EQ(stopsStarted, 2 + play.Count("car_delivered")) << "seed " << seed;
    brokenInAll += play.Count("rope_broken");
  }
  EXPECT_GT(brokenInAll, 0) << "on some seeds the first tow is pulled too hard and the rope breaks";
  std::filesystem::remove_all(dir);
}

}  // namespace
