// The ambulance's level played whole by the automatic player over several seeds: at each of the
// four stops a different patient waits, every one of its problems is solved once and it is healed
// once, then the finish and the cup. Runs without drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "e2e_run.h"

namespace {

TEST(AmbulanceLevel, EveryPatientIsHealedThenTheCup) {
  std::filesystem::path dir = e2e::TempDir("ambulance");
  for (int seed : {4, 18, 77, 300, 2027}) {
    e2e::LevelPlay play = e2e::PlayLevel("Ambulance", seed, dir);
    ASSERT_EQ(play.run.exitCode, 0) << "seed " << seed << "\n" << play.run.output;
    ASSERT_TRUE(play.report.is_object()) << play.run.output;
    EXPECT_TRUE(play.report["errors"].empty()) << play.report["errors"].dump();
    EXPECT_EQ(
        play.Story({"stop_started", "patient_waiting", "patient_healed", "stop_ended", "finish_reached", "cup_lifted"}),
        e2e::StopStory(4, {"stop_started", "patient_waiting", "patient_healed", "stop_ended"}))
        << "seed " << seed;
    std::set<std::string> patients;
    int asked = 0, solved = 0;
    std::string waiting;
    for (auto& e : play.events) {
      if (e["name"] == "patient_waiting") {
        waiting = e["patient"].get<std::string>();
        patients.insert(waiting);
        asked += e["problems"].get<int>();
      }
      if (e["name"] == "problem_solved") {
        ++solved;
        EXPECT_EQ(e["patient"], waiting) << "seed " << seed;
      }
      if (e["name"] == "patient_healed") {
        EXPECT_EQ(e["patient"], waiting) << "seed " << seed;
      }
    }
    EXPECT_EQ(patients.size(), 4u) << "seed " << seed << ": each patient once";
    EXPECT_EQ(solved, asked) << "seed " << seed << ": every problem once";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
