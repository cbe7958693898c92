// The cup ceremony and the balloon bonus: the order of the ceremony's steps and its one scene
// switch, the end panel's time scale, loot counted once; balloons driven by their fields, popped
// under the finger, recycled at the top line, and the effect ring reused in turn.
#include <gtest/gtest.h>

#include "characters/road_character.h"
#include "characters/route_container.h"
#include "characters/sub_path.h"

#include <cmath>
#include <string>
#include <vector>

#include "finish/balloons.h"
#include "finish/finish_cup.h"
#include "platform/assets/assets.h"
#include "platform/core/report.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "shell/scene_transition_controll.h"
#include "shell/session_data.h"
#include "vehicles/vehicle.h"

namespace finish {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using platform::World;

// Shared set-up for the tests below. Each test gets its own World, builds a small scene in it by
// hand and moves time on with Run. What happened is then read either from the objects or, once a
// scene switch has taken them away, from the events kept by the Report. BonusTest, BalloonTest and
// GeneratorTest derive from it and add their own builders.
class FinishTest : public ::testing::Test {
 protected:
  // Clearing the report here is what lets Count and TimeOf speak of one test alone. The scene is
  // registered behind a check because the registry is reached through static calls and not through
  // this test's world, so an earlier test may have filled it already.
  void SetUp() override {
    world.MakeCurrent();
    platform::Report::Clear();
    shell::SessionData::Reset();
    if (!platform::Registry::HasScene("CharacterSelection")) {
      platform::Registry::RegisterScene("CharacterSelection", [](World& w) { w.CreateGameObject("Selection"); });
    }
    RegisterTemplates();
  }
  // Time moves in whole frames of 1/60 s, rounded to the nearest: 2.9 s is 174 frames and 0.05 s
  // is 3. A span shorter than half a frame runs nothing.
  void Run(float seconds) {
    int n = static_cast<int>(std::lround(seconds * 60.0f));
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
    return n;
  }
  // Gives the time of the first event of that name, or -1 when there is none. The tests that
  // compare times also check the count of the event, so that a missing one is not taken for an
  // early one.
  double TimeOf(const std::string& name) const {
    for (auto& e : platform::Report::Events()) {
      if (e.name == name) return e.t;
    }
    return -1.0;
  }
  // Only the first name is checked before both are registered, so the two templates must stay
  // together. The balloon has its renderer on a child, as the drawn balloon in a later test does,
  // and the pop effect must be played by hand because it does not start by itself.
  static void RegisterTemplates() {
    if (platform::Registry::HasTemplate("TestBalloon")) return;
    platform::Registry::RegisterTemplate("TestBalloon", [](GameObject& go) {
      GameObject* art = GameObject::Create("Visuals", &go.transform());
      art->AddComponent<platform::SpriteRenderer>();
      go.AddComponent<ParticleBalloon>();
    });
    platform::Registry::RegisterTemplate(
        "TestPop", [](GameObject& go) { go.AddComponent<platform::ParticleSystem>()->main.playOnAwake = false; });
  }

  // A finish with a vehicle whose driver has no rig (so no hand bone), an exit and a cup route.
  FinishCup* MakeFinish(bool withDriver) {
    GameObject* fgo = world.CreateGameObject("Finish");
    auto* cup = fgo->AddComponent<FinishCup>();
    GameObject* cupGo = world.CreateGameObject("Cup");
    // The cup stands well past the end of the cup route at x 8, so a cup that was moved can be
    // told from one still in its place at x 20.
    cupGo->transform().SetPosition({20, 1.4f, 0});
    cup->cup = cupGo;
    GameObject* body = world.CreateGameObject("Body");
    vehicle = body->AddComponent<vehicles::Vehicle>();
    GameObject* exit = world.CreateGameObject("Exit", &body->transform());
    GameObject* door = world.CreateGameObject("ToDoor", &exit->transform());
    // The exit route ends at x 2 and the cup route at x 8; the walking test checks the driver
    // against both numbers.
    world.CreateGameObject("Door", &door->transform())->transform().SetPosition({2, 0, 0});
    door->AddComponent<characters::SubPath>();
    exit->AddComponent<characters::RouteContainer>();
    vehicle->exitRoute = exit;
    // Without a driver both the vehicle's Driver and the fixture's own pointer stay null.
    if (withDriver) {
      GameObject* d = world.CreateGameObject("Driver", &body->transform());
      driver = d->AddComponent<vehicles::SkeletonDriver>();
      vehicle->Driver = driver;
    }
    GameObject* route = world.CreateGameObject("CupRoute");
    GameObject* toCup = world.CreateGameObject("ToCup", &route->transform());
    world.CreateGameObject("Point", &toCup->transform())->transform().SetPosition({8, 0, 0});
    toCup->AddComponent<characters::SubPath>()->subpathLoopedAnimation = "walk";
    cup->driverExitRoute = route->AddComponent<characters::RouteContainer>();
    GameObject* canvasGo = world.CreateGameObject("FinalCanvas");
    canvas = canvasGo->AddComponent<FinalCanvas>();
    cup->finalCanvas = canvas;
    GameObject* genGo = world.CreateGameObject("Generator");
    // This generator has no templates or end points of its own. The ceremony tests only ask
    // whether it was switched on; MakeBonus puts a working one in its place.
    genGo->SetActive(false);
    balloons = genGo->AddComponent<BalloonGenerator>();
    genGo->SetActive(true);
    cup->balloons = balloons;
    cup->TargetVehicle = vehicle;
    return cup;
  }

  World world;
  // These point at objects that belong to the world and do not own them. A test must not use them
  // after running past the scene switch.
  vehicles::Vehicle* vehicle = nullptr;
  vehicles::SkeletonDriver* driver = nullptr;
  FinalCanvas* canvas = nullptr;
  BalloonGenerator* balloons = nullptr;
};

TEST_F(FinishTest, CeremonyRunsInOrderAndSwitchesOnce) {
  FinishCup* cup = MakeFinish(true);
  // The count is compared with its value before the ceremony, so the check needs one added rating
  // and not a particular total.
  int rated = shell::SessionData::rateCount();
  cup->GoToCupDelayed();
  cup->GoToCupDelayed();  // two finish triggers
  Run(2.9f);
  EXPECT_TRUE(vehicle->Driver) << "the driver waits in the car for exitDelay";
  Run(0.2f);
  EXPECT_FALSE(vehicle->Driver);
  EXPECT_EQ(cup->Driver.Get(), driver);
  EXPECT_EQ(driver->transform().parent(), nullptr) << "the driver leaves the vehicle";
  EXPECT_EQ(driver->lastAnimation, "walk");
  EXPECT_FALSE(vehicle->ExitRoute()->transform().parent()) << "the exit route stays in the world";
  // The clock now stands at 4.1 s: the driver is out, but the balloons still have their own delay
  // to wait. The next run brings it to 6.2 s, when they must be flying.
  Run(1.0f);
  EXPECT_TRUE(balloons->IsActive() == false);
  Run(2.1f);
  EXPECT_TRUE(balloons->IsActive()) << "balloons at exitDelay + balloonDelay";
  EXPECT_TRUE(cup->CupTaken()) << "an 8-unit walk is over";
  EXPECT_TRUE(cup->FinalStarted());
  Run(12.0f);  // the scene switch takes the finish away: only the report and the session remain
  EXPECT_EQ(Count("cup_lifted"), 1);
  EXPECT_EQ(shell::SessionData::rateCount(), rated + 1);
  EXPECT_EQ(Count("scene_switch"), 1);
  EXPECT_GT(TimeOf("scene_switch"), TimeOf("cup_lifted") + 5.9);
}

// A driver that is a road character climbs out along the vehicle's exit route, walks the cup
// route's paths in order (through every way-point), and holds the cup at its own size and angle.
TEST_F(FinishTest, ARoadCharacterDriverWalksTheExitThenTheCupRouteAndHoldsTheCupItsWay) {
  FinishCup* cup = MakeFinish(true);
  auto* walker = driver->gameObject().AddComponent<characters::RoadCharacter>();
  // The fixture registers no cloud template, so the walker is left without the name of one.
  walker->cloudPrefab.clear();
  walker->cupScale = 0.7f;
  walker->cupRotation = 12.0f;
  int doneWithPaths = 0;
  std::vector<float> reached;
  for (characters::SubPath* p : {vehicle->ExitRoute()->GetComponent<characters::RouteContainer>()->subPaths[0].Get(),
                                 cup->driverExitRoute->subPaths[0].Get()}) {
    ASSERT_TRUE(p);
    // The action notes where the driver stands each time a path calls it. It holds the counter and
    // the list by reference, which works because both live until the test ends, after the last
    // frame is run.
    p->SubPathStartAction = [&, p] {
      ++doneWithPaths;
      reached.push_back(driver->transform().position().x);
    };
  }
  cup->GoToCupDelayed();
  // At 3.05 s the driver has only just left the car, so the exit route's action has been called
  // and the cup route's has not.
  Run(3.05f);
  EXPECT_EQ(doneWithPaths, 1) << "the exit route first";
  Run(4.0f);
  EXPECT_EQ(doneWithPaths, 2) << "then the cup route";
  ASSERT_EQ(reached.size(), 2u);
  EXPECT_NEAR(reached[1], 2.0f, 0.05f) << "the cup route starts where the exit route ends";
  EXPECT_TRUE(cup->CupTaken());
  EXPECT_NEAR(driver->transform().position().x, 8.0f, 0.05f);
  EXPECT_EQ(cup->HoldOfDriver().scale, 0.7f) << "the driver's own cup size";
  EXPECT_EQ(cup->HoldOfDriver().rotation, 12.0f);
}

// With nobody to walk, the cup counts as taken within 4 s but is not moved or tied to a bone. The
// later steps must still follow, each once.
TEST_F(FinishTest, WithoutDriverTheCupStaysAndTheCeremonyGoesOn) {
  FinishCup* cup = MakeFinish(false);
  cup->GoToCupDelayed();
  Run(4.0f);
  EXPECT_TRUE(cup->CupTaken());
  EXPECT_EQ(cup->cup->transform().position().x, 20.0f);
  EXPECT_EQ(cup->cupBone, nullptr);
  Run(8.0f);
  EXPECT_EQ(Count("cup_lifted"), 1);
  EXPECT_EQ(Count("scene_switch"), 1);
}

TEST_F(FinishTest, ContinueBeforeTheDelayedSwitchSwitchesOnce) {
  FinishCup* cup = MakeFinish(false);
  cup->GoToCupDelayed();
  Run(4.5f);
  ASSERT_EQ(Count("cup_lifted"), 1);
  canvas->Continue();
  // Long enough for the delayed switch to fall due as well; it must not add a second one to the
  // switch made by Continue.
  Run(8.0f);
  EXPECT_EQ(Count("scene_switch"), 1);
}

// No frame is run here, so the ceremony stays at its start and only the canvas changes the time
// scale. Both ways back to normal speed are tried. The scale is reached through static calls and
// SetUp does not set it, so the test should end with it at 1.
TEST_F(FinishTest, SpeedUpAndContinueSetTheTimeScale) {
  FinishCup* cup = MakeFinish(false);
  cup->GoToCupDelayed();
  canvas->SpeedUp();
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), FinalCanvas::speedUpValue);
  canvas->ResetTimeSpeed();
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
  canvas->SpeedUp();
  canvas->ShowContinueButton();
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
}

// A bonus of four balloons that each rise once, for about eight seconds, through a 40-unit sky.
class BonusTest : public FinishTest {
 protected:
  // Call it after MakeFinish, whose generator it replaces, and before the ceremony starts.
  BalloonGenerator* MakeBonus(FinishCup* cup) {
    GameObject* go = world.CreateGameObject("Bonus");
    // The object stays inactive until its fields are set, because the generator makes its balloons
    // from count and balloonPrefabs at the moment it is switched on.
    go->SetActive(false);
    auto* g = go->AddComponent<BalloonGenerator>();
    g->count = 4;
    g->releaseOnce = true;
    g->balloonPrefabs = {"TestBalloon"};
    GameObject* top = world.CreateGameObject("Top");
    top->transform().SetPosition({0, 40, 0});
    g->emissionPoint = world.CreateGameObject("Emission");
    g->highestPoint = top;
    GameObject* fields = world.CreateGameObject("Fields");
    world.CreateGameObject("Lift", &fields->transform())->AddComponent<UniformForce>()->power = 3.0f;
    g->fieldsContainer = fields;
    go->SetActive(true);
    cup->balloons = g;
    return g;
  }
};

TEST_F(BonusTest, TheSwitchWaitsUntilEveryBalloonHasRisenOut) {
  FinishCup* cup = MakeFinish(false);
  BalloonGenerator* g = MakeBonus(cup);
  cup->GoToCupDelayed();
  Run(3.5f);
  ASSERT_EQ(Count("cup_lifted"), 1);
  Run(6.5f);
  EXPECT_EQ(Count("scene_switch"), 0) << "balloons still in the sky hold the switch back";
  // The switch takes the generator and its list away, so the test keeps its own references. They
  // turn null when their balloon is gone, which is why each is checked before use.
  std::vector<platform::Ref<ParticleBalloon>> kept(g->balloons.begin(), g->balloons.end());
  int resets = 0;
  double lastFlying = 0.0;
  // The limit of 60 s makes a switch that does not come a failed check below instead of an endless
  // loop.
  while (Count("scene_switch") == 0 && platform::Time::time() < 60.0) {
    bool flying = false;
    for (auto& b : kept) flying |= b && b->active;
    if (flying) lastFlying = platform::Time::time();
    // Once the balloon is gone the last count read from it is kept.
    resets = kept[0] ? kept[0]->resets : resets;
    // Steps of three frames place the last flight within about 0.05 s, well inside the 0.2 s
    // allowed below.
    Run(0.05f);
  }
  ASSERT_EQ(Count("scene_switch"), 1);
  EXPECT_EQ(Count("balloon_popped"), 0);
  EXPECT_EQ(resets, 1) << "a balloon that rises out does not come back";
  EXPECT_GT(lastFlying, TimeOf("cup_lifted") + 8.0) << "they fly longer than the least delay";
  EXPECT_NEAR(TimeOf("scene_switch"), lastFlying, 0.2) << "the switch comes as the last one leaves the sky";
}

TEST_F(BonusTest, WithEveryBalloonPoppedTheSwitchKeepsItsDelay) {
  FinishCup* cup = MakeFinish(false);
  BalloonGenerator* g = MakeBonus(cup);
  // Read now, because the finish no longer exists when the switch time is checked.
  float delay = cup->sceneTransitionDelay;
  cup->GoToCupDelayed();
  Run(7.8f);  // the cup lifted, and all four released (from exitDelay + balloonDelay on)
  ASSERT_EQ(Count("cup_lifted"), 1);
  // One press pops every balloon under it, so a later press in this loop may find its balloon
  // already popped. The total must come to four either way.
  for (auto& b : g->balloons) g->PopAt(b->TapPoint());
  EXPECT_EQ(g->popped, 4);
  EXPECT_TRUE(g->BonusOver());
  Run(6.0f);
  ASSERT_EQ(Count("scene_switch"), 1);
  // With no balloon left to wait for, the switch comes one second plus the set delay after the cup
  // is lifted.
  EXPECT_NEAR(TimeOf("scene_switch"), TimeOf("cup_lifted") + 1.0 + delay, 0.1);
}

// The second hit in a row must add nothing; switching the object off and on again makes it ready
// to count once more.
TEST_F(FinishTest, LootCountsOnceUntilEnabledAgain) {
  GameObject* go = world.CreateGameObject("Loot");
  GameObject* star = world.CreateGameObject("Star", &go->transform());
  go->SetActive(false);
  auto* loot = go->AddComponent<Loot>();
  loot->lootGo = star;
  go->SetActive(true);
  loot->Hit();
  loot->Hit();
  EXPECT_EQ(loot->collected, 1);
  go->SetActive(false);
  go->SetActive(true);
  loot->Hit();
  EXPECT_EQ(loot->collected, 2);
}

// --- balloons ---------------------------------------------------------------------------------

class BalloonTest : public FinishTest {
 protected:
  // Makes a balloon with no generator behind it. It is placed after Activate, so it ends up where
  // the test asked whatever activation does to its position.
  ParticleBalloon* Balloon(Vector2 at) {
    GameObject* go = world.CreateGameObject("B");
    go->AddComponent<platform::SpriteRenderer>();
    auto* b = go->AddComponent<ParticleBalloon>();
    b->Initialize(nullptr, nullptr);
    b->Activate();
    go->transform().SetPosition({at.x, at.y, 0});
    return b;
  }
  template <typename F>
  F* Field(Vector2 at) {
    // No generator looks after this field, so Initialize is called by hand.
    GameObject* go = world.CreateGameObject("Field");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* f = go->AddComponent<F>();
    f->Initialize();
    return f;
  }
};

// The expected pushes follow one profile, 10 at the centre falling evenly to 0 at distance 5. At
// distance 2.5 that is 10 x (1 - 2.5 / 5) = 5, at 1 it is 8 and at 2 it is 6. The radial field
// pushes away from its centre; the split field pushes only sideways, and to the right when the
// balloon is exactly in line with it.
TEST_F(BalloonTest, FieldsPushAsTheirKindSays) {
  auto* radial = Field<RadialForce>({0, 0});
  auto* split = Field<SplitForce>({0, 0});
  struct Case {
    BalloonForceField* field;
    Vector2 at;
    Vector2 expect;
    const char* what;
  } cases[] = {
      {radial, {0, 0}, {0, 0}, "radial at its centre: no direction, no push"},
      {radial, {5, 0}, {0, 0}, "radial at its radius"},
      {radial, {0, 9}, {0, 0}, "radial beyond it"},
      {radial, {2.5f, 0}, {5, 0}, "radial halfway: half the profile, outwards"},
      {split, {0, 2}, {6, 0}, "split exactly above: along its right axis"},
      {split, {-1, 0}, {-8, 0}, "split on the left: to the left"},
      {split, {0, 0}, {10, 0}, "split at its centre"},
  };
  for (const Case& c : cases) {
    ParticleBalloon* b = Balloon(c.at);
    // Starting from zero leaves only the field's own push to be measured.
    b->Acceleration = {0, 0};
    c.field->ApplyField(*b);
    EXPECT_TRUE(std::isfinite(b->Acceleration.x) && std::isfinite(b->Acceleration.y)) << c.what;
    EXPECT_NEAR(b->Acceleration.x, c.expect.x, 1e-4f) << c.what;
    EXPECT_NEAR(b->Acceleration.y, c.expect.y, 1e-4f) << c.what;
  }
  auto* zero = Field<RadialForce>({0, 0});
  // At a radius of zero, dividing the distance by the radius would be 0 / 0; the field must add
  // nothing instead.
  zero->radius = 0.0f;
  ParticleBalloon* b = Balloon({0, 0});
  b->Acceleration = {0, 0};
  zero->ApplyField(*b);
  EXPECT_EQ(b->Acceleration.x, 0.0f);
  EXPECT_EQ(b->Acceleration.y, 0.0f);
}

TEST_F(BalloonTest, APressOnTheDrawnRoundPartPopsAndTheStringDoesNot) {
  GameObject* go = world.CreateGameObject("Drawn");
  GameObject* art = GameObject::Create("Visuals", &go->transform());
  auto* sr = art->AddComponent<platform::SpriteRenderer>();
  // The level's art: 133 x 264 pixels at 100 a unit, the knot near the bottom.
  sr->sprite = platform::Sprite::Load(platform::Assets::FullPath("particles/balloon_red.svg"), 100.0f, {0.5f, 0.1f});
  ASSERT_TRUE(sr->sprite);
  auto* b = go->AddComponent<ParticleBalloon>();
  b->Initialize(nullptr, nullptr);
  b->Activate();
  go->transform().SetPosition({3, 2, 0});
  // The round part spans about 0.07 .. 1.4 units of the picture's 2.64 from its top.
  Vector2 pivot{3, 2};
  EXPECT_TRUE(b->Covers(pivot + Vector2{0.0f, 1.7f})) << "the middle of the round part";
  EXPECT_TRUE(b->Covers(pivot + Vector2{0.55f, 1.9f})) << "near its side";
  EXPECT_TRUE(b->Covers(pivot + Vector2{0.0f, 2.3f})) << "near its top";
  EXPECT_FALSE(b->Covers(pivot + Vector2{0.0f, 0.0f})) << "the string";
  EXPECT_FALSE(b->Covers(pivot + Vector2{0.0f, 3.0f})) << "the sky above it";
  EXPECT_FALSE(b->Covers(pivot + Vector2{1.2f, 1.7f})) << "the sky beside it";
  Vector2 tap = b->TapPoint();
  EXPECT_NEAR(tap.x, 3.0f, 1e-3f);
  // The picture is 2.64 units high with its pivot a tenth of the way up, so its top lies about
  // 2.38 above the pivot. The round part's centre is half the picture's width, 0.665, below that,
  // about 1.71 above the pivot.
  EXPECT_NEAR(tap.y, 2.0f + 2.38f - 0.665f, 0.02f);
  // At normal size a press 2.6 above the pivot would miss, as the top is at 2.38. At 1.5 times the
  // size the round part's centre rises to about 2.57, so the same press lands near its middle.
  go->transform().SetLocalScale({1.5f, 1.5f, 1.0f});
  EXPECT_TRUE(b->Covers(pivot + Vector2{0.0f, 2.6f})) << "a bigger balloon is bigger to the finger";
}

// The first step keeps 1 - 2 x 0.02 = 0.96 of the speed. The second, a whole second long, would
// give a factor of 1 - 2 = -1 and send the balloon backwards, so the speed must stop at zero.
TEST_F(BalloonTest, DragSlowsWithoutReversing) {
  ParticleBalloon* b = Balloon({0, 0});
  b->Velocity = {0, 1};
  b->drag = 2.0f;
  b->Move(0.02f);
  EXPECT_NEAR(b->Velocity.y, 0.96f, 1e-5f);
  b->Move(1.0f);
  EXPECT_EQ(b->Velocity.y, 0.0f);
}

class GeneratorTest : public BalloonTest {
 protected:
  // Two templates are named even when fewer rings are asked for, which is what the test with too
  // few rings depends on. Rings and end points are set before the object is switched on, and the
  // balloons exist as soon as Make returns.
  BalloonGenerator* Make(int count, int rings, int ringSize) {
    GameObject* go = world.CreateGameObject("Generator");
    go->SetActive(false);
    auto* g = go->AddComponent<BalloonGenerator>();
    g->count = count;
    g->balloonPrefabs = {"TestBalloon", "TestBalloon"};
    for (int i = 0; i < rings; ++i) {
      auto* ring = world.CreateGameObject("Ring")->AddComponent<BalloonEffectsContainer>();
      ring->count = ringSize;
      ring->particlePrefab = "TestPop";
      g->balloonEffectsContainers.push_back(ring);
    }
    GameObject* emission = world.CreateGameObject("Emission");
    GameObject* top = world.CreateGameObject("Top");
    top->transform().SetPosition({0, 10, 0});
    g->emissionPoint = emission;
    g->highestPoint = top;
    g->horizontalSpread = 0.0f;
    go->SetActive(true);
    return g;
  }
};

TEST_F(GeneratorTest, OnePressPopsEveryBalloonUnderItOnce) {
  BalloonGenerator* g = Make(3, 2, 3);
  ASSERT_EQ(g->balloons.size(), 3u);
  for (auto& r : g->balloons) {
    r->Activate();
    r->transform().SetPosition({0, 3, 0});
  }
  // Two balloons now share the place (0, 3) and the third stands apart at x 6. No frames are run,
  // so they stay there; the press at (0, 3.1) meets two and the one at x 3 falls between them.
  g->balloons[2]->transform().SetPosition({6, 3, 0});
  EXPECT_EQ(g->PopAt({0, 3.1f}), 2);
  EXPECT_EQ(g->PopAt({0, 3.1f}), 0) << "popped balloons do not pop again";
  EXPECT_EQ(g->PopAt({3, 3}), 0);
  EXPECT_EQ(g->popped, 2);
  EXPECT_EQ(Count("balloon_popped"), 2);
}

TEST_F(GeneratorTest, FewerRingsThanTemplatesStillPop) {
  // Eight balloons of two templates share one ring of two effects, so neither a template without a
  // ring nor a ring with too few effects may stop a pop.
  BalloonGenerator* g = Make(8, 1, 2);
  ASSERT_EQ(g->balloons.size(), 8u);
  for (auto& r : g->balloons) {
    r->Activate();
    r->transform().SetPosition({0, 0, 0});
  }
  EXPECT_EQ(g->PopAt({0, 0.1f}), 8);
  BalloonGenerator* none = Make(4, 0, 0);
  for (auto& r : none->balloons) r->Activate();
  // With no spread the four balloons are still together at their start, so a press on the first
  // one pops them all, even with no effect to play.
  EXPECT_EQ(none->PopAt(none->balloons[0]->transform().position().xy()), 4);
}

TEST_F(GeneratorTest, RingReusesItsSystemsInTurn) {
  auto* ring = world.CreateGameObject("Ring")->AddComponent<BalloonEffectsContainer>();
  ring->count = 3;
  ring->particlePrefab = "TestPop";
  ring->Initialize();
  ASSERT_EQ(ring->particleSystems.size(), 3u);
  for (int i = 0; i < 3; ++i) ring->Play({static_cast<float>(i), 0});
  // Three plays take the index through 1 and 2 and back to 0, so the next one moves the first
  // system to the new place.
  EXPECT_EQ(ring->currentIndex, 0);
  ring->Play({7, 1});
  EXPECT_EQ(ring->particleSystems[0]->transform().position().x, 7.0f) << "the fourth pop reuses the first";
  EXPECT_EQ(ring->currentIndex, 1);
  auto* empty = world.CreateGameObject("Empty")->AddComponent<BalloonEffectsContainer>();
  empty->count = 0;
  empty->Initialize();
  empty->Play({1, 1});  // a ring of no systems plays nothing
  EXPECT_TRUE(empty->particleSystems.empty());
}

TEST_F(GeneratorTest, TopLineSendsBalloonsBackToTheBottom) {
  BalloonGenerator* g = Make(1, 1, 1);
  g->minScale = 0.5f;
  g->maxScale = 1.5f;
  g->Activate();
  Run(0.1f);
  ParticleBalloon* b = g->balloons[0].Get();
  ASSERT_TRUE(b->active);
  // Read after the first release, so only the return from the top line is counted.
  int resets = b->resets;
  b->Pop();
  // The top line is at y 10, so the balloon is already past it when the next frame runs. Unlike
  // the bonus, this generator was not told to release once, so the balloon must start again.
  b->transform().SetPosition({0, 10.5f, 0});
  Run(0.05f);
  EXPECT_EQ(b->resets, resets + 1);
  // Not exactly zero, because the balloon may rise a little in the frames left after it starts
  // again.
  EXPECT_LT(b->transform().position().y, 1.0f);
  EXPECT_FALSE(b->Poped) << "a popped balloon comes back whole";
  EXPECT_GE(b->initSpeed, g->minSpeed);
  EXPECT_LE(b->initSpeed, g->maxSpeed);
}

// The balloon has a body of its own besides the one on its parent. A search for a body that began
// at the balloon itself would find the wrong one and tie the joint to its own body, so the check
// asks for the car's.
TEST_F(FinishTest, TiedBalloonNeverJoinsItsOwnBody) {
  GameObject* parent = world.CreateGameObject("Car");
  parent->AddComponent<platform::Rigidbody2D>();
  GameObject* go = world.CreateGameObject("Balloon", &parent->transform());
  go->SetActive(false);
  go->AddComponent<platform::Rigidbody2D>();
  auto* joint = go->AddComponent<platform::FixedJoint2D>();
  go->AddComponent<Baloon>()->joint2D = joint;
  go->SetActive(true);
  EXPECT_EQ(joint->connectedBody(), parent->GetComponent<platform::Rigidbody2D>());
}

}  // namespace
}  // namespace finish
