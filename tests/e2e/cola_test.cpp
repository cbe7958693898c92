// The cola truck's level played whole by the automatic player over several seeds: at each of the
// four shops an order is asked and completed (every crate it asked for delivered), then the finish
// and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace {

TEST(ColaLevel, EveryShopsOrderIsDeliveredThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("cola");
  int refusedInAll = 0;
  for (int seed : {3, 17, 40, 123, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("Cola", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(
        play.Story({"stop_started", "order_asked", "order_complete", "stop_ended", "finish_reached", "cup_lifted"}),
        e2e::StopStory(4, {"stop_started", "order_asked", "order_complete", "stop_ended"}))
        << "seed " << seed;
    int asked = 0;
    for (auto& e : play.events) {
      if (e["name"] == "order_asked") asked += e["yellow"].get<int>() + e["blue"].get<int>() + e["green"].get<int>();
    }
    EXPECT_EQ(play.Count("crate_delivered"), asked) << "seed " << seed << ": every crate asked for, and no more";
    refusedInAll += play.Count("crate_refused");
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a crate the shop does not want is offered and refused";
  std::filesystem::remove_all(dir);
}

}  // namespace
