// Both selection screens and the parents' gate, driven by scripted taps from the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

// Runs the game headless from a command line and judges it by its exit code and, in three of the
// four tests, by the JSON report it leaves in a temporary directory. The report's scenes list
// gives the path taken and its events carry the choices made. FindEvent hands back the first event
// of a name, or null when there is none, as a pointer into the report, so the report must outlive
// it. A failed ASSERT returns from the test at once, which leaves the directory and its report on
// disk.
const nlohmann::json* FindEvent(const nlohmann::json& r, const std::string& name) {
  for (auto& e : r["events"]) {
    if (e["name"] == name) return &e;
  }
  return nullptr;
}

TEST(SelectionFlow, AChildPicksADriverAnOutfitAndAVehicle) {
  fs::path dir = e2e::TempDir("selection");
  e2e::RunResult run = e2e::RunBusyroad("--headless --scene Start --seconds 13 --input " + std::string(E2E_DATA_DIR) +
                                        "/selection_flow.txt --report " + (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  std::vector<std::string> scenes;
  for (auto& s : r["scenes"]) scenes.push_back(s["name"]);
  // Stops here on a short list, since the lines below index up to scenes[3]. Entry 0 is not
  // checked.
  ASSERT_GE(scenes.size(), 4u) << r["scenes"].dump();
  EXPECT_EQ(scenes[1], "Menu");
  EXPECT_EQ(scenes[2], "CharacterSelection");
  EXPECT_EQ(scenes[3], "CarScene");

  // The swipe brought the girl on the right to the front; the third outfit dressed her.
  const nlohmann::json* front = FindEvent(r, "driver_in_front");
  // Only the first driver_in_front event is looked at, so another driver coming to the front
  // earlier in the run would fail the name check below.
  ASSERT_NE(front, nullptr) << r["events"].dump();
  EXPECT_EQ((*front)["driver"], "Pellin");
  const nlohmann::json* driver = FindEvent(r, "driver_chosen");
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ((*driver)["driver"], "Pellin");
  EXPECT_NE((*driver)["skin"], "original");

  // One step right from the monster truck, then a tap on the vehicle in the middle.
  const nlohmann::json* vehicle = FindEvent(r, "vehicle_chosen");
  ASSERT_NE(vehicle, nullptr) << r["events"].dump();
  EXPECT_EQ((*vehicle)["vehicle"], "Milk");
  EXPECT_EQ((*vehicle)["driver"], "Pellin");
  // The outfit is compared with the one in driver_chosen, which shows that the choice made on the
  // first screen reached the second.
  EXPECT_EQ((*vehicle)["skin"], (*driver)["skin"]);
  // A second later the switch is asked for (the garage, or the road while there is none).
  bool asked = false;
  for (auto& e : r["events"]) {
    // A refused switch counts as well as an accepted one. The name is tested first, so scene is
    // read only from switch events, and the time must be strictly later than the choice.
    asked |= (e["name"] == "scene_switch" || e["name"] == "scene_switch_refused") &&
             (e["scene"] == "Garage" || e["scene"] == "Milk") && e["t"].get<double>() > (*vehicle)["t"].get<double>();
  }
  EXPECT_TRUE(asked) << r["events"].dump();
  fs::remove_all(dir);
}

TEST(SelectionFlow, TheMenusParentsButtonOpensTheGate) {
  fs::path dir = e2e::TempDir("gate");
  e2e::RunResult run = e2e::RunBusyroad("--headless --scene Start --seconds 2 --input " + std::string(E2E_DATA_DIR) +
                                        "/parents_gate.txt --report " + (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  EXPECT_NE(FindEvent(r, "parents_button"), nullptr);
  EXPECT_NE(FindEvent(r, "parent_gate_shown"), nullptr) << r["events"].dump();
  // Here null is the passing result: the gate alone must not lead to the settings.
  EXPECT_EQ(FindEvent(r, "parent_settings_shown"), nullptr);  // nobody answered
  fs::remove_all(dir);
}

TEST(SelectionFlow, BothScreensRunCleanOnTheirOwn) {
  for (const char* scene : {"CharacterSelection", "CarScene"}) {
    fs::path dir = e2e::TempDir(std::string("alone_") + scene);
    e2e::RunResult run = e2e::RunBusyroad(std::string("--headless --strict --seconds 3 --scene ") + scene +
                                          " --report " + (dir / "r.json").string());
    // EXPECT rather than ASSERT, so a failure in the first scene still lets the second one run.
    EXPECT_EQ(run.exitCode, 0) << scene << "\n" << run.output;
    fs::remove_all(dir);
  }
}

}  // namespace

namespace {

// No pointer script here: the driver, skin and vehicle given on the command line must come back
// unchanged in vehicle_chosen, after the same scenes as in the scripted run.
TEST(SelectionFlow, TheAutomaticPlayerChoosesWhatItIsToldFromTheStart) {
  fs::path dir = e2e::TempDir("autoplay");
  e2e::RunResult run = e2e::RunBusyroad(
      "--headless --strict --scene Start --autoplay --driver Mother --skin farmer --vehicle Taxi --seconds 30 "
      "--report " +
      (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  std::vector<std::string> scenes;
  for (auto& s : r["scenes"]) scenes.push_back(s["name"]);
  ASSERT_GE(scenes.size(), 4u) << r["scenes"].dump();
  EXPECT_EQ(scenes[1], "Menu");
  EXPECT_EQ(scenes[2], "CharacterSelection");
  EXPECT_EQ(scenes[3], "CarScene");
  const nlohmann::json* vehicle = FindEvent(r, "vehicle_chosen");
  ASSERT_NE(vehicle, nullptr) << r["events"].dump();
  EXPECT_EQ((*vehicle)["vehicle"], "Taxi");
  EXPECT_EQ((*vehicle)["driver"], "Mother");
  EXPECT_EQ((*vehicle)["skin"], "farmer");
  fs::remove_all(dir);
}

}  // namespace
