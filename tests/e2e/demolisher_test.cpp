// The demolisher's level played whole by the automatic player over several seeds: at each of the
// four stops the old house is knocked down stage by stage with the wrecking ball (task_done), then
// the finish and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(DemolisherLevel, EveryOldHouseIsKnockedDownThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("demolisher");
  int weakInAll = 0;
  for (int seed : {5, 21, 77, 256, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("Demolisher", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "house_asked", "task_done", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(4, {"stop_started", "house_asked", "task_done", "stop_ended"}))
        << "seed " << seed;
    int stages = 0;
    for (auto& e : play.events) {
      if (e["name"] == "house_asked") stages += e["stages"].get<int>();
      if (e["name"] == "task_done") {
        EXPECT_EQ(e["task"], "demolish");
      }
    }
    EXPECT_EQ(play.Count("house_broken"), stages) << "seed " << seed << ": every stage, and no more";
    EXPECT_GE(play.Count("ball_let_go"), stages) << "seed " << seed << ": each stage by a swing";
    weakInAll += play.Count("swing_weak");
  }
  EXPECT_GT(weakInAll, 0) << "on some seeds a gentle swing only bonks the wall";
  std::filesystem::remove_all(dir);
}

}  // namespace
