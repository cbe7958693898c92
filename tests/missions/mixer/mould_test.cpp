// The concrete mixer's moulds: a tap on an open mould pours (the concrete rises a step after the
// dollop lands), three pours fill it and show the check mark; a full mould tapped again says no
// (the wrong-answer shake) and stays full; a closed mould takes nothing; the stop's job is done
// once all three are full, the pedal back afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "missions/mixer/mixer_scene.h"
#include "missions/mixer/mixer_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "road/tuttorial_canvas.h"
#include "shell/utilities.h"

namespace missions::mixer {
namespace {

using platform::Vector2;

int Count(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

class MouldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMixerTemplates();
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Random::InitState(3);
    platform::Report::Clear();
    world->CreateGameObject("Hand")->AddComponent<road::TuttorialCanvas>();
    shake = world->CreateGameObject("Shake")->AddComponent<shell::ScreenShakeManager>();
    platform::GameObject* tile = world->Instantiate("MixerStop_0");
    ASSERT_TRUE(tile);
    stop = tile->GetComponentInChildren<MixerStop>();
    ASSERT_TRUE(stop);
    for (auto& m : stop->moulds) ASSERT_TRUE(m);
  }
  void TearDown() override { world.reset(); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  void Tap(int i) {
    Mould* m = stop->moulds[static_cast<size_t>(i)].Get();
    m->OnClickStarted(m->transform().position().xy());
    m->OnDrop(m->transform().position().xy(), nullptr);
  }
  float Level(int i) { return stop->moulds[static_cast<size_t>(i)]->concrete->transform().localScale().y; }

  std::unique_ptr<platform::World> world;
  shell::ScreenShakeManager* shake = nullptr;
  MixerStop* stop = nullptr;
};

TEST_F(MouldTest, ThreePoursFillAMouldAndAFullOneSaysNo) {
  Mould& m = *stop->moulds[0];
  Tap(0);
  EXPECT_EQ(m.Fill(), 0) << "closed: no pour";
  EXPECT_EQ(Count("concrete_poured"), 0);
  for (auto& mould : stop->moulds) mould->SetOpen(true);
  for (int pour = 1; pour <= Mould::kPours; ++pour) {
    Tap(0);
    EXPECT_EQ(m.Fill(), pour);
    Run(0.8f);  // the dollop lands, the concrete rises
    EXPECT_NEAR(Level(0), static_cast<float>(pour) / Mould::kPours, 1e-3f) << pour;
  }
  EXPECT_TRUE(m.Full());
  EXPECT_TRUE(m.check->activeSelf());
  EXPECT_EQ(Count("mould_full"), 1);
  EXPECT_EQ(shake->ShakeCount(), 0);
  Tap(0);
  EXPECT_EQ(m.Fill(), Mould::kPours) << "full stays full";
  EXPECT_EQ(Count("pour_refused"), 1);
  EXPECT_EQ(shake->ShakeCount(), 1);
  EXPECT_EQ(Count("concrete_poured"), Mould::kPours);
  EXPECT_FALSE(stop->AllFull());
  EXPECT_FALSE(stop->moulds[1]->check->activeSelf());
}

TEST_F(MouldTest, QuickTapsCountEachAndResetEmptiesTheMould) {
  for (auto& mould : stop->moulds) mould->SetOpen(true);
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < Mould::kPours; ++k) Tap(i);  // faster than the dollop flies
  }
  Run(1.0f);
  EXPECT_TRUE(stop->AllFull());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Level(i), 1.0f, 1e-3f) << i;
  EXPECT_EQ(Count("mould_full"), 3);
  stop->moulds[1]->Reset();
  EXPECT_EQ(stop->moulds[1]->Fill(), 0);
  EXPECT_FALSE(stop->moulds[1]->concrete->activeSelf());
  EXPECT_FALSE(stop->moulds[1]->check->activeSelf());
  EXPECT_FALSE(stop->AllFull());
}

}  // namespace
}  // namespace missions::mixer
