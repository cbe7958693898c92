// The school bus's level played whole by the automatic player: at three stops the eight children
// get on, each seat number once and each stop ending only once its last child is seated; at the
// school all eight get off; then the cup. Wrong taps are answered and logged once each.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

// Plays the level once per seed, then walks the report's events in order as a small state machine:
// open holds the running stop's index, or -1 between stops, and boardings, alightings and hints
// are judged against it. Totals and the order of milestones are compared once the walk ends.
TEST(SchoolBusLevel, EightChildrenBoardAtThreeStopsAndAlightAtTheSchoolThenTheCup) {
  fs::path dir = e2e::TempDir("schoolbus");
  int wrongTaps = 0;
  for (int seed : {3, 8, 21}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const fs::path report = dir / ("r" + std::to_string(seed) + ".json");
    e2e::RunResult run = e2e::RunBusyroad("--headless --no-render --scene SchoolBus --autoplay --seed " +
                                          std::to_string(seed) + " --seconds 240 --strict --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json r = e2e::ReadJson(report);
    ASSERT_TRUE(r.is_object()) << run.output;
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
    std::set<int> seats;
    std::vector<std::string> story;
    int boarded = 0, alighted = 0, open = -1, boardedHere = 0;
    for (auto& e : r["events"]) {
      std::string n = e["name"];
      // Whatever is logged from the first scene switch on must not add to the counts or the story.
      if (n == "scene_switch") break;
      if (n == "stop_started") {
        open = e["index"].get<int>();
        boardedHere = 0;
      } else if (n == "stop_ended") {
        // Only index 3, the school, is constrained: one boarding there fails, while stops 0 to 2
        // pass with any number.
        EXPECT_TRUE(open != 3 || boardedHere == 0);
        open = -1;
      } else if (n == "boarded") {
        EXPECT_GE(open, 0) << "a child sat down after its stop had ended";
        EXPECT_LT(open, 3) << "children board at the bus stops";
        // insert gives false in second when the number is already in the set, so a repeated seat
        // fails here.
        EXPECT_TRUE(seats.insert(e["seat"].get<int>()).second) << "seat " << e["seat"] << " twice";
        ++boarded;
        ++boardedHere;
      } else if (n == "alighted") {
        EXPECT_EQ(open, 3) << "children get off at the school";
        ++alighted;
      } else if (n == "wrong_choice") {
        EXPECT_NE(e["chosen"], e["wanted"]);
        ++wrongTaps;
      }
      // Stands outside the chain above, so it sees open as already updated by this event.
      if (n == "hint") {
        EXPECT_LT(open, 0) << "the driving hint stays away while a stop's task runs";
      }
      if (n == "stop_started" || n == "stop_ended" || n == "finish_reached" || n == "cup_lifted") story.push_back(n);
    }
    EXPECT_EQ(boarded, 8);
    EXPECT_EQ(seats, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(alighted, 8);
    const std::vector<std::string> expected = {"stop_started",   "stop_ended", "stop_started", "stop_ended",
                                               "stop_started",   "stop_ended", "stop_started", "stop_ended",
                                               "finish_reached", "cup_lifted"};
    EXPECT_EQ(story, expected);
  }
  // Checked on the sum over the seeds, so a single seed may pass without a wrong tap.
  EXPECT_GT(wrongTaps, 0) << "the player taps another child first now and then";
  fs::remove_all(dir);
}

}  // namespace
