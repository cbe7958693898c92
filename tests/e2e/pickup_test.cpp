// The pickup's level played whole by the automatic player over several seeds: at each of the four
// pumpkin patches the bed gets every pumpkin the board asks for (task_done), then the finish and
// the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(PickupLevel, EveryPatchLoadsItsPumpkinsThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("pickup");
  int refusedInAll = 0;
  for (int seed : {4, 19, 88, 300, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("Pickup", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "pumpkins_asked", "task_done", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(4, {"stop_started", "pumpkins_asked", "task_done", "stop_ended"}))
        << "seed " << seed;
    int asked = 0;
    for (auto& e : play.events) {
      if (e["name"] == "pumpkins_asked") asked += e["small"].get<int>() + e["middle"].get<int>() + e["big"].get<int>();
      if (e["name"] == "task_done") {
        EXPECT_EQ(e["task"], "pumpkins");
      }
    }
    EXPECT_EQ(play.Count("pumpkin_loaded"), asked) << "seed " << seed << ": every pumpkin asked for, and no more";
    refusedInAll += play.Count("pumpkin_refused");
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a size not wanted is offered and refused";
  std::filesystem::remove_all(dir);
}

}  // namespace
