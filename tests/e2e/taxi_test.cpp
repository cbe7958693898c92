// The taxi's level played whole by the automatic player: four stops served in order (a passenger
// taken in at the first, a fare paid and a passenger let out at each later one, nobody taken in
// at the last), then the finish and the cup. The whole level runs without drawing (--no-render);
// a shorter run checks that drawing or not changes nothing of what happens.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

TEST(TaxiLevel, FourStopsServedThenTheCup) {
  fs::path dir = e2e::TempDir("taxi");
  e2e::RunResult run = e2e::RunBusyroad(
      "--headless --no-render --scene Taxi --autoplay --seed 11 --seconds 240 "
      "--strict --report " +
      (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  nlohmann::json r = e2e::ReadJson(dir / "r.json");
  ASSERT_TRUE(r.is_object()) << run.output;
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();

  // The taxi's level only: up to the first scene switch.
  std::vector<std::string> names;
  std::vector<double> times;
  int paidCoins = 0;
  for (auto& e : r["events"]) {
    std::string n = e["name"];
    if (n == "scene_switch") break;
    names.push_back(n);
    times.push_back(e["t"].get<double>());
    if (n == "coin_accepted") ++paidCoins;
  }
  auto count = [&](const char* n) {
    int c = 0;
    for (auto& s : names) c += s == n ? 1 : 0;
    return c;
  };
  EXPECT_EQ(count("stop_started"), 4);
  EXPECT_EQ(count("stop_ended"), 4);
  EXPECT_EQ(count("passenger_boarded"), 3) << "nobody boards at the last stop";
  EXPECT_EQ(count("fare_asked"), 3);
  EXPECT_EQ(count("fare_paid"), 3);
  EXPECT_EQ(count("passenger_left"), 3);
  EXPECT_GE(paidCoins, 3);
  EXPECT_EQ(count("finish_reached"), 1);
  EXPECT_EQ(count("cup_lifted"), 1);

  // In order: each stop ends before the next begins, a fare is paid before its passenger leaves,
  // and the finish comes after the last stop.
  std::vector<std::string> story;
  for (auto& s : names) {
    if (s == "stop_started" || s == "stop_ended" || s == "passenger_boarded" || s == "fare_paid" ||
        s == "passenger_left" || s == "finish_reached" || s == "cup_lifted") {
      story.push_back(s);
    }
  }
  const std::vector<std::string> expected = {
      "stop_started",   "passenger_boarded", "stop_ended",     "stop_started", "fare_paid",
      "passenger_left", "passenger_boarded", "stop_ended",     "stop_started", "fare_paid",
      "passenger_left", "passenger_boarded", "stop_ended",     "stop_started", "fare_paid",
      "passenger_left", "stop_ended",        "finish_reached", "cup_lifted"};
  EXPECT_EQ(story, expected);
  fs::remove_all(dir);
}

TEST(TaxiLevel, DrawingOrNotTheSameStoryAndAScreenshotStillTaken) {
  // Up to the end of the first paying stop, once drawn and once not: the same events at the same
  // times; the run that does not draw still takes the screenshot it was asked for.
  fs::path dir = e2e::TempDir("taxi_draw");
  const std::string common = "--headless --scene Taxi --autoplay --seed 11 --seconds 56 --report ";
  e2e::RunResult drawn = e2e::RunBusyroad(common + (dir / "drawn.json").string());
  e2e::RunResult bare = e2e::RunBusyroad(common + (dir / "bare.json").string() + " --no-render --log-events" +
                                         " --screenshot " + (dir / "shots").string() + " --screenshot-at 50");
  ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
  ASSERT_EQ(bare.exitCode, 0) << bare.output;
  nlohmann::json a = e2e::ReadJson(dir / "drawn.json"), b = e2e::ReadJson(dir / "bare.json");
  ASSERT_TRUE(a.is_object() && b.is_object());
  EXPECT_EQ(a["events"], b["events"]);
  int paid = 0;
  for (auto& e : b["events"]) paid += e["name"] == "fare_paid" ? 1 : 0;
  EXPECT_EQ(paid, 1) << "the run reaches the end of the first paying stop";
  EXPECT_LT(b["frame_us"]["render"]["p50"].get<double>(), 50.0) << "frames without a screenshot are not drawn";

  // --log-events printed the same events, one line each, as they happened.
  size_t lines = 0, at = 0;
  while ((at = bare.output.find("event {", at)) != std::string::npos) {
    ++lines;
    ++at;
  }
  EXPECT_EQ(lines, b["events"].size());

  std::vector<fs::path> shots;
  for (auto& f : fs::directory_iterator(dir / "shots")) shots.push_back(f.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].filename().string().find("t50.00"), std::string::npos) << shots[0];
  EXPECT_GT(fs::file_size(shots[0]), 50000u) << "a whole picture, not an empty frame";
  fs::remove_all(dir);
}

}  // namespace
