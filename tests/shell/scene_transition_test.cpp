/*
 * Drives the scene switcher through loads, delays, restarts and refusals in a world with five
 * registered scenes. A test asks for a switch, runs frames until the load is over and then checks
 * the active scene. Along the way it looks at what the switch touches: the load screen, the
 * gameplay sound block, the time scale and the adverts. The advert service is shared static state,
 * so the fixture replaces it before the first scene loads and restores it afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/services.h"
#include "shell/audio_controller.h"
#include "shell/scene_transition_controll.h"

using namespace platform;
using namespace shell;

namespace {

int g_interstitials = 0;

class CountingAds : public AdvertisingService {
 public:
  void Initialize(std::string_view, std::function<void(bool)> cb) override { cb(true); }
  bool IsInterstitialReady() override { return true; }
  // The close event fires inside this call, so a caller that waits for it must be listening before
  // it shows the advert.
  void ShowInterstitial() override {
    ++g_interstitials;
    interstitialClosed.Invoke();
  }
};

class SwitcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Menu", "CharacterSelection", "CarScene", "Taxi", "Garage"}) {
      // Each scene gets an object of the same name, which lets the restart test look it up and
      // tell an old copy from a new one.
      Registry::RegisterScene(name, [](World& w) { w.CreateGameObject("scene-object"); });
    }
    g_interstitials = 0;
    Services::SetAdvertising(std::make_unique<CountingAds>());
    world.LoadScene("Menu");
    switcher = SceneTransitionControll::Instance();
  }
  void TearDown() override { Services::ResetToLocal(); }
  // Runs at least one frame and returns at the first idle one. It gives up silently after
  // maxFrames, so callers have to check the scene themselves. A delayed switch that is still
  // waiting counts as idle.
  void RunUntilIdle(int maxFrames = 200) {
    for (int i = 0; i < maxFrames; ++i) {
      world.Frame(1.0f / 60);
      if (switcher->loadIsComplete && !world.IsLoading()) return;
    }
  }
  World world;
  SceneTransitionControll* switcher = nullptr;
};

TEST_F(SwitcherTest, LoadsShowingTheLoadScreenAndBlockingGameplaySound) {
  int starts = 0, completes = 0;
  switcher->OnLoadStart.AddListener([&] { ++starts; });
  switcher->OnLoadComplete.AddListener([&] { ++completes; });
  switcher->SwitchScene(GameScene::CharacterSelection);
  EXPECT_FALSE(switcher->loadIsComplete);
  EXPECT_TRUE(switcher->loadScreen->activeSelf());
  EXPECT_TRUE(AudioController::Instance()->GameplaySoundBlocked);
  RunUntilIdle();
  EXPECT_EQ(world.ActiveSceneName(), "CharacterSelection");
  EXPECT_FALSE(AudioController::Instance()->GameplaySoundBlocked);
  EXPECT_TRUE(switcher->loadScreen->activeSelf());  // the new scene's handler hides it
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  switcher->SwitchScene(GameScene::Menu);
  RunUntilIdle();
  EXPECT_EQ(completes, 1);  // one-shot listeners
}

TEST_F(SwitcherTest, ASecondSwitchDuringALoadIsDroppedButStillResetsTimeAndRunsTheHook) {
  int hooks = 0;
  switcher->carClearAction = [&] { ++hooks; };
  switcher->SwitchScene(GameScene::Garage);
  // Set after the first switch, so the reset to 1 can only come from the second call, the one
  // whose load is dropped.
  Time::SetTimeScale(0.0f);
  switcher->SwitchScene(GameScene::CarScene);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(hooks, 1);
  EXPECT_FALSE(static_cast<bool>(switcher->carClearAction));
  RunUntilIdle();
  EXPECT_EQ(world.ActiveSceneName(), "Garage");
}

TEST_F(SwitcherTest, AnImmediateSwitchAbandonsADelayedOne) {
  switcher->SwitchSceneDelayed(GameScene::Garage, 1.0f);
  world.Frame(1.0f / 60);
  switcher->SwitchScene(GameScene::CharacterSelection);
  // 200 frames are about 3.3 s, far past the one-second delay, so a surviving request would have
  // ended in Garage. RunUntilIdle would stop too early to show that.
  for (int i = 0; i < 200; ++i) world.Frame(1.0f / 60);
  EXPECT_EQ(world.ActiveSceneName(), "CharacterSelection");
}

TEST_F(SwitcherTest, ADelayedSwitchHappensAfterItsDelay) {
  switcher->SwitchSceneDelayed(CarType::Taxi, 1.0f);
  for (int i = 0; i < 50; ++i) world.Frame(1.0f / 60);
  EXPECT_TRUE(switcher->loadIsComplete);
  // 50 frames are only 0.83 s, so the switcher still counts as idle and this returns after a
  // single frame. The 20 further frames reach about 1.18 s, which covers the delay and the load.
  RunUntilIdle(100);
  for (int i = 0; i < 20; ++i) world.Frame(1.0f / 60);
  EXPECT_EQ(world.ActiveSceneName(), "Taxi");
}

TEST_F(SwitcherTest, RestartFromARoadSceneReloadsItAndIgnoresTheAdvertTimer) {
  switcher->SwitchScene(CarType::Taxi);
  RunUntilIdle();
  EXPECT_EQ(g_interstitials, 0);  // leaving the menu within 45 s of start-up
  // A Ref tests false once its object is destroyed, so it shows whether the scene was really
  // rebuilt under the same name.
  Ref<GameObject> before = world.Find("scene-object");
  switcher->SwitchScene(GameScene::Restart);
  RunUntilIdle();
  EXPECT_EQ(world.ActiveSceneName(), "Taxi");
  EXPECT_FALSE(before);  // a fresh copy of the scene
  EXPECT_EQ(g_interstitials, 1);
}

TEST_F(SwitcherTest, ASceneThatIsNotInTheCatalogueIsRefusedAndNothingSticks) {
  Log::SetEcho(false);
  int errors = Log::ErrorCount();
  switcher->SwitchScene(std::string("NoSuchScene"));
  Log::SetEcho(true);
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_TRUE(switcher->loadIsComplete);
  EXPECT_FALSE(switcher->loadScreen->activeSelf());
  // The fixture loads Menu through the world and not the switcher, so the name is still the
  // initial one; the refused switch must not change it.
  EXPECT_EQ(switcher->currentScene, "Start");
  switcher->SwitchScene(GameScene::CharacterSelection);  // later switches still work
  RunUntilIdle();
  EXPECT_EQ(world.ActiveSceneName(), "CharacterSelection");
}

TEST_F(SwitcherTest, TimeScaleIsOneInTheNewScene) {
  Time::SetTimeScale(0.25f);
  switcher->SwitchScene(GameScene::CharacterSelection);
  RunUntilIdle();
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
