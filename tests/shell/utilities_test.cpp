#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/services/services.h"
#include "shell/ads_controller.h"
#include "shell/press_button.h"
#include "shell/timer.h"

using namespace platform;
using namespace shell;

namespace {

TEST(TimerTest, FiresOnceWhenItsTimeIsReached) {
  int fired = 0;
  Timer t(1.0f, [&] { ++fired; });
  t.RunTimer(5.0f);  // a new timer does not run
  EXPECT_EQ(fired, 0);
  t.ResetTimer(2.0f);
  for (int step = 1; step <= 3; ++step) {
    t.RunTimer(0.5f);
    EXPECT_EQ(fired, 0) << "step " << step;
  }
  t.RunTimer(0.5f);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(t.TimerIsEnded);
  t.RunTimer(0.5f);
  EXPECT_EQ(fired, 1);
}

TEST(PressButtonTest, HeldDraggedOffAndDisabled) {
  World world;
  PressButton* b = world.CreateGameObject("pedal")->AddComponent<PressButton>();
  int down = 0, press = 0, up = 0;
  b->OnDown = [&] { ++down; };
  b->OnPress = [&] { ++press; };
  b->OnUp = [&] { ++up; };
  PointerEventData e;
  b->OnPointerDown(e);
  b->OnPointerDown(e);  // a second down while held changes nothing
  world.Frame(0.06f);   // three physics steps
  EXPECT_EQ(down, 1);
  EXPECT_EQ(press, 3);
  b->OnPointerExit(e);  // dragged off
  b->OnPointerUp(e);
  EXPECT_EQ(up, 1);

  b->OnPointerDown(e);
  b->SetEnabled(false);  // disabled while held: no OnUp
  b->SetEnabled(true);
  b->OnPointerUp(e);
  EXPECT_EQ(up, 1);
  EXPECT_FALSE(b->pressed);
}

// An advert service that always has an interstitial ready and counts what it shows.
class ReadyAds : public AdvertisingService {
 public:
  void Initialize(std::string_view, std::function<void(bool)> cb) override { cb(true); }
  bool IsInterstitialReady() override { return true; }
  void ShowInterstitial() override {
    ++*shown;
    interstitialClosed.Invoke();
  }
  int* shown;
};

TEST(AdsControllerTest, FortyFiveSecondsOfRealTimeBetweenInterstitials) {
  int shown = 0;
  auto service = std::make_unique<ReadyAds>();
  service->shown = &shown;
  Services::SetAdvertising(std::move(service));
  World world;
  AdsController* ads = AdsController::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(AdsController::Instance(), ads);

  ads->ShowInterstitialAd(false);  // within 45 s of start-up
  EXPECT_EQ(shown, 0);
  ads->ShowInterstitialAd(true);  // leaving a road scene ignores the timer
  EXPECT_EQ(shown, 1);
  world.time().timeScale = 0.0f;  // real time goes on while the game is paused
  for (int i = 0; i < 44 * 60; ++i) world.Frame(1.0f / 60);
  ads->ShowInterstitialAd(false);
  EXPECT_EQ(shown, 1);
  for (int i = 0; i < 61; ++i) world.Frame(1.0f / 60);
  ads->ShowInterstitialAd(false);
  EXPECT_EQ(shown, 2);
  Services::ResetToLocal();
}

TEST(AdsControllerTest, ASecondOneDestroysItself) {
  World world;
  AdsController* first = AdsController::Instance();
  GameObject* extra = world.CreateGameObject("extra ads");
  extra->AddComponent<AdsController>();
  Ref<GameObject> extraRef = extra;
  world.Frame(0.02f);
  EXPECT_FALSE(extraRef);
  EXPECT_EQ(AdsController::Instance(), first);
}

}  // namespace
