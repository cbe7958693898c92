// A vehicle's road scene built whole in a world of the test's own: the road is laid, the car and
// its driver are there in the first frames, the tween pool is sized for a level, and the follow
// camera has the car.
#include <gtest/gtest.h>

#include "level/level_scenes.h"
#include "platform/assets/assets.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/tween/tweener.h"
#include "road/camera_controller.h"
#include "road/level_generator.h"
#include "road/player_spawner.h"
#include "road/road_level_handler.h"
#include "shell/session_data.h"
#include "vehicles/vehicle.h"

namespace level {
namespace {

TEST(LevelScene, EveryVehicleHasARoadScene) {
  RegisterLevelScenes();
  for (int i = 0; i < shell::kCarTypeCount; ++i) {
    EXPECT_TRUE(platform::Registry::HasScene(shell::Name(static_cast<shell::CarType>(i)))) << i;
  }
}

TEST(LevelScene, TaxiLevelStartsWithCarDriverAndCamera) {
  RegisterLevelScenes();
  shell::SessionData::Reset();
  platform::Report::Clear();
  platform::World w;
  w.MakeCurrent();
  ASSERT_TRUE(w.LoadScene("Taxi"));
  // The frames run faster than real time: let the loader's workers finish between them.
  for (int i = 0; i < 30; ++i) {
    platform::Assets::WaitAll(1.0);
    w.Frame(1.0f / 60.0f);
  }
  road::RoadLevelHandler* h = road::RoadLevelHandler::LevelHandler();
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->Ready());
  ASSERT_TRUE(h->Generator());
  EXPECT_GT(h->Generator()->GeneratedTiles.Count(), 3);
  vehicles::Vehicle* car = h->Spawner()->car.Get();
  ASSERT_TRUE(car);
  EXPECT_TRUE(car->Driver) << "the driver sits in the car";
  ASSERT_TRUE(platform::Tweener::Current());
  EXPECT_GE(platform::Tweener::Current()->Capacity(), 6000);
  auto* cam = w.FindObjectOfType<road::CameraController>();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->car.Get(), h->PlayerCar.Get());
  int ready = 0;
  for (auto& e : platform::Report::Events()) ready += e.name == "level_ready" ? 1 : 0;
  EXPECT_EQ(ready, 1);
  shell::SessionData::Reset();
}

}  // namespace
}  // namespace level
