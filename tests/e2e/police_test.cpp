// The police chase played whole by the automatic player over twenty seeds: the first tap lays the
// way to the bank, the coyote escapes, the chase (lane changes, garbage, on some seeds a hit), the
// catch once, the handcuffs once, the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(PoliceLevel, TheChaseEndsInTheCatchTheHandcuffsAndTheCup) {
  std::filesystem::path dir = e2e::TempDir("police");
  int hitsInAll = 0;
  for (int seed = 1; seed <= 20; ++seed) {
    e2e::LevelPlay play = e2e::PlayLevel("Police", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"bank_reached", "chase_started", "caught", "finish_reached", "handcuffed", "cup_lifted"}),
              (std::vector<std::string>{"bank_reached", "chase_started", "caught", "finish_reached", "handcuffed",
                                        "cup_lifted"}))
        << "seed " << seed;
    EXPECT_GE(play.Count("lane_changed"), 2) << "seed " << seed << ": the first tap, and dodges";
    EXPECT_GT(play.Count("garbage_thrown"), 0) << "seed " << seed;
    hitsInAll += play.Count("obstacle_hit");
  }
  EXPECT_GT(hitsInAll, 0) << "on some seeds the player dodges late and the garbage slows the police car";
  std::filesystem::remove_all(dir);
}

}  // namespace
