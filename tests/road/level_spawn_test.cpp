// The level's start: the spawner makes the car, seats the driver and lets the handler lift the
// load screen. With the driver's template loaded ahead, all of it happens in the call itself; with
// none, the spawner loads the template, keeps the template's handle in the session (so the next
// level instantiates it again) and seats the driver when the load is done.
#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/core/world.h"
#include "road/player_spawner.h"
#include "road/road_level_handler.h"
#include "shell/scene_transition_controll.h"
#include "shell/session_data.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"

namespace road {
namespace {

using platform::GameObject;
using platform::World;

void RegisterTestTemplates() {
  if (platform::Registry::HasTemplate("LevelTestCar")) return;
  platform::Registry::RegisterTemplate("LevelTestCar", [](GameObject& root) {
    GameObject* body = GameObject::Create("Body", &root.transform());
    body->AddComponent<vehicles::CarModel>();
    auto* v = body->AddComponent<vehicles::Vehicle>();
    GameObject* seat = GameObject::Create("Seat", &body->transform());
    v->SetDriverPoint(seat->AddComponent<characters::PassengerPoint>());
  });
  platform::Registry::RegisterTemplate("LevelTestDriver",
                                       [](GameObject& go) { go.AddComponent<vehicles::SkeletonDriver>(); });
}

struct Level {
  World world;
  RoadLevelHandler* handler = nullptr;
  PlayerSpawner* spawner = nullptr;
  shell::SceneTransitionControll* switcher = nullptr;

  Level() {
    world.MakeCurrent();
    RegisterTestTemplates();
    switcher = shell::SceneTransitionControll::Instance();
    switcher->ShowLoadScreen();
    GameObject* h = world.CreateGameObject("Handler");
    handler = h->AddComponent<RoadLevelHandler>();
    handler->controlManager = world.CreateGameObject("Manager")->AddComponent<vehicles::CarControlManager>();
    spawner = world.CreateGameObject("Spawner")->AddComponent<PlayerSpawner>();
    spawner->carTemplate = "LevelTestCar";
    spawner->characterAssets.dictionary.push_back(
        {shell::CharacterType::Brom, platform::AssetRef::Template("LevelTestDriver")});
    spawner->characterAssets.Build();
    handler->spawner = spawner;
  }
  bool LoadScreenShown() const { return switcher->loadScreen && switcher->loadScreen->activeSelf(); }
  vehicles::Vehicle* Car() const { return spawner->car.Get(); }
};

class LevelSpawnTest : public ::testing::Test {
 protected:
  void SetUp() override { shell::SessionData::Reset(); }
  void TearDown() override { shell::SessionData::Reset(); }
};

TEST_F(LevelSpawnTest, PreloadedDriverSitsAndTheScreenLiftsInTheSameCall) {
  Level level;
  shell::SessionData::RoadCharacterHandle() =
      platform::Assets::LoadNow(platform::AssetRef::Template("LevelTestDriver"));
  ASSERT_TRUE(shell::SessionData::RoadCharacterHandle().IsDone());
  level.spawner->Initialize({5, 1, 0}, nullptr, nullptr);
  ASSERT_TRUE(level.Car());
  EXPECT_TRUE(level.Car()->Driver) << "seated at once";
  EXPECT_TRUE(level.handler->Ready());
  EXPECT_FALSE(level.LoadScreenShown());
  EXPECT_EQ(level.handler->controlInitializations, 1) << "spawner and ContinueInitialize hand over once";
  EXPECT_EQ(level.handler->PlayerCar.Get(), level.Car()->GetComponent<vehicles::BaseCarModel>());
}

TEST_F(LevelSpawnTest, FallbackKeepsTheTemplateHandleForTheNextLevel) {
  {
    Level first;
    first.spawner->Initialize({0, 0, 0}, nullptr, nullptr);
    EXPECT_TRUE(first.LoadScreenShown()) << "the driver is still loading";
    for (int i = 0; i < 120 && !first.handler->Ready(); ++i) {
      platform::Assets::WaitAll(1.0);
      first.world.Frame(1.0f / 60.0f);
    }
    ASSERT_TRUE(first.handler->Ready());
    EXPECT_TRUE(first.Car()->Driver);
    EXPECT_FALSE(first.LoadScreenShown());
  }
  // The level is gone with its driver; the session's handle still gives a new one.
  platform::AssetHandle& kept = shell::SessionData::RoadCharacterHandle();
  ASSERT_TRUE(kept.IsValid());
  EXPECT_TRUE(kept.Result<platform::TemplateAsset>()) << "a template's handle, not an instance's";
  Level again;
  again.spawner->Initialize({0, 0, 0}, nullptr, nullptr);
  EXPECT_TRUE(again.Car()->Driver);
  EXPECT_TRUE(again.handler->Ready());
}

}  // namespace
}  // namespace road
