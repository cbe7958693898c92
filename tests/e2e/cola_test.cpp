// The cola truck's level played whole by the automatic player over several seeds: at each of the
// four shops an order is asked and completed (every crate it asked for delivered), then the finish
// and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

TEST(ColaLevel, EveryShopsOrderIsDeliveredThenTheCup) {
  fs::path dir = e2e::TempDir("cola");
  int refusedInAll = 0;
  for (int seed : {3, 17, 40, 123, 2027}) {
    std::string report = (dir / ("r" + std::to_string(seed) + ".json")).string();
    e2e::RunResult run = e2e::RunBusyroad("--headless --no-render --scene Cola --autoplay --seed " +
                                          std::to_string(seed) + " --seconds 600 --strict --report " + report);
    ASSERT_EQ(run.exitCode, 0) << "seed " << seed << "\n" << run.output;
    nlohmann::json r = e2e::ReadJson(report);
    ASSERT_TRUE(r.is_object()) << run.output;
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();

    // The cola level only (up to the first scene switch), as a story of the order's events.
    std::vector<std::string> story;
    int asked = 0, delivered = 0;
    for (auto& e : r["events"]) {
      std::string n = e["name"];
      if (n == "scene_switch") break;
      if (n == "order_asked") asked += e["yellow"].get<int>() + e["blue"].get<int>() + e["green"].get<int>();
      if (n == "crate_delivered") ++delivered;
      if (n == "crate_refused") ++refusedInAll;
      if (n == "stop_started" || n == "order_asked" || n == "order_complete" || n == "stop_ended" ||
          n == "finish_reached" || n == "cup_lifted") {
        story.push_back(n);
      }
    }
    std::vector<std::string> expected;
    for (int stop = 0; stop < 4; ++stop) {
      for (const char* n : {"stop_started", "order_asked", "order_complete", "stop_ended"}) expected.push_back(n);
    }
    expected.push_back("finish_reached");
    expected.push_back("cup_lifted");
    EXPECT_EQ(story, expected) << "seed " << seed;
    EXPECT_EQ(delivered, asked) << "seed " << seed << ": every crate asked for, and no more";
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a crate the shop does not want is offered and refused";
  fs::remove_all(dir);
}

}  // namespace
