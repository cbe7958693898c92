// The race played whole by the automatic player over twenty seeds: the tap that starts the race
// stretch, barriers dodged (on some seeds hit), the finish line, the overtake once, the cup. Runs
// without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(RaceLevel, TheRacingCarOvertakesOnceThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("race");
  int hitsInAll = 0;
  for (int seed = 1; seed <= 20; ++seed) {
    e2e::LevelPlay play = e2e::PlayLevel("LegoCar", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"race_started", "finish_line", "overtaken", "finish_reached", "cup_lifted"}),
              (std::vector<std::string>{"race_started", "finish_line", "overtaken", "finish_reached", "cup_lifted"}))
        << "seed " << seed;
    EXPECT_GE(play.Count("lane_changed"), 2) << "seed " << seed;
    EXPECT_GT(play.Count("rival_dodged"), 0) << "seed " << seed << ": the rival dodges the barriers too";
    hitsInAll += play.Count("obstacle_hit");
  }
  EXPECT_GT(hitsInAll, 0) << "on some seeds the player dodges late and a barrier slows the car";
  std::filesystem::remove_all(dir);
}

}  // namespace
