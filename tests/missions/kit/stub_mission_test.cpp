// What a new mission needs from the kit, shown by the smallest one: a rule with two stops whose
// job is to wait a second. Built, driven with the pedal and played to the cup in-process.
#include <gtest/gtest.h>

#include "level/level_scenes.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_stop.h"
#include "platform/assets/assets.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "shell/session_data.h"

namespace missions::kit {
namespace {

using namespace platform;

class WaitingStop : public MissionStop {
 protected:
  Routine Job() override { co_await Wait::Seconds(1.0f); }
};

void RegisterStubMission() {
  Registry::RegisterTemplate("StubStop", [](GameObject& tile) { AddStop<WaitingStop>(tile, 20.0f); });
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) {
    auto* rule = AddMissionRule<MissionRule>(road, "StubRule");
    rule->stopPool.tileList = {"StubStop"};
    rule->stopCount = 2;
    return rule;
  };
  level::SetLevelOptions(shell::CarType::Mail, std::move(options));
  level::RegisterLevelScenes();
}

TEST(MissionKit, AStubMissionOfTwoWaitingStopsPlaysToTheCup) {
  RegisterStubMission();
  shell::SessionData::Reset();
  Report::Clear();
  World w;
  w.MakeCurrent();
  ASSERT_TRUE(w.LoadScene("Mail"));
  EventWatch started("stop_started"), ended("stop_ended"), cup("cup_lifted");
  bool held = false;
  for (int frame = 0; frame < 60 * 180 && cup.Count() == 0; ++frame) {
    Assets::WaitAll(1.0);
    // The child's finger on the pedal, lifted while a stop runs (the autopilot holds the car).
    if (Camera* cam = Camera::main()) {
      Vector2 pedal{cam->pixelWidth() * 0.86f, cam->pixelHeight() * 0.35f};
      bool hold = started.Count() == ended.Count();
      if (hold && !held) Press(pedal, 0);
      if (!hold && held) Release(pedal, 0);
      held = hold;
    }
    w.Frame(1.0f / 60.0f);
  }
  EXPECT_EQ(started.Count(), 2);
  EXPECT_EQ(ended.Count(), 2);
  EXPECT_EQ(cup.Count(), 1) << "the level ends at the cup";
  shell::SessionData::Reset();
}

}  // namespace
}  // namespace missions::kit
