// A serving stop in a level of its own: a stop whose queue is empty ends as soon as the vehicle
// stands there (no wait, no panel), and a stop with buyers serves each of them once, the choice
// made by taps on the screen, before the vehicle drives on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/character_cloud.h"
#include "characters/road_character.h"
#include "level/level_scenes.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/character_queue.h"
#include "missions/kit/choice_auto_player.h"
#include "missions/kit/choice_panel.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/serving_stop.h"
#include "platform/assets/assets.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "road/road_level_handler.h"
#include "shell/session_data.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_templates.h"

namespace missions::kit {
namespace {

using namespace platform;

// Stops with buyers (or none) for a serving vehicle on the pickup's road.
void RegisterServingMission(int buyers) {
  characters::RegisterCloudTemplate();
  Registry::RegisterTemplate("ServingBuyer", [](GameObject& go) { go.AddComponent<characters::RoadCharacter>(); });
  Registry::RegisterTemplate("ServingCar", [](GameObject& root) {
    vehicles::BuildVehicle(root, shell::CarType::Pickup,
                           [](GameObject& body) { return body.AddComponent<ServingVehicle>(); });
  });
  Registry::RegisterTemplate("ServingStop_" + std::to_string(buyers), [buyers](GameObject& tile) {
    auto* stop = AddStop<ServingStop>(tile, 20.0f);
    auto* q = GameObject::Create("Queue", &tile.transform())->AddComponent<CharacterQueue>();
    q->places = {{12, 0.3f, 0}, {11, 0.3f, 0}, {10, 0.3f, 0}};
    q->exitPlaces = {{26, 0.3f, 0}, {27, 0.3f, 0}, {28, 0.3f, 0}};
    if (buyers > 0) q->templates = {"ServingBuyer"};
    q->Fill(buyers, 2);
    stop->queue = q;
  });
  level::LevelOptions options;
  options.vehicleTemplate = "ServingCar";
  options.makeRule = [buyers](GameObject& road) {
    auto* rule = AddMissionRule<MissionRule>(road, "ServingRule");
    rule->stopPool.tileList = {"ServingStop_" + std::to_string(buyers)};
    rule->stopCount = 2;
    return rule;
  };
  options.dress = [](World& w, road::RoadLevelHandler& handler) {
    ChoicePanel* panel = BuildChoicePanel(w, "Choice");
    panel->assortment = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
    panel->kindNames = {"red", "blue"};
    handler.gameObject().AddComponent<ChoiceAutoPlayer>()->panel = panel;
  };
  level::SetLevelOptions(buyers > 0 ? shell::CarType::Pickup : shell::CarType::Tractor, std::move(options));
  level::RegisterLevelScenes();
}

struct Played {
  std::vector<double> started, ended;
  int shown = 0, served = 0, cups = 0, wrong = 0, right = 0;
  int pedalFramesInJob = 0, jobFrames = 0;  // frames of a stop's job with the pedal shown, of all
  bool pedalAfter = false;                  // the pedal is back once the level has ended its stops
};

Played PlayToTheCup(const char* scene) {
  shell::SessionData::Reset();
  Report::Clear();
  World w;
  w.MakeCurrent();
  Played p;
  if (!w.LoadScene(scene)) return p;
  ChoicePanel* panel = w.FindObjectOfType<ChoicePanel>(true);
  if (!panel) return p;
  bool wasAnswered = false;
  EventWatch cup("cup_lifted"), started("stop_started"), ended("stop_ended"), shown("wish_shown");
  int shownBefore = 0, openStop = -1;
  bool held = false;
  for (int frame = 0; frame < 60 * 240 && cup.Count() == 0; ++frame) {
    Assets::WaitAll(1.0);
    if (Camera* cam = Camera::main()) {
      Vector2 pedal{cam->pixelWidth() * 0.86f, cam->pixelHeight() * 0.35f};
      bool hold = started.Count() == ended.Count();
      if (hold && !held) Press(pedal, 0);
      if (!hold && held) Release(pedal, 0);
      held = hold;
    }
    w.Frame(1.0f / 60.0f);
    auto* m = w.FindObjectOfType<vehicles::CarControlManager>();
    vehicles::VehicleController* vc = m ? m->Controller() : nullptr;
    const bool pedalShown = vc && vc->gameObject().activeInHierarchy();
    // From the stop's first wish to its end: the panel open, closed, buyers walking up and off.
    const int nowStarted = started.Count(), nowEnded = ended.Count(), nowShown = shown.Count();
    if (nowStarted > nowEnded && openStop != nowStarted) {
      openStop = nowStarted;
      shownBefore = nowShown;
    }
    if (nowStarted > nowEnded && nowShown > shownBefore) {
      ++p.jobFrames;
      p.pedalFramesInJob += pedalShown ? 1 : 0;
    }
    if (nowStarted > 0 && nowStarted == nowEnded) p.pedalAfter = pedalShown;
    // An opening answered by a tap on its right picture.
    bool answered = panel->IsOpen() && panel->Answered();
    if (answered && !wasAnswered) ++p.right;
    wasAnswered = answered;
  }
  for (const ReportEvent& e : Report::Events()) {
    if (e.name == "stop_started") p.started.push_back(e.t);
    if (e.name == "stop_ended") p.ended.push_back(e.t);
    p.shown += e.name == "wish_shown" ? 1 : 0;
    p.served += e.name == "wish_served" ? 1 : 0;
    p.cups += e.name == "cup_lifted" ? 1 : 0;
    p.wrong += e.name == "wrong_choice" ? 1 : 0;
  }
  shell::SessionData::Reset();
  return p;
}

TEST(ServingStop, AStopWithoutBuyersEndsAsSoonAsTheVehicleStands) {
  RegisterServingMission(0);
  Played p = PlayToTheCup("Tractor");
  ASSERT_EQ(p.started.size(), 2u);
  ASSERT_EQ(p.ended.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_LT(p.ended[i] - p.started[i], 0.1) << "stop " << i;
  EXPECT_EQ(p.shown, 0);
  EXPECT_EQ(p.cups, 1);
}

TEST(ServingStop, EveryBuyerIsServedOnceByTapsOnTheScreenThenTheVehicleDrivesOn) {
  RegisterServingMission(3);
  Played p = PlayToTheCup("Pickup");
  ASSERT_EQ(p.started.size(), 2u);
  EXPECT_EQ(p.ended.size(), 2u);
  EXPECT_EQ(p.shown, 6);
  EXPECT_EQ(p.served, 6);
  EXPECT_EQ(p.right, 6) << "each buyer served through a right tap on the panel";
  EXPECT_EQ(p.cups, 1);
  EXPECT_GT(p.jobFrames, 0);
  EXPECT_EQ(p.pedalFramesInJob, 0) << "the pedal is hidden while the child serves";
  EXPECT_TRUE(p.pedalAfter) << "and back when the stop has ended";
}

}  // namespace
}  // namespace missions::kit
