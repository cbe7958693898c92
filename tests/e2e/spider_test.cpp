// The spider car's level played whole by the automatic player over several seeds: at each of the
// four stops a web is tied to every post and the broken bridge is mended (task_done), then the
// finish and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(SpiderCarLevel, EveryBrokenBridgeIsMendedThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("spider");
  int refusedInAll = 0;
  for (int seed : {5, 21, 77, 256, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("SpiderCar", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "web_asked", "task_done", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(4, {"stop_started", "web_asked", "task_done", "stop_ended"}))
        << "seed " << seed;
    int rings = 0;
    for (auto& e : play.events) {
      if (e["name"] == "web_asked") rings += e["rings"].get<int>();
      if (e["name"] == "task_done") {
        EXPECT_EQ(e["task"], "web");
      }
    }
    EXPECT_EQ(play.Count("web_stuck"), rings) << "seed " << seed << ": every ring tied once";
    EXPECT_EQ(play.Count("bridge_mended"), 4) << "seed " << seed;
    EXPECT_EQ(play.Count("web_shot"), play.Count("web_stuck") + play.Count("web_missed")) << "seed " << seed;
    refusedInAll += play.Count("web_missed");
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a strand is shot at the empty air and falls";
  std::filesystem::remove_all(dir);
}

}  // namespace
