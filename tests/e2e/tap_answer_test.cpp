// Everything a small child taps answers at once: each target below gets one tap from a pointer
// script (headless, 1280x720), and a sound or a voice is reported within a frame of the tap, with
// the movement the target answers with where the report shows it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_run.h"

namespace fs = std::filesystem;

namespace {

struct Target {
  const char* scene;
  const char* what;
  float x, y;             // screen fractions from the lower left
  const char* afterward;  // an event the answer leads to within two seconds, or null
};

TEST(TapAnswers, EveryTargetAnswersWithASoundWithinAFrame) {
  const std::vector<Target> targets = {
      {"Menu", "the taxi", 0.19f, 0.14f, nullptr},
      {"Menu", "the fire engine", 0.78f, 0.19f, nullptr},
      {"Menu", "the title", 0.50f, 0.79f, nullptr},
      {"CarScene", "the vehicle half seen at the right edge", 0.90f, 0.40f, "vehicle_in_front"},
      {"CharacterSelection", "the driver at the back of the turntable", 0.63f, 0.47f, "driver_in_front"},
      {"Garage", "a wheel in the rack", 0.42f, 0.85f, "wheel_fitted"},
      {"Garage", "the section's badge", 0.10f, 0.68f, nullptr},
  };
  fs::path dir = e2e::TempDir("taps");
  constexpr double kDown = 2.5, kUp = 2.55, kFrame = 1.0 / 60.0;
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    SCOPED_TRACE(std::string(t.scene) + ": " + t.what);
    fs::path script = dir / ("tap" + std::to_string(i) + ".txt");
    std::ofstream(script) << kDown << " down 0 " << t.x << " " << t.y << "\n"
                          << kUp << " up 0 " << t.x << " " << t.y << "\n";
    fs::path report = dir / ("r" + std::to_string(i) + ".json");
    e2e::RunResult run =
        e2e::RunBusyroad("--headless --size 1280x720 --seed 1 --seconds 5 --scene " + std::string(t.scene) +
                         " --input " + script.string() + " --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json r = e2e::ReadJson(report);
    ASSERT_TRUE(r.is_object());
    bool answered = false, after = t.afterward == nullptr;
    std::string near;
    for (auto& e : r["events"]) {
      double at = e["t"].get<double>();
      bool sound = e["name"] == "sfx" || e["name"] == "voice";
      if (sound && at >= kDown - 1e-6 && at <= kUp + kFrame + 1e-6) answered = true;
      if (sound && at > kDown - 1.0 && at < kUp + 1.0) near += e.dump() + " ";
      if (t.afterward && e["name"] == t.afterward && at >= kDown && at < kUp + 2.0) after = true;
    }
    EXPECT_TRUE(answered) << "no sound within a frame of the tap; sounds near it: " << near;
    EXPECT_TRUE(after) << "no " << (t.afterward ? t.afterward : "") << " after the tap: " << r["events"].dump();
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
