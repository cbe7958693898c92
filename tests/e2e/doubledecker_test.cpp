// The double-decker's level played whole by the automatic player: six stops; two passengers board
// at every stop but the last, each gets off at the stop whose landmark it shows (within the next
// two), one through the door at a time, before the new ones board; nobody rides past its stop and
// nobody is left on board at the end; then the cup. Wrong taps are answered and logged once each.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

TEST(DoubledeckerLevel, EveryPassengerGetsOffAtItsLandmarkAndTheNewOnesBoardAfterThenTheCup) {
  fs::path dir = e2e::TempDir("decker");
  int wrongTaps = 0;
  for (int seed : {3, 8, 21}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const fs::path report = dir / ("r" + std::to_string(seed) + ".json");
    e2e::RunResult run = e2e::RunBusyroad("--headless --no-render --scene Doubledecker --autoplay --seed " +
                                          std::to_string(seed) + " --seconds 300 --strict --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json r = e2e::ReadJson(report);
    ASSERT_TRUE(r.is_object()) << run.output;
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
    // Who rides to which landmark, and at which stop they boarded.
    std::multimap<std::string, int> aboard;
    std::vector<std::string> landmarkOfStop;  // learnt from who gets off where
    int open = -1, stops = 0, ended = 0, boarded = 0, alighted = 0, boardedHere = 0, cups = 0;
    for (auto& e : r["events"]) {
      const std::string n = e["name"];
      if (n == "scene_switch") break;
      if (n == "stop_started") {
        open = e["index"].get<int>();
        EXPECT_EQ(open, stops) << "the stops come in road order";
        ++stops;
        boardedHere = 0;
      } else if (n == "stop_ended") {
        EXPECT_EQ(boardedHere, open == 5 ? 0 : 2) << "two board at every stop but the last";
        // Nobody who wanted this stop rides on.
        if (open >= 0 && open < static_cast<int>(landmarkOfStop.size())) {
          EXPECT_EQ(aboard.count(landmarkOfStop[static_cast<size_t>(open)]), 0u);
        }
        ++ended;
        open = -1;
      } else if (n == "boarded") {
        EXPECT_GE(open, 0) << "passengers board at a stop";
        aboard.emplace(e["wants"].get<std::string>(), open);
        ++boarded;
        ++boardedHere;
      } else if (n == "alighted") {
        ASSERT_GE(open, 0);
        EXPECT_EQ(boardedHere, 0) << "the new passengers board after those who get off";
        const std::string at = e["stop"];
        while (static_cast<int>(landmarkOfStop.size()) <= open) landmarkOfStop.push_back("");
        landmarkOfStop[static_cast<size_t>(open)] = at;
        auto it = aboard.find(at);
        ASSERT_NE(it, aboard.end()) << "someone got off at " << at << " who did not want it";
        EXPECT_GT(open, it->second) << "nobody gets off where it got on";
        EXPECT_LE(open - it->second, 2) << "a passenger rides at most two stops";
        aboard.erase(it);
        ++alighted;
      } else if (n == "wrong_choice") {
        EXPECT_NE(e["chosen"], e["wanted"]);
        ++wrongTaps;
      } else if (n == "cup_lifted") {
        ++cups;
      }
    }
    EXPECT_EQ(stops, 6);
    EXPECT_EQ(ended, 6);
    EXPECT_EQ(boarded, 10);
    EXPECT_EQ(alighted, 10);
    EXPECT_TRUE(aboard.empty()) << "nobody is left on board at the end";
    EXPECT_EQ(cups, 1);
  }
  EXPECT_GT(wrongTaps, 0) << "the player taps a passenger who rides on first now and then";
  fs::remove_all(dir);
}

}  // namespace
