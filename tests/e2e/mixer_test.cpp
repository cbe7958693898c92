// The concrete mixer's level played whole by the automatic player over several seeds: at each of
// the four stops every mould is filled with three pours (task_done), then the finish and the
// cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(MixerLevel, EveryMouldIsFilledThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("mixer");
  int refusedInAll = 0;
  for (int seed : {4, 19, 88, 300, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("ConcreteMixer", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "concrete_asked", "task_done", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(4, {"stop_started", "concrete_asked", "task_done", "stop_ended"}))
        << "seed " << seed;
    for (auto& e : play.events) {
      if (e["name"] == "task_done") {
        EXPECT_EQ(e["task"], "concrete");
      }
    }
    EXPECT_EQ(play.Count("mould_full"), 12) << "seed " << seed;
    EXPECT_EQ(play.Count("concrete_poured"), 36) << "seed " << seed << ": three pours a mould, no more";
    refusedInAll += play.Count("pour_refused");
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a full mould is tapped and says no";
  std::filesystem::remove_all(dir);
}

}  // namespace
