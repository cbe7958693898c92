// The fire engine's level played whole by the automatic player over several seeds: at each of the
// three burning houses the rear hose is connected once, every flame goes out once and the house is
// saved, then the finish and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(FireLevel, EveryHouseIsSavedThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("fire");
  int letGo = 0;
  for (int seed : {3, 14, 59, 265, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("FireEngine", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(
        play.Story({"stop_started", "hose_connected", "house_saved", "stop_ended", "finish_reached", "cup_lifted"}),
        e2e::StopStory(3, {"stop_started", "hose_connected", "house_saved", "stop_ended"}))
        << "seed " << seed;
    // Each house's flames go out one by one, each once, the last with the house saved.
    int out = 0, flames = 0, left = -1;
    for (auto& e : play.events) {
      if (e["name"] == "fire_out") {
        ++out;
        if (left >= 0) {
          EXPECT_EQ(e["left"].get<int>(), left - 1) << "seed " << seed;
        }
        left = e["left"].get<int>();
      }
      if (e["name"] == "house_saved") {
        flames += e["flames"].get<int>();
        EXPECT_EQ(left, 0) << "seed " << seed << ": saved with its last flame";
        left = -1;
      }
    }
    EXPECT_EQ(out, flames) << "seed " << seed;
    EXPECT_EQ(flames, 2 + 3 + 4) << "seed " << seed;
    letGo += play.Count("hose_taken") - 6;
  }
  EXPECT_GT(letGo, 0) << "on some seeds a hose is let go and taken again";
  std::filesystem::remove_all(dir);
}

}  // namespace
