// The tractor's level played whole by the automatic player over several seeds: at each of the four
// fields every crate on the trailer gets the vegetables it waits for (task_done), then the finish
// and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(TractorLevel, EveryFieldIsHarvestedIntoItsCratesThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("tractor");
  int refusedInAll = 0;
  for (int seed : {4, 19, 88, 300, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("Tractor", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "harvest_asked", "task_done", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(4, {"stop_started", "harvest_asked", "task_done", "stop_ended"}))
        << "seed " << seed;
    int asked = 0;
    for (auto& e : play.events) {
      if (e["name"] == "harvest_asked")
        asked += e["carrot"].get<int>() + e["cabbage"].get<int>() + e["corn"].get<int>();
      if (e["name"] == "task_done") {
        EXPECT_EQ(e["task"], "harvest");
      }
    }
    EXPECT_EQ(play.Count("veg_loaded"), asked) << "seed " << seed << ": every vegetable asked for, and no more";
    refusedInAll += play.Count("veg_refused");
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a vegetable goes to the wrong crate first and is refused";
  std::filesystem::remove_all(dir);
}

}  // namespace
