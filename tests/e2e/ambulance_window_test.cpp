// The ambulance in a real window under Xvfb, played with the mouse through xdotool: the pedal held
// to each of the first three stops, and the patient waiting there treated as a child would: the
// instrument taken up and rubbed over each spot (caries, a rash), put on each spike and pulled
// away, or held on the aching tummy until the pill has gone down; the patient is healed and the
// ambulance drives on. The test follows the game through its --log-events lines. Skips when Xvfb or xdotool is not
// installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

// The close-up of a stop at 1280x720: 105.9 pixels a unit, the patient's feet at (587, 635); the
// instrument waits at (852, 291); its working end is 0.35 right of and 0.45 above the finger.
constexpr double kPixelsPerUnit = 720.0 / 6.8;
constexpr double kFeetX = 587.1, kFeetY = 635.3;
constexpr int kInstrument[2] = {852, 291};
constexpr double kReachX = 0.35 * kPixelsPerUnit, kReachY = 0.45 * kPixelsPerUnit;

struct Problem {
  double x, y, angle;  // on the patient, in units from its feet, as the stop lays them out
};
const std::map<std::string, std::vector<Problem>>& Problems() {
  static const std::map<std::string, std::vector<Problem>> p{
      {"dino", {{-0.18, 2.1, 0}, {0.34, 2.06, 0}, {0.6, 2.12, 0}}},
      {"raccoon", {{-0.8, 1.05, 60}, {0.35, 0.55, -35}, {1.12, 1.2, -60}}},
      {"zebra", {{-0.35, 1.15, 0}, {0.42, 0.62, 0}, {0.28, 2.02, 0}}},
      {"hippo", {{0.0, 0.92, 0}, {0.0, 0.92, 0}}},
  };
  return p;
}

// Where the mouse goes for the instrument's working end to be at a point on the patient.
void MouseFor(double ux, double uy, int& mx, int& my) {
  mx = static_cast<int>(std::lround(kFeetX + ux * kPixelsPerUnit - kReachX));
  my = static_cast<int>(std::lround(kFeetY - uy * kPixelsPerUnit + kReachY));
}

void MoveHeld(LevelInWindow& level, int& x, int& y, int toX, int toY, int steps = 12) {
  const int fromX = x, fromY = y;
  for (int i = 1; i <= steps; ++i) {
    x = fromX + (toX - fromX) * i / steps;
    y = fromY + (toY - fromY) * i / steps;
    std::system(level.At(x, y).c_str());
    std::this_thread::sleep_for(30ms);
  }
}

// Treats the patient of the stop that has just started; returns when the ambulance drives on.
void TreatPatient(LevelInWindow& level, std::string& patient) {
  EventFeed& feed = *level.feed;
  const int solvedBefore = feed.Count("problem_solved");
  const int healedBefore = feed.Count("patient_healed");
  nlohmann::json waiting;
  ASSERT_TRUE(feed.WaitFor("patient_waiting", 20s, &waiting)) << feed.Names();
  patient = waiting["patient"];
  auto it = Problems().find(patient);
  ASSERT_NE(it, Problems().end()) << waiting.dump();
  ASSERT_EQ(static_cast<int>(it->second.size()), waiting["problems"].get<int>()) << waiting.dump();
  std::this_thread::sleep_for(800ms);  // the stop's camera settles on the patient

  int solved = solvedBefore;
  for (const Problem& p : it->second) {
    int x = kInstrument[0], y = kInstrument[1];
    level.Press(x, y);  // the instrument is taken up where it waits
    std::this_thread::sleep_for(350ms);
    double ux = p.x, uy = p.y;
    if (patient == "raccoon") {  // the middle of the spike, along its angle
      ux -= std::sin(p.angle * M_PI / 180.0) * 0.3;
      uy += std::cos(p.angle * M_PI / 180.0) * 0.3;
    }
    int tx, ty;
    MouseFor(ux, uy, tx, ty);
    MoveHeld(level, x, y, tx, ty);
    const auto deadline = std::chrono::steady_clock::now() + 6s;
    if (patient == "raccoon") {
      std::this_thread::sleep_for(300ms);
      MoveHeld(level, x, y, tx + 40, ty - 110, 8);  // pulled away, then let go
      level.Release();
      EXPECT_TRUE(feed.WaitForMore({"problem_solved"}, solved, 3s)) << feed.Names();
    } else if (patient == "hippo") {
      // Held on the tummy: the pill flies to the mouth.
      EXPECT_TRUE(feed.WaitForMore({"problem_solved"}, solved, 4s)) << feed.Names();
      level.Release();
    } else {
      // Rubbed in small circles until the spot is gone.
      for (int step = 0; feed.Count("problem_solved") <= solved && std::chrono::steady_clock::now() < deadline;
           ++step) {
        double a = step * 0.9;
        std::system(level.At(tx + static_cast<int>(9 * std::cos(a)), ty + static_cast<int>(9 * std::sin(a))).c_str());
        std::this_thread::sleep_for(25ms);
      }
      level.Release();
      EXPECT_GT(feed.Count("problem_solved"), solved) << feed.Names();
    }
    solved = feed.Count("problem_solved");
    std::this_thread::sleep_for(400ms);
  }
  ASSERT_TRUE(feed.WaitFor("patient_healed", 5s)) << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 15s)) << feed.Names();
  EXPECT_EQ(feed.Count("problem_solved") - solvedBefore, waiting["problems"].get<int>());
  EXPECT_EQ(feed.Count("patient_healed") - healedBefore, 1);
}

TEST(AmbulanceWindow, ThreePatientsAreTreatedWithTheMouse) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Ambulance", "5", "ambulancewin"));
  // The raccoon's spikes pulled, the hippo fed, the dinosaur's teeth brushed (this seed's order).
  std::set<std::string> treated;
  for (int stop = 0; stop < 3 && !HasFatalFailure(); ++stop) {
    ASSERT_TRUE(level.DriveToStop(stop));
    std::string patient;
    TreatPatient(level, patient);
    treated.insert(patient);
  }
  EXPECT_EQ(treated, (std::set<std::string>{"raccoon", "hippo", "dino"}));

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
