// The game from its first scene: start-up, the menu, and a tap on the play button.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

TEST(MenuFlow, StartLeadsToTheMenuAndTheMenuMusicPlays) {
  fs::path dir = e2e::TempDir("menu");
  e2e::RunResult run = e2e::RunBusyroad("--headless --scene Start --seconds 3 --report " + (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  // Stops the test before scenes 0 and 1 are read if the game never left the first one. No tap is
  // scripted here, so the move to the menu has to happen by itself.
  ASSERT_GE(r["scenes"].size(), 2u) << r.dump();
  EXPECT_EQ(r["scenes"][0]["name"], "Start");
  EXPECT_EQ(r["scenes"][1]["name"], "Menu");
  bool musicStarted = false;
  // Once true, the flag stays true through later events. The music's name is looked at only for
  // music_play events, as && stops at the first false part.
  for (auto& e : r["events"]) musicStarted |= e["name"] == "music_play" && e["music"] == "Menu";
  EXPECT_TRUE(musicStarted) << r["events"].dump();
  fs::remove_all(dir);
}

TEST(MenuFlow, ATapOnPlayAsksForTheDriverChoice) {
  fs::path dir = e2e::TempDir("menu_tap");
  e2e::RunResult run = e2e::RunBusyroad("--headless --scene Start --seconds 4 --input " + std::string(E2E_DATA_DIR) +
                                        "/menu_play_tap.txt --report " + (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  bool asked = false;
  for (auto& e : r["events"]) {
    // A refused switch counts too: the test asks whether the tap on play requested the driver
    // choice, not whether that scene opened.
    asked |= (e["name"] == "scene_switch" || e["name"] == "scene_switch_refused") && e["scene"] == "CharacterSelection";
  }
  EXPECT_TRUE(asked) << r["events"].dump();
  fs::remove_all(dir);
}

}  // namespace
