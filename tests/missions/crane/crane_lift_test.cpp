// The crane's lift: the child's speed turns into the boom's angle; a lift at exactly the critical
// speed still raises, anything faster drops the load (once); a large but slow enough step to the
// top places it at once; a stop that has answered takes no more lifts.
#include <gtest/gtest.h>

#include "missions/crane/crane.h"
#include "missions/crane/crane_stop.h"
#include "missions/kit/auto_player.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace missions::crane {
namespace {

using namespace platform;
using Outcome = AvtocranStopTrigger::Outcome;

struct Fixture {
  World w;
  Avtocran* crane = nullptr;
  AvtocranStopTrigger* stop = nullptr;
  Fixture() {
    w.MakeCurrent();
    crane = w.CreateGameObject("Crane")->AddComponent<Avtocran>();
    stop = w.CreateGameObject("Stop")->AddComponent<AvtocranStopTrigger>();
    crane->Stop = stop;
  }
  float AtCritical() const { return crane->criticalSpeed / crane->liftGain; }
};

TEST(CraneLift, TheCriticalSpeedRaisesAndAnythingFasterDropsTheLoadOnce) {
  Fixture f;
  kit::EventWatch dropped("load_dropped");
  f.crane->MoveUp(f.AtCritical(), 0.1f);
  EXPECT_NEAR(f.crane->elbowAngle, 6.0f, 1e-3f);
  EXPECT_EQ(f.stop->outcome, Outcome::None);
  f.crane->MoveUp(f.AtCritical() * 1.01f, 0.02f);
  EXPECT_EQ(f.stop->outcome, Outcome::Dropped);
  EXPECT_EQ(dropped.Count(), 1);
  float angle = f.crane->elbowAngle;
  f.crane->MoveUp(f.AtCritical() * 2.0f, 0.02f);  // answered: no more lifts
  f.crane->MoveUp(100.0f, 0.02f);
  EXPECT_EQ(dropped.Count(), 1);
  EXPECT_EQ(f.crane->elbowAngle, angle);
}

TEST(CraneLift, OneLargeSlowStepToTheTopPlacesTheLoad) {
  Fixture f;
  f.crane->MoveUp(f.AtCritical() * 0.99f, 1.0f);  // 59.4 degrees at once, past the top
  EXPECT_EQ(f.stop->outcome, Outcome::Placed);
  EXPECT_EQ(f.crane->elbowAngle, f.crane->maxRot) << "held at the top";
}

TEST(CraneLift, SlowLiftsAddUpAndNonsenseIsIgnored) {
  Fixture f;
  for (int i = 0; i < 60; ++i) f.crane->MoveUp(900.0f, 1.0f / 60.0f);
  EXPECT_NEAR(f.crane->elbowAngle, 900.0f * f.crane->liftGain, 0.01f);
  EXPECT_EQ(f.stop->outcome, Outcome::None);
  f.crane->MoveUp(std::nanf(""), 0.02f);
  EXPECT_EQ(f.stop->outcome, Outcome::None);
  f.crane->Stop = nullptr;  // between stops nothing happens
  f.crane->MoveUp(1e6f, 0.02f);
  EXPECT_EQ(f.stop->outcome, Outcome::None);
}

}  // namespace
}  // namespace missions::crane
