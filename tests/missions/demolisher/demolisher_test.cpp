// The demolisher's ball: it swings as a damped pendulum and lags when its chain's top pulls away; a
// finger holds it round its chain; against the house's wall a fast swing knocks a stage down and a
// gentle one only bonks; a held ball hits nothing; the rubble takes no more.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "missions/demolisher/demolisher.h"
#include "missions/demolisher/demolisher_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"

namespace missions::demolisher {
namespace {

int Count(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

TEST(SwingStep, ADampedPendulumThatLagsWhenItsTopPullsAway) {
  float angle = -1.0f, rate = 0.0f, highest = -10.0f;
  for (int i = 0; i < 75; ++i) {  // 1.5 s: past the bottom and up the other side
    SwingStep(angle, rate, 0.02f, 1.6f, 9.81f, 0.35f, 0.0f);
    highest = std::max(highest, angle);
  }
  EXPECT_GT(highest, 0.7f) << "it swings up the other side";
  EXPECT_LT(highest, 1.0f) << "a little lower than it started: damped";
  for (int i = 0; i < 3000; ++i) SwingStep(angle, rate, 0.02f, 1.6f, 9.81f, 0.35f, 0.0f);
  EXPECT_NEAR(angle, 0.0f, 0.02f) << "in the end it hangs";
  float lag = 0.0f, lagRate = 0.0f;
  for (int i = 0; i < 10; ++i) SwingStep(lag, lagRate, 0.02f, 1.6f, 9.81f, 0.35f, 8.0f);
  EXPECT_LT(lag, -0.05f) << "pulled away to the right, the ball swings back";
  float over = 2.5f, overRate = 50.0f;
  SwingStep(over, overRate, 0.02f, 1.6f, 9.81f, 0.35f, 0.0f);
  EXPECT_LE(over, 2.6f) << "never over the top";
}

TEST(ChainAngleTowards, TheChainPointsAtTheFingerWithinItsRange) {
  EXPECT_NEAR(ChainAngleTowards({0.0f, -1.0f}, -1.5f, 0.3f), 0.0f, 1e-5f) << "straight down";
  EXPECT_NEAR(ChainAngleTowards({-1.0f, -1.0f}, -1.5f, 0.3f), -0.785398f, 1e-4f) << "back at 45 degrees";
  EXPECT_NEAR(ChainAngleTowards({1.0f, -1.0f}, -1.5f, 0.3f), 0.3f, 1e-5f) << "not into the house";
  EXPECT_NEAR(ChainAngleTowards({-1.0f, 1.0f}, -1.5f, 0.3f), -1.5f, 1e-5f) << "not over the top";
}

class DemolisherStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Report::Clear();
    platform::GameObject* body = world->CreateGameObject("Body");
    d = body->AddComponent<Demolisher>();
    d->arm = world->CreateGameObject("arm", &body->transform());
    d->arm->transform().SetLocalPosition({1.1f, 1.3f, 0.0f});
    d->ballRig = world->CreateGameObject("BallRig", &d->arm->transform());
    stop = world->CreateGameObject("Stop")->AddComponent<DemolisherStop>();
    stop->house = world->CreateGameObject("House");
    for (int i = 0; i < 4; ++i) stop->stages.emplace_back(world->CreateGameObject("Stage", &stop->house->transform()));
    // The wall just ahead of the hanging ball.
    float wall = d->Ball().x + d->ballRadius + 0.3f;
    stop->house->transform().SetPosition({wall + DemolisherStop::houseHalfWidth - 0.25f, 0.0f, 0.0f});
    stop->OpenTask();
  }
  void TearDown() override { world.reset(); }
  // Lets the ball go from a chain angle and steps the world until it meets the wall (or a while).
  void Swing(float from) {
    d->HoldAt(from);
    for (int i = 0; i < 120; ++i) {
      world->Frame(1.0f / 50.0f);
      int before = Count("house_broken") + Count("swing_weak");
      stop->Work(*d);
      if (Count("house_broken") + Count("swing_weak") > before) return;
    }
  }
  std::unique_ptr<platform::World> world;
  Demolisher* d = nullptr;
  DemolisherStop* stop = nullptr;
};

TEST_F(DemolisherStopTest, AFastSwingBreaksAStageAndAGentleOneOnlyBonks) {
  Swing(-0.3f);
  EXPECT_EQ(Count("swing_weak"), 1);
  EXPECT_EQ(stop->Stage(), 0);
  EXPECT_TRUE(stop->stages[0]->activeSelf());
  Swing(-1.2f);
  EXPECT_EQ(Count("house_broken"), 1);
  EXPECT_EQ(stop->Stage(), 1);
  EXPECT_TRUE(stop->stages[1]->activeSelf());
  EXPECT_FALSE(stop->stages[0]->activeSelf());
  EXPECT_LT(d->Rate(), 0.0f) << "the ball bounces back off the wall";
}

TEST_F(DemolisherStopTest, AHeldBallHitsNothingAndTheRubbleTakesNoMore) {
  d->held = true;
  d->HoldAt(0.3f);
  d->Push(5.0f);
  stop->Work(*d);
  EXPECT_EQ(Count("house_broken") + Count("swing_weak"), 0) << "held against the wall: no hit";
  d->held = false;
  for (int hit = 0; hit < 3; ++hit) Swing(-1.3f);
  EXPECT_TRUE(stop->Down());
  EXPECT_EQ(Count("house_broken"), 3);
  Swing(-1.3f);
  EXPECT_EQ(Count("house_broken"), 3) << "rubble: nothing more to knock down";
}

}  // namespace
}  // namespace missions::demolisher
