// The monster truck's level played by the automatic player (the pedal held) over several seeds:
// every one of the four obstacles is ground down to its last stage, then the finish and the cup.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

TEST(MonsterLevel, EveryObstacleIsGroundDownThenTheCup) {
  fs::path dir = e2e::TempDir("monster");
  for (int seed : {6, 33, 99, 404, 2027}) {
    std::string report = (dir / ("r" + std::to_string(seed) + ".json")).string();
    e2e::RunResult run = e2e::RunBusyroad("--headless --no-render --scene MonstrTruck --autoplay --seed " +
                                          std::to_string(seed) + " --seconds 600 --strict --report " + report);
    ASSERT_EQ(run.exitCode, 0) << "seed " << seed << "\n" << run.output;
    nlohmann::json r = e2e::ReadJson(report);
    ASSERT_TRUE(r.is_object()) << run.output;
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
    std::set<std::string> destroyed;
    int broken = 0, destroyedEvents = 0, cups = 0;
    bool finishAfterLast = false;
    for (auto& e : r["events"]) {
      std::string n = e["name"];
      if (n == "scene_switch") break;
      if (n == "stage_broken") ++broken;
      if (n == "obstacle_destroyed") {
        destroyed.insert(e["obstacle"].get<std::string>());
        ++destroyedEvents;
      }
      if (n == "finish_reached") finishAfterLast = destroyedEvents == 4;
      if (n == "cup_lifted") ++cups;
    }
    EXPECT_EQ(destroyed.size(), 4u) << "seed " << seed << ": four different obstacles";
    EXPECT_EQ(destroyedEvents, 4) << "seed " << seed << ": each once";
    EXPECT_EQ(broken, 12) << "seed " << seed << ": three stages each";
    EXPECT_TRUE(finishAfterLast) << "seed " << seed;
    EXPECT_EQ(cups, 1) << "seed " << seed;
  }
  fs::remove_all(dir);
}

}  // namespace
