// The garbage truck's level played whole by the automatic player over many seeds: at each of the
// three stops the can is lifted (on some seeds too fast first: thrown, a fresh can) and emptied
// into the hopper, then the finish and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e_run.h"

namespace {

TEST(GarbageLevel, EveryStopsCanIsEmptiedIntoTheHopperThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("garbage");
  int failedInAll = 0;
  for (int seed = 1; seed <= 24; ++seed) {
    e2e::LevelPlay play = e2e::PlayLevel("GarbageTruck", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "can_emptied", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(3, {"stop_started", "can_emptied", "stop_ended"}))
        << "seed " << seed;
    // Per attempt: lifted, then failed once or emptied; the emptying counts the attempts.
    int stop = -1, failsHere = 0;
    std::string last;
    for (auto& e : play.events) {
      std::string n = e["name"];
      if (n == "stop_started") {
        stop = e["index"];
        failsHere = 0;
        last = n;
      } else if (n == "can_lifted" || n == "can_failed" || n == "can_emptied") {
        EXPECT_EQ(e["stop"].get<int>(), stop) << "seed " << seed << " " << n;
        if (n == "can_lifted") {
          EXPECT_TRUE(last == "stop_started" || last == "can_failed") << "seed " << seed << " after " << last;
        } else {
          EXPECT_EQ(last, "can_lifted") << "seed " << seed << ": " << n << " once per attempt";
        }
        if (n == "can_failed") ++failsHere;
        if (n == "can_emptied") {
          EXPECT_EQ(e["attempts"].get<int>(), failsHere + 1) << "seed " << seed;
        }
        last = n;
      }
    }
    failedInAll += play.Count("can_failed");
  }
  EXPECT_GT(failedInAll, 0) << "on some seeds the first lift is too fast and the can is thrown";
  std::filesystem::remove_all(dir);
}

}  // namespace
