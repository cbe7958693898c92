// The excavator's level played whole by the automatic player over several seeds: at each of the
// four stops the dump truck's bed is filled bucket by bucket (task_done) and the truck drives off,
// then the finish and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(ExcavatorLevel, EveryTruckIsLoadedThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("excavator");
  int refusedInAll = 0;
  for (int seed : {5, 21, 77, 256, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("Excavator", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "load_asked", "task_done", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(4, {"stop_started", "load_asked", "task_done", "stop_ended"}))
        << "seed " << seed;
    int loads = 0;
    for (auto& e : play.events) {
      if (e["name"] == "load_asked") loads += e["loads"].get<int>();
      if (e["name"] == "task_done") {
        EXPECT_EQ(e["task"], "load");
      }
    }
    EXPECT_EQ(play.Count("earth_loaded"), loads) << "seed " << seed << ": every bucketful asked for, and no more";
    EXPECT_EQ(play.Count("earth_dug"), loads + play.Count("earth_spilled")) << "seed " << seed;
    EXPECT_EQ(play.Count("truck_left"), 4) << "seed " << seed;
    refusedInAll += play.Count("earth_spilled");
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a bucketful is let go beside the truck and spills";
  std::filesystem::remove_all(dir);
}

}  // namespace
