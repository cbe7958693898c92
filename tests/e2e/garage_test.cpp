// The garage headless: a scripted finger takes a wheel off the shelf and fits it onto the
// vehicle, and a second one dropped beside the vehicle falls away.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

TEST(GarageFlow, ADraggedWheelIsFittedAndADroppedOneFalls) {
  fs::path dir = e2e::TempDir("garage");
  // No seed is named here, so RunBusyroad adds seed 1 and the scripted finger meets the same run
  // each time.
  e2e::RunResult run = e2e::RunBusyroad("--headless --scene Garage --seconds 6 --input " + std::string(E2E_DATA_DIR) +
                                        "/garage_fit_wheel.txt --report " + (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  nlohmann::json ready, fitted, fell;
  // A later event of the same name overwrites an earlier one, so the last of each is kept. A name
  // that never comes leaves its variable null, which is why is_object is asserted before the
  // fields are read: get on a missing number would throw.
  for (auto& e : r["events"]) {
    if (e["name"] == "garage_ready") ready = e;
    if (e["name"] == "wheel_fitted") fitted = e;
    if (e["name"] == "wheel_fell") fell = e;
  }
  ASSERT_TRUE(ready.is_object()) << r["events"].dump();
  EXPECT_EQ(ready["section"], 2);
  EXPECT_EQ(ready["wheels"], "own,own");
  ASSERT_TRUE(fitted.is_object()) << r["events"].dump();
  EXPECT_EQ(fitted["wheel"], 1) << "the front wheel, under the finger's release";
  EXPECT_NE(fitted["design"], "own");
  // Passes from 3.05 to 3.15, so a change to the input script that moves the fit out of that span
  // fails here.
  EXPECT_NEAR(fitted["t"].get<double>(), 3.1, 0.05);
  ASSERT_TRUE(fell.is_object()) << r["events"].dump();
  EXPECT_GT(fell["t"].get<double>(), fitted["t"].get<double>());
  // A failed ASSERT returns before this line and leaves the report on disk.
  fs::remove_all(dir);
}

TEST(GarageFlow, TheAutomaticPlayerWorksInEveryBayAndTakesTheVehicleToItsRoad) {
  fs::path dir = e2e::TempDir("garage_auto");
  e2e::RunResult run = e2e::RunBusyroad(
      "--headless --no-render --scene CharacterSelection --autoplay --vehicle Taxi "
      "--seconds 55 --report " +
      (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  nlohmann::json play, worn;
  int fitted = 0, kits = 0, strokes = 0, stickers = 0;
  std::set<int> bays;
  bool toRoad = false;
  for (auto& e : r["events"]) {
    if (e["name"] == "wheel_fitted") ++fitted;
    if (e["name"] == "kit_fitted") ++kits;
    if (e["name"] == "paint_stroke") ++strokes;
    if (e["name"] == "sticker_stamped") ++stickers;
    if (e["name"] == "garage_section") bays.insert(e["section"].get<int>());
    if (e["name"] == "garage_work_on") worn = e;
    if (e["name"] == "garage_play") play = e;
    // Counts only a switch to Taxi that follows garage_play, since play is still null before it;
    // the 55 seconds must therefore reach past the garage.
    if (play.is_object() && e["name"] == "scene_switch" && e["scene"] == "Taxi") toRoad = true;
  }
  EXPECT_GE(fitted, 1) << r["events"].dump();
  ASSERT_TRUE(play.is_object()) << r["events"].dump();
  EXPECT_EQ(play["vehicle"], "Taxi");
  // One changed wheel is enough to differ from "own,own".
  EXPECT_NE(play["wheels"], "own,own") << "the fitted designs go to the session";
  EXPECT_TRUE(toRoad) << r["events"].dump();
  // Repeated visits to a bay collapse in the set, while a missing bay or an extra number such as 4
  // fails.
  EXPECT_EQ(bays, (std::set<int>{0, 1, 2, 3})) << "rode from the wheels through every other bay";
  EXPECT_GE(kits, 1);
  EXPECT_GE(strokes, 1);
  EXPECT_GE(stickers, 1);
  ASSERT_TRUE(worn.is_object()) << "the road vehicle wears the garage's work";
  EXPECT_TRUE(worn["paint"].get<bool>());
  EXPECT_TRUE(worn["stickers"].get<bool>());
  EXPECT_GE(worn["kits"].get<int>(), 1);
  fs::remove_all(dir);
}

}  // namespace
