// The driving hand at the start of a road level: every mission's level shows it from its first
// frames until the first press, and its stop's task hand is a hand of its own (a mission that took
// the driving hand for its task hid it before the child ever saw it).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/e2e_run.h"

namespace fs = std::filesystem;

namespace {

TEST(StartHint, EveryMissionLevelShowsTheDrivingHandUntilTheFirstPress) {
  fs::path dir = e2e::TempDir("starthint");
  fs::path script = dir / "press.txt";
  // Nothing for three seconds, then a press held on the right half.
  std::ofstream(script) << "3.0 down 0 0.8 0.4\n3.5 up 0 0.8 0.4\n";
  for (const char* scene : {"Pickup", "Taxi", "Cola", "StickerCar", "Mail", "MonstrTruck"}) {
    SCOPED_TRACE(scene);
    fs::path report = dir / (std::string(scene) + ".json");
    e2e::RunResult run = e2e::RunBusyroad("--headless --no-render --seed 1 --seconds 5 --scene " + std::string(scene) +
                                          " --input " + script.string() + " --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json r = e2e::ReadJson(report);
    ASSERT_TRUE(r.is_object());
    double shown = -1.0, hidden = -1.0;
    for (auto& e : r["events"]) {
      if (e["name"] != "hint") continue;
      if (e["shown"] == true && shown < 0) shown = e["t"].get<double>();
      if (e["shown"] == false && hidden < 0) hidden = e["t"].get<double>();
    }
    EXPECT_GE(shown, 0.0) << "the driving hand never showed";
    EXPECT_LT(shown, 0.5) << "the driving hand came late";
    EXPECT_GE(hidden, 3.0) << "the driving hand went before the first press";
    EXPECT_LT(hidden, 3.2) << "the driving hand stayed after the first press";
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
