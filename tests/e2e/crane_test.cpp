// The mobile crane's level played whole by the automatic player over many seeds: at each of the
// four stops the load is hooked, lifted on the panel (on some seeds too fast first: dropped, set
// back and hooked again) and placed on its platform, then the finish and the cup. Runs without
// drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace {

TEST(CraneLevel, EveryLoadIsPlacedOnItsPlatformThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("crane");
  int droppedInAll = 0;
  for (int seed = 1; seed <= 24; ++seed) {
    e2e::LevelPlay play = e2e::PlayLevel("Avtocran", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "load_placed", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(4, {"stop_started", "load_placed", "stop_ended"}))
        << "seed " << seed;
    // Within a stop: hooked, then either dropped (and hooked again) or placed; each once per happening.
    std::string last;
    int stop = -1;
    for (auto& e : play.events) {
      std::string n = e["name"];
      if (n == "stop_started") {
        stop = e["index"];
        last = n;
      } else if (n == "load_hooked" || n == "load_dropped" || n == "load_placed") {
        EXPECT_EQ(e["stop"].get<int>(), stop) << "seed " << seed << " " << n;
        if (n == "load_hooked") {
          EXPECT_TRUE(last == "stop_started" || last == "load_dropped") << seed << " after " << last;
        } else {
          EXPECT_EQ(last, "load_hooked") << "seed " << seed << " " << n;
        }
        if (n == "load_placed") {
          int drops = 0;
          for (auto& x : play.events) drops += x["name"] == "load_dropped" && x["stop"] == stop ? 1 : 0;
          EXPECT_EQ(e["attempts"].get<int>(), 1 + drops) << "seed " << seed;
        }
        if (n == "load_dropped") {
          EXPECT_GT(e["speed"].get<int>(), 2700) << "a drop only for a lift too fast";
        }
        last = n;
      }
    }
    droppedInAll += play.Count("load_dropped");
  }
  EXPECT_GT(droppedInAll, 0) << "on some seeds the first lift is too fast and the load is dropped";
  std::filesystem::remove_all(dir);
}

}  // namespace
