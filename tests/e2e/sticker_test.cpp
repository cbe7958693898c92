// The sticker car's level played whole by the automatic player over several seeds: at each of the
// four stops a list of three products is shown and every product of it placed, then the finish
// and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace {

TEST(StickerLevel, EveryListIsFilledThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("sticker");
  int refusedInAll = 0;
  for (int seed : {4, 19, 58, 321, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("StickerCar", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(play.Story({"stop_started", "list_shown", "list_complete", "stop_ended", "finish_reached", "cup_lifted"}),
              e2e::StopStory(4, {"stop_started", "list_shown", "list_complete", "stop_ended"}))
        << "seed " << seed;
    std::vector<std::string> placed, listed;
    for (auto& e : play.events) {
      if (e["name"] == "list_shown") {
        std::istringstream words(e["products"].get<std::string>());
        int count = 0;
        for (std::string w; words >> w; ++count) listed.push_back(w);
        EXPECT_EQ(count, 3) << "seed " << seed << ": three products on a list";
      }
      if (e["name"] == "product_placed") placed.push_back(e["product"]);
    }
    std::sort(listed.begin(), listed.end());
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, listed) << "seed " << seed << ": every product of every list placed once";
    refusedInAll += play.Count("product_refused");
  }
  EXPECT_GT(refusedInAll, 0) << "on some seeds a product not on the list is offered and refused";
  std::filesystem::remove_all(dir);
}

}  // namespace
