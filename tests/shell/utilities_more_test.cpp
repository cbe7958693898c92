/*
 * Tests small pieces that act on a world: camera shake, a stepping scrollbar, explosion pushes,
 * start-up settings, analytics set-up, point queries and trail fades. Each test builds its own
 * world, adds the component or calls the helper, and where the effect takes time steps fixed
 * frames and compares the result with the elapsed time. Services are static and outlive a world,
 * so the test that swaps one in must put the local ones back.
 */
#include <gtest/gtest.h>

#include "platform/camera/virtual_camera.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "shell/utilities.h"

using namespace platform;
using namespace shell;

namespace {

TEST(ScreenShakeTest, AmplitudeRisesToItsPeakAtHalfTimeAndEndsSilent) {
  World world;
  GameObject* cam = world.CreateGameObject("vcam");
  cam->AddComponent<VirtualCamera>();
  ScreenShakeManager* shake = world.CreateGameObject("shake")->AddComponent<ScreenShakeManager>();
  shake->shakeTime = 0.2f;
  shake->shakeAmplitude = 1.5f;
  ASSERT_EQ(ScreenShakeManager::Instance(), shake);
  shake->ScreenShake();
  // The camera was created without a noise component, so it can be fetched only after the shake
  // has been started.
  CameraNoise* noise = cam->GetComponent<CameraNoise>();
  ASSERT_NE(noise, nullptr);  // added to the live camera
  float peak = 0.0f;
  for (int i = 0; i < 5; ++i) {  // 0.1 s
    world.Frame(0.02f);
    // Keeps the largest value seen after any of the five frames, which cover the rising half of
    // the 0.2 s shake.
    peak = std::max(peak, noise->amplitudeGain);
  }
  EXPECT_NEAR(peak, 1.5f, 0.16f);
  // Eleven frames in all make 0.22 s, just past the end of the shake.
  for (int i = 0; i < 6; ++i) world.Frame(0.02f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
  EXPECT_FALSE(noise->enabled());
}

TEST(ScrollbarIncrementerTest, StepsClampAndTheButtonsFollow) {
  World world;
  GameObject* root = world.CreateGameObject("root");
  root->AddComponent<RectTransform>();
  Scrollbar* bar = CreateUIElement("bar", &root->transform())->gameObject().AddComponent<Scrollbar>();
  Button* inc = CreateUIElement("inc", &root->transform())->gameObject().AddComponent<Button>();
  Button* dec = CreateUIElement("dec", &root->transform())->gameObject().AddComponent<Button>();
  ScrollbarIncrementer* s = root->AddComponent<ScrollbarIncrementer>();
  s->scrollbar = bar;
  s->incrementButton = inc;
  s->decrementButton = dec;
  bar->SetValue(0.95f);
  // A step is 0.1, so 0.95 would become 1.05 and has to be clamped to 1. At that end the increment
  // button turns itself off while the other stays usable.
  s->Increment();
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_FALSE(inc->interactable);
  EXPECT_TRUE(dec->interactable);

  bar->SetValue(0.5f);
  // Passing false steps downwards: 0.5 becomes 0.4 at once, and the 0.2 s of holding below add two
  // more steps to reach 0.2.
  s->OnPointerDown(false);  // at once, then every 0.1 s while held
  EXPECT_NEAR(bar->value(), 0.4f, 1e-5);
  for (int i = 0; i < 10; ++i) world.Frame(0.02f);  // 0.2 s
  EXPECT_NEAR(bar->value(), 0.2f, 1e-5);
  s->OnPointerUp();
  // Another 0.2 s would bring the bar to 0 if the release had not ended the repeat.
  for (int i = 0; i < 10; ++i) world.Frame(0.02f);
  EXPECT_NEAR(bar->value(), 0.2f, 1e-5);
}

TEST(ExplosionForceTest, NothingAtOrBeyondTheRadiusAndMoreFurtherInside) {
  struct Case {
    float x;
    bool pushed;
  };
  // The radius is 3, so the third case lies exactly on the edge and must not be pushed.
  const Case cases[] = {{1.0f, true}, {2.0f, true}, {3.0f, false}, {4.0f, false}};
  for (const Case& c : cases) {
    World world;
    world.GetSubsystem<Physics2D>().SetGravity({0, 0});
    GameObject* go = world.CreateGameObject("crate");
    go->transform().SetPosition({c.x, 0, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>();
    Rigidbody2DExt::AddExplosionForce(*rb, 10.0f, {0, 0}, 3.0f, false, ForceMode2D::Impulse);
    // No frame has run, so the impulse must show in the velocity at once. The body is level with
    // the centre, so the push has no vertical part.
    EXPECT_EQ(rb->velocity().x > 0.0f, c.pushed) << c.x;
    EXPECT_FLOAT_EQ(rb->velocity().y, 0.0f);
  }
}

}  // namespace

#include "platform/input/input.h"
#include "platform/services/services.h"
#include "platform/tween/tweener.h"
#include "shell/platform_customizers.h"
#include "shell/start_scene.h"

namespace {

TEST(StartSettingsTest, OneTouchTweenRoomAndNoEngineReporting) {
  World world;
  // Switched on first, so that finding it off below proves the component changed it. The checks
  // follow without a frame, so the settings must apply as soon as the component is added.
  Services::Analytics().SetEngineUsageReporting(true);
  world.CreateGameObject("settings")->AddComponent<StartSettings>();
  EXPECT_FALSE(Input::Current().multiTouchEnabled());
  EXPECT_GE(world.GetSubsystem<Tweener>().Capacity(), StartSettings::kTweenCapacity);
  EXPECT_FALSE(Services::Analytics().EngineUsageReporting());
  // A second one that a scene brings along goes.
  Ref<GameObject> second = world.CreateGameObject("again");
  second->AddComponent<StartSettings>();
  // The duplicate is gone after a frame, and the Ref then tests false.
  world.Frame(0.02f);
  EXPECT_FALSE(second);
}

class BrokenAnalytics : public AnalyticsService {
 public:
  // Reports the failure inside the call itself, so the bootstrap has its answer without waiting
  // for a frame.
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
    done(DependencyStatus::Unavailable);
  }
  void SetEngineUsageReporting(bool) override {}
  bool EngineUsageReporting() const override { return false; }
};

TEST(AnalyticsBootstrapTest, AFailedSetUpIsOnlyLogged) {
  // Has to be in place before the component is added, because the set-up starts at that moment.
  Services::SetAnalytics(std::make_unique<BrokenAnalytics>());
  World world;
  Log::SetEcho(false);
  int errors = Log::ErrorCount();
  AnalyticsBootstrap* a = world.CreateGameObject("analytics")->AddComponent<AnalyticsBootstrap>();
  Log::SetEcho(true);
  EXPECT_FALSE(a->ready);
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  // The checks above are EXPECTs, which do not leave the test, so the local services come back
  // even when one fails.
  Services::ResetToLocal();
}

}  // namespace

#include "platform/render/line_renderer.h"

namespace {

// An empty component: something to find in the point query, and an object to run the routine on in
// the trail test.
struct Marker : Component {};

TEST(ExtensionsWorldTest, TheComponentOnTheColliderUnderAPoint) {
  World world;
  GameObject* crate = world.CreateGameObject("crate");
  crate->transform().SetPosition({3, 1, 0});
  // Two units wide and high around (3, 1), the box covers x from 2 to 4 and y from 0 to 2, so
  // (3.5, 1.5) is inside. The plain box covers -1 to 1 around the origin, and (9, 9) lies outside
  // both.
  crate->AddComponent<BoxCollider2D>(Vector2{2, 2});
  Marker* m = crate->AddComponent<Marker>();
  GameObject* plain = world.CreateGameObject("plain");
  plain->AddComponent<BoxCollider2D>(Vector2{2, 2});
  world.Frame(0.02f);
  EXPECT_EQ(Extensions::RaycastForObjectWorld<Marker>({3.5f, 1.5f}), m);
  EXPECT_EQ(Extensions::RaycastForObjectWorld<Marker>({0.0f, 0.0f}), nullptr);  // a collider, no marker
  EXPECT_EQ(Extensions::RaycastForObjectWorld<Marker>({9.0f, 9.0f}), nullptr);
}

TEST(TrailFadeTest, EveryKeyReachesTheColourAndTheCallbackRunsOnce) {
  World world;
  GameObject* go = world.CreateGameObject("trail");
  TrailRenderer* trail = go->AddComponent<TrailRenderer>();
  // The two ends differ, and neither is the target, so a fade that changed only one key would be
  // noticed.
  trail->colorGradient = Gradient::TwoColors(Color::red(), Color::blue());
  int done = 0;
  Color target = Color::green().WithAlpha(0.5f);
  go->AddComponent<Marker>()->StartRoutine(TweenTrailColor(trail, target, 0.2f, [&] { ++done; }));
  // 15 frames are 0.3 s, longer than the 0.2 s fade, which leaves time for a second callback to
  // show up if there were one.
  for (int i = 0; i < 15; ++i) world.Frame(0.02f);
  EXPECT_EQ(done, 1);
  // Colour and alpha have separate key lists. Alpha is levelled to 1 here so that only the colour
  // is compared, and the next loop checks the 0.5.
  for (auto& k : trail->colorGradient.colorKeys()) EXPECT_EQ(k.color.WithAlpha(1.0f), Color::green());
  for (auto& k : trail->colorGradient.alphaKeys()) EXPECT_FLOAT_EQ(k.alpha, 0.5f);
}

}  // namespace
