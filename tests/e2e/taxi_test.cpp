// The taxi's level played whole by the automatic player: four stops served in order (a passenger
// taken in at the first, a fare paid and a passenger let out at each later one, nobody taken in
// at the last), then the finish and the cup.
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
  e2e::RunResult run = e2e::RunBusyroad("--headless --scene Taxi --autoplay --seed 11 --seconds 240 --report " +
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
      "stop_started", "passenger_boarded", "stop_ended",
      "stop_started", "fare_paid", "passenger_left", "passenger_boarded", "stop_ended",
      "stop_started", "fare_paid", "passenger_left", "passenger_boarded", "stop_ended",
      "stop_started", "fare_paid", "passenger_left", "stop_ended",
      "finish_reached", "cup_lifted"};
  EXPECT_EQ(story, expected);
  fs::remove_all(dir);
}

}  // namespace
