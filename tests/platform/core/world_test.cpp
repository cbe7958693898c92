/*
 * Drives a World by hand, frame by frame, and checks scene loading, template instances and fixed
 * steps, then the event list, the seeded random source and the math helpers by themselves. Scenes
 * and templates are registered by name as builder functions, and a load or an Instantiate runs the
 * builder against the world. The registry, the log, the report and the counters below are static
 * and outlive a World, so the fixture resets what its tests compare, and the log tests measure
 * error counts from a starting value.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/events.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"

using namespace platform;

namespace {

// The count is static, so a test can tell that Awake ran on objects built inside a scene or
// template without holding a pointer to them.
struct Counter : Component {
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};

struct Keeper : Component {
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

// Runs again before each fixture test. Repeating a registration from the same place counts as the
// same one, so this adds no errors to the log.
void RegisterTestScenes() {
  Registry::RegisterScene("TestA", [](World& w) {
    GameObject* go = w.CreateGameObject("a-root");
    go->AddComponent<Counter>();
    w.CreateGameObject("a-child", &go->transform());
  });
  Registry::RegisterScene("TestB", [](World& w) { w.CreateGameObject("b-root"); });
  Registry::RegisterTemplate("Crate", [](GameObject& root) {
    root.transform().SetLocalPosition({1, 2, 0});
    GameObject* lid = GameObject::Create("lid", &root.transform());
    lid->transform().SetLocalPosition({0, 1, 0});
    root.AddComponent<Counter>();
  });
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestScenes();
    Counter::awakes = 0;
    Keeper::destroyed = 0;
    Report::Clear();
  }
  World world;
};

TEST_F(WorldTest, AsyncLoadStopsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = world.LoadSceneAsync("TestA");
  ASSERT_TRUE(op);
  // Cleared before the first Frame, so the load is held from the start. Five frames later the
  // progress rests at 0.9 and the builder has not run, hence no "a-root".
  op->allowSceneActivation = false;
  bool completed = false;
  op->completed.AddListener([&] { completed = true; });
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  for (int i = 0; i < 5; ++i) world.Frame(0.02f);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world.Find("a-root"), nullptr);

  op->allowSceneActivation = true;
  world.Frame(0.02f);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(completed);
  EXPECT_EQ(world.ActiveSceneName(), "TestA");
  EXPECT_NE(world.Find("a-child"), nullptr);
  EXPECT_EQ(Counter::awakes, 1);
  ASSERT_FALSE(Report::Events().empty());
  EXPECT_EQ(Report::Events().back().name, "scene_loaded");
}

TEST_F(WorldTest, SingleModeLoadKeepsOnlyPersistentObjects) {
  world.LoadScene("TestA");
  GameObject* keeper = world.CreateGameObject("keeper");
  keeper->AddComponent<Keeper>();
  GameObject* keeperChild = world.CreateGameObject("keeper-child", &keeper->transform());
  world.DontDestroyOnLoad(keeperChild);  // marks its root
  // A Ref and not a raw pointer: the next load destroys the object, and the Ref then tests false
  // where a pointer would dangle.
  Ref<GameObject> aRoot = world.Find("a-root");

  world.LoadScene("TestB");
  EXPECT_FALSE(aRoot);
  EXPECT_NE(world.Find("keeper"), nullptr);
  EXPECT_NE(world.Find("b-root"), nullptr);
  EXPECT_EQ(Keeper::destroyed, 0);
  EXPECT_EQ(world.ActiveSceneName(), "TestB");
}

TEST_F(WorldTest, UnknownSceneAndTemplateAreRefusedWithAnError) {
  Log::SetEcho(false);
  // The error count belongs to the whole process, so the test compares against its value on entry.
  // Echo is off to keep the two expected errors out of the test output.
  int before = Log::ErrorCount();
  EXPECT_EQ(world.LoadSceneAsync("NoSuchScene"), nullptr);
  EXPECT_EQ(world.Instantiate("NoSuchTemplate"), nullptr);
  EXPECT_EQ(Log::ErrorCount(), before + 2);
  Log::SetEcho(true);
}

namespace {
void BuildTwiceA(World& w) { w.CreateGameObject("a"); }
void BuildTwiceB(World& w) { w.CreateGameObject("b"); }
}  // namespace

// A scene's name is taken once: the same registration again (a setup run twice) is harmless; any
// other registration under that name is an error line and the first stays, whatever the order.
TEST_F(WorldTest, ASceneNameRegisteredTwiceFromElsewhereIsAnErrorAndTheFirstStays) {
  Log::SetEcho(false);
  int before = Log::ErrorCount();
  EXPECT_TRUE(Registry::RegisterScene("TwiceFn", BuildTwiceA));
  EXPECT_TRUE(Registry::RegisterScene("TwiceFn", BuildTwiceA)) << "the same function again";
  EXPECT_EQ(Log::ErrorCount(), before);
  EXPECT_FALSE(Registry::RegisterScene("TwiceFn", BuildTwiceB)) << "another function";
  EXPECT_EQ(Log::ErrorCount(), before + 1);
  // Each call returns a closure made by the same lambda expression, so both have one type and
  // count as the same registration. The lambda written out two lines below has a type of its own
  // and is refused.
  auto lambda = [] { return [](World& w) { w.CreateGameObject("lambda"); }; };
  EXPECT_TRUE(Registry::RegisterScene("TwiceLambda", lambda()));
  EXPECT_TRUE(Registry::RegisterScene("TwiceLambda", lambda())) << "the same lambda from the same place";
  EXPECT_FALSE(Registry::RegisterScene("TwiceLambda", [](World& w) { w.CreateGameObject("other"); }));
  EXPECT_EQ(Log::ErrorCount(), before + 2);
  Log::SetEcho(true);
  ASSERT_TRUE(world.LoadScene("TwiceFn"));
  EXPECT_TRUE(world.Find("a")) << "the first registration stays";
  EXPECT_FALSE(world.Find("b"));
  Registry::ReplaceScene("TwiceFn", BuildTwiceB);
  ASSERT_TRUE(world.LoadScene("TwiceFn"));
  EXPECT_TRUE(world.Find("b")) << "a deliberate replacement";
}

TEST_F(WorldTest, TemplateInstanceKeepsItsNameAndTakesPlacement) {
  GameObject* parent = world.CreateGameObject("parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  GameObject* a = world.Instantiate("Crate");
  // The placement is given in world space: under a parent at x = 10 the crate still ends at x = 3.
  // Without a placement, as for a, the template's own (1, 2, 0) stands.
  GameObject* b = world.Instantiate("Crate", Vector3{3, 4, 0}, 90.0f, &parent->transform());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name, "Crate");
  EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 0}));
  EXPECT_EQ(b->transform().parent(), &parent->transform());
  EXPECT_NEAR(b->transform().position().x, 3, 1e-5);
  // The lid sits at local (0, 1). A turn of 90 degrees carries that to (-1, 0), so its world x is
  // 3 - 1 = 2.
  EXPECT_NEAR(b->transform().Find("lid")->position().x, 2, 1e-5);  // lid turned with its crate
  EXPECT_EQ(Counter::awakes, 2);
}

TEST_F(WorldTest, FixedStepsFollowGameTimeAndAreCappedPerFrame) {
  world.Frame(0.1f);
  // Five steps in 0.1 s means a step of 0.02 s. At half speed the next 0.1 s is 0.05 s of game
  // time, which gives two more steps and leaves 0.01 s over.
  EXPECT_EQ(world.time().fixedStepCount, 5);
  world.time().timeScale = 0.5f;
  world.Frame(0.1f);
  EXPECT_EQ(world.time().fixedStepCount, 7);
  EXPECT_NEAR(world.time().time, 0.15, 1e-6);
  world.time().timeScale = 1.0f;
  // A frame of two seconds is clamped and runs at most the cap of steps; nothing piles up.
  world.Frame(2.0f);
  EXPECT_EQ(world.time().fixedStepCount, 7 + world.time().maxFixedStepsPerFrame);
  world.Frame(0.02f);
  EXPECT_LE(world.time().fixedStepCount, 7 + world.time().maxFixedStepsPerFrame + 2);
  // Real time is neither scaled nor clamped: 0.1 + 0.1 + 2.0 + 0.02 = 2.22.
  EXPECT_NEAR(world.time().realtimeSinceStartup, 2.22, 1e-5);
}

TEST(Events, ListenersMayRemoveThemselvesAndOneShotClears) {
  Event<int> ev;
  int a = 0, b = 0;
  // Declared ahead of the listener, which captures it by reference and reads it during Invoke,
  // when AddListener has already stored the id. The first Invoke adds 2 to a and removes the
  // listener, so the 3 reaches b alone.
  ListenerId ida = 0;
  ida = ev.AddListener([&](int v) {
    a += v;
    ev.RemoveListener(ida);
  });
  ev.AddListener([&](int v) { b += v; });
  ev.Invoke(2);
  ev.Invoke(3);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 5);
  ev.InvokeOnce(1);
  EXPECT_EQ(b, 6);
  EXPECT_EQ(ev.ListenerCount(), 0u);
  Action<> empty;
  empty();  // does nothing
  EXPECT_FALSE(empty);
}

TEST(RandomTest, RangesAndReproducibility) {
  RandomSource r(42), same(42), other(43);
  std::set<int> seen;
  bool differs = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(0, 4);
    EXPECT_EQ(v, same.Range(0, 4));
    differs |= v != other.Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);  // the upper bound is excluded
    seen.insert(v);
    float f = r.Range(-1.0f, 1.0f);
    // The result is dropped, but the draw is needed: it keeps this source in step with r, or the
    // next integers would no longer match.
    same.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(differs);
  // An empty range gives its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(MathTest, FixedSemantics) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 5.0f), (Vector2{3, 4}));
  // The distance is 5, so a step of 2.5 goes half way. The step of 5 above lands on the target
  // itself.
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), (Vector2{1.5f, 2.0f}));
  EXPECT_EQ(Vector2{}.Normalized(), (Vector2{}));
  // The short way round from 350 to 10 crosses zero: +20, not -340.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 2, 5), 2);
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90, 1e-4);
}

}  // namespace
