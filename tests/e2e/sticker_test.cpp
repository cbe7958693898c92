// The sticker car's level played whole by the automatic player over several seeds: at each of the
// four stops a list of three products is shown and every product of it placed, then the finish
// and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

TEST(StickerLevel, EveryListIsFilledThenTheCup) {
  fs::path dir = e2e::TempDir("sticker");
  int refusedInAll = 0;
  for (int seed : {4, 19, 58, 321, 2027}) {
    std::string report = (dir / ("r" + std::to_string(seed) + ".json")).string();
    e2e::RunResult run = e2e::RunBusyroad("--headless --no-render --scene StickerCar --autoplay --seed " +
                                          std::to_string(seed) + " --seconds 600 --strict --report " + report);
    ASSERT_EQ(run.exitCode, 0) << "seed " << seed << "\n" << run.output;
    nlohmann::json r = e2e::ReadJson(report);
    ASSERT_TRUE(r.is_object()) << run.output;
    EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();

    std::vector<std::string> story, placed, listed;
    for (auto& e : r["events"]) {
      std::string n = e["name"];
      if (n == "scene_switch") break;
      if (n == "list_shown") {
        std::istringstream words(e["products"].get<std::string>());
        int count = 0;
        for (std::string w; words >> w; ++count) listed.push_back(w);
        EXPECT_EQ(count, 3) << "seed " << seed << ": three products on a list";
      }
      if (n == "product_placed") placed.push_back(e["product"]);
      if (n == "product_refused") ++refusedInAll;
      if (n == "stop_started" || n == "list_shown" || n == "list_complete" || n == "stop_ended" ||
          n == "finish_reached" || n == "cup_lifted") {
        story.push_back(n);
      }
    }
    std::vector<std::string> expected;
    for (int stop = 0; stop < 4; ++stop) {
      for (const char* n : {"stop_started", "list_shown", "list_complete", "stop_ended"}) expected.push_back(n);
    }
    expected.push_back("finish_reached");
    expected.push_back("cup_lifted");
    EXPECT_EQ(story, expected) << "seed " << seed;
    std::sort(listed.begin(), listed.end());
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, listed) << "seed " << seed << ": every product of every list placed once";
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a product not on the list is offered and refused";
  fs::remove_all(dir);
}

}  // namespace
