// The test track, run as the game binary runs it: every vehicle passes its limits, the run ends by
// itself with exit code 0, and the report carries the figures of every vehicle.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "../e2e/e2e_run.h"

namespace {

TEST(VehicleTestTrack, EveryVehiclePassesAndTheReportCarriesItsFigures) {
  auto dir = e2e::TempDir("vehicle_track");
  auto report = dir / "r.json";
  e2e::RunResult run =
      e2e::RunBusyroad("--headless --scene VehicleTestTrack --seconds 400 --report " + report.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json j = e2e::ReadJson(report);
  ASSERT_TRUE(j.is_object());
  std::set<std::string> vehicles;
  bool done = false;
  for (auto& e : j["events"]) {
    if (e["name"] == "vehicle_track_done") {
      done = true;
      EXPECT_EQ(e["failed"], 0);
      EXPECT_EQ(e["finished"], 25);
    }
    if (e["name"] != "vehicle_feel") continue;
    std::string v = e["vehicle"];
    vehicles.insert(v);
    SCOPED_TRACE(v);
    EXPECT_TRUE(e["pass"].get<bool>()) << e.dump();
    EXPECT_LE(e["time_to_90_s"].get<double>(), 4.0);
    EXPECT_GE(e["time_to_90_s"].get<double>(), 0.0);
    EXPECT_LE(e["rest_after_release_s"].get<double>(), 3.0);
    EXPECT_TRUE(e["course_done"].get<bool>());
    EXPECT_LE(e["upside_down_s"].get<double>(), 1.0);
    EXPECT_EQ(e["firings"], e["presses"]);
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(vehicles.size(), 25u);
  std::filesystem::remove_all(dir);
}

}  // namespace
