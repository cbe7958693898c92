// The characters' playground, run by the game binary as a player would: every character arrives
// exactly once, the passenger's paths run in order, the driver is dropped into the taxi and sits.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace {

namespace fs = std::filesystem;

// Runs the game without a window for 30 seconds and works out what happened from the events in its
// JSON report. Arrivals and seatings are counted under a "character@place" key and compared as
// whole maps, so a repeated arrival shows as a count of 2 and an unexpected one as an extra key.
// The passenger's finished paths are kept in the order of their events.
TEST(CharacterPlayground, EveryCharacterArrivesOnceAlongItsPaths) {
  fs::path dir = e2e::TempDir("characters");
  e2e::RunResult run = e2e::RunBusyroad("--headless --scene CharacterPlayground --seconds 30 --seed 1 --report " +
                                        (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  // A discarded value marks a failed parse, so the test stops here before it indexes into one.
  ASSERT_FALSE(r.is_discarded());
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();

  std::map<std::string, int> arrived, seated;
  std::vector<std::string> grandpaPaths;
  int drops = 0, exits = 0;
  // If the driver is never seated, -1 fails the comparison at the end; a missing drop is caught by
  // the drop count.
  double droppedAt = -1, driverSeatedAt = -1;
  for (auto& e : r["events"]) {
    std::string name = e["name"];
    if (name == "arrived") ++arrived[e["character"].get<std::string>() + "@" + e["at"].get<std::string>()];
    if (name == "seated") {
      ++seated[e["character"].get<std::string>() + "@" + e["seat"].get<std::string>()];
      if (e["seat"] == "driver") driverSeatedAt = e["t"].get<double>();
    }
    if (name == "path_done" && e["character"] == "Grandpa") grandpaPaths.push_back(e["path"]);
    if (name == "drop") {
      ++drops;
      droppedAt = e["t"].get<double>();
      EXPECT_EQ(e["character"], "Pellin");
    }
    exits += name == "exited";
  }
  EXPECT_EQ(arrived, (std::map<std::string, int>{{"Bunny@shelter", 1}, {"Grandpa@away", 1}, {"Grandpa@seat", 1}}));
  EXPECT_EQ(seated, (std::map<std::string, int>{{"Grandpa@passenger", 1}, {"Pellin@driver", 1}}));
  EXPECT_EQ(grandpaPaths, (std::vector<std::string>{"ToKerb", "IntoDoor", "ToSeat", "ToDoor", "OutOfDoor", "Away"}));
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_GT(driverSeatedAt, droppedAt) << "the driver flies into the seat after the drop";
  // Reached only when no ASSERT above has failed; otherwise the report stays on disk.
  fs::remove_all(dir);
}

}  // namespace
