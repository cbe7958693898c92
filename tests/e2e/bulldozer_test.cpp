// The bulldozer's level played whole by the automatic player over several seeds: at each of the
// four stops every sand heap is pushed into the hole (task_done), then the finish and the cup. Runs
// without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(BulldozerLevel, EveryHoleIsFilledThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("bulldozer");
  int refusedInAll = 0;
  for (int seed : {5, 21, 77, 256, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("Bulldozer", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "sand_asked", "task_done", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(4, {"stop_started", "sand_asked", "task_done", "stop_ended"}))
        << "seed " << seed;
    int heaps = 0;
    for (auto& e : play.events) {
      if (e["name"] == "sand_asked") heaps += e["heaps"].get<int>();
      if (e["name"] == "task_done") {
        EXPECT_EQ(e["task"], "sand");
      }
    }
    EXPECT_EQ(play.Count("sand_dropped"), heaps) << "seed " << seed << ": every heap into a hole";
    EXPECT_GE(play.Count("blade_lowered"), 4) << "seed " << seed;
    refusedInAll += play.Count("heap_refused");
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a heap is pressed with the finger and refused";
  std::filesystem::remove_all(dir);
}

}  // namespace
