/*
 * Follows a wheel design from JSON text to a wheel on a vehicle: parsing gives a table, building
 * for a vehicle type and wheel radius gives a set of slots, and a manager puts one design on each
 * wheel object. The first tests need no world and stay with tables and sets; the later ones share
 * a fixture that builds a vehicle with two wheels. Session data and the wheel table outlive a
 * single test, so they are reset around the tests that change them. The manager reads the
 * session's list when it initialises, so the list has to be filled before that.
 */
#include <gtest/gtest.h>

#include "garage/car_wheel.h"
#include "garage/wheel_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "shell/session_data.h"

using namespace platform;
using namespace garage;
using shell::CarType;

namespace {

// The name "own" has no entry under designs: it stands for the vehicle's own wheel, which Build
// adds itself. Design b leaves scaleRatio out, and Police has no entry under vehicles, which the
// fallback check relies on.
const char* kTable = R"({
  "designs": { "a": { "file": "wheels/wheel_1.svg", "scaleRatio": 1.2 },
               "b": { "file": "wheels/wheel_2.svg" },
               "c": { "file": "wheels/wheel_3.svg", "scaleRatio": 0.9 } },
  "sets": { "one": [["own", "a", "b"], ["c"]],
            "two": [["b", "a"]] },
  "vehicles": { "Taxi": "one", "Bike": "two" },
  "fallback": "two"
})";

TEST(WheelSetsTest, BrokenTablesGiveAnErrorLineAndNothingElse) {
  Log::SetEcho(false);
  struct Case {
    const char* text;
    bool ok;
    size_t sets;
  } cases[] = {
      {"not json", false, 0},
      {R"({"designs": {}})", false, 0},
      // a slot naming an unknown design keeps the rest; a set left empty goes
      {R"({"designs": {"a": {"file": "x.svg"}}, "sets": {"s": [["a", "zz"]], "empty": [["zz"]]}})", true, 1},
      // a vehicle that does not exist, or a set that does not
      {R"({"designs": {"a": {"file": "x.svg"}}, "sets": {"s": [["a"]]}, "vehicles": {"Lorry": "s", "Taxi": "q"}})",
       true, 1},
  };
  // The error count keeps growing from case to case, so each case compares it with the value read
  // just before its own Parse. The two cases that return true must log as well: a dropped entry is
  // reported even though the rest of the table is usable.
  for (const Case& c : cases) {
    int before = Log::ErrorCount();
    WheelSetsTable t;
    EXPECT_EQ(WheelSets::Parse(c.text, t, "test"), c.ok) << c.text;
    EXPECT_GT(Log::ErrorCount(), before) << c.text;
    EXPECT_EQ(t.sets.size(), c.sets) << c.text;
    EXPECT_TRUE(t.vehicles.empty()) << c.text;
  }
  Log::SetEcho(true);
}

TEST(WheelSetsTest, AVehicleSetStartsWithItsOwnWheelSizedForItsRadius) {
  WheelSetsTable t;
  ASSERT_TRUE(WheelSets::Parse(kTable, t, "test"));
  // With a radius of 0.5 each picture must be 1.0 wide, whatever its design's scaleRatio.
  auto set = WheelSets::Build(t, CarType::Taxi, 0.5f);
  ASSERT_EQ(set->slots.size(), 2u);
  ASSERT_EQ(set->slots[0].wheels.size(), 3u);
  WheelDataPtr def = set->DefaultWheel();
  ASSERT_TRUE(def);
  EXPECT_EQ(def->name, "own");
  for (const auto& slot : set->slots) {
    for (const auto& d : slot.wheels) {
      ASSERT_TRUE(d->sprite) << d->name;
      // every picture spans the wheel's diameter; its collider is the wheel's radius
      EXPECT_NEAR(d->sprite->size().x, 1.0f, 1e-3f) << d->name;
      EXPECT_NEAR(d->CollRadiuse(), 0.5f, 1e-4f) << d->name;
    }
  }
  // The ratio is only carried in the record here. The picture and collider checked above are still
  // at ratio 1; the wheel applies the 1.2 when it puts the design on.
  EXPECT_FLOAT_EQ(set->slots[0].wheels[1]->scaleRatio, 1.2f);
  // One record per design within a set.
  auto big = WheelSets::Build(t, CarType::Taxi, 0.8f);
  // The same table built for another radius gives other collider sizes, so a built set belongs to
  // one wheel radius and cannot be shared between vehicles of different sizes.
  EXPECT_NEAR(big->slots[1].wheels[0]->CollRadiuse(), 0.8f, 1e-4f);
  // A vehicle without an entry gets the fallback set.
  EXPECT_EQ(WheelSets::Build(t, CarType::Police, 0.5f)->name, "two");
  // Set two has no "own" entry, so the default is simply the first wheel of the first slot.
  EXPECT_EQ(WheelSets::Build(t, CarType::Bike, 0.5f)->DefaultWheel()->name, "b");
}

TEST(WheelSetsTest, TheShippedTableHasFiveSetsOfSeveralDesignsForEveryVehicle) {
  // Drops a table that another test may have put in with SetTable, so that Table gives the shipped
  // one.
  WheelSets::ResetTable();
  const WheelSetsTable& t = WheelSets::Table();
  EXPECT_GE(t.sets.size(), 5u);
  for (auto& [name, slots] : t.sets) {
    EXPECT_GE(slots.size(), 2u) << name;
    EXPECT_EQ(slots[0][0], "own") << name;
  }
  for (int i = 0; i < shell::kCarTypeCount; ++i) {
    auto type = static_cast<CarType>(i);
    EXPECT_TRUE(t.vehicles.count(type)) << shell::Name(type);
    auto set = WheelSets::ForVehicle(type, 0.5f);
    ASSERT_FALSE(set->slots.empty()) << shell::Name(type);
    for (auto& slot : set->slots)
      for (auto& d : slot.wheels) EXPECT_TRUE(d->sprite) << shell::Name(type) << " " << d->name;
  }
}

// A road-like vehicle: wheel objects with a picture and a circle collider, scaled like the road's.
class CarWheelTest : public ::testing::Test {
 protected:
  // The scales are chosen so that local and world values differ: a wheel has local scale 1.5 under
  // a holder of 2, hence world scale 3. A check that mixed the two up would fail.
  void SetUp() override {
    Screen::SetSize(1920, 1080);
    shell::SessionData::Reset();
    ASSERT_TRUE(WheelSets::Parse(kTable, table, "test"));
    set = WheelSets::Build(table, CarType::Taxi, 0.5f);
    holder = world.CreateGameObject("Vehicle");
    holder->transform().SetLocalScale({2, 2, 1});
    for (int i = 0; i < 2; ++i) {
      GameObject* w = world.CreateGameObject("Wheel", &holder->transform());
      w->transform().SetLocalPosition({i == 0 ? -1.3f : 1.35f, 0, 0});
      w->transform().SetLocalScale({1.5f, 1.5f, 1});
      w->AddComponent<SpriteRenderer>()->sprite = Sprite::Load(Assets::FullPath("vehicles/Taxi/wheel.svg"));
      w->AddComponent<CircleCollider2D>(0.33f);
      wheels.push_back(w);
    }
  }
  void TearDown() override { shell::SessionData::Reset(); }
  // Adds the manager but does not initialise it, so a test can still change things first. Wheels
  // are added in the order of the objects, and entry i of a session list goes to wheel i.
  WheelsManager* Attach() {
    WheelsManager* m = holder->AddComponent<WheelsManager>();
    m->data = set;
    for (GameObject* w : wheels) m->wheels.emplace_back(w->AddComponent<CarWheel>());
    return m;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(0.02f);
  }
  World world;
  WheelSetsTable table;
  // May be set to null before Attach, which gives a manager without any designs.
  std::shared_ptr<const WheelsSetData> set;
  GameObject* holder = nullptr;
  std::vector<GameObject*> wheels;
};

TEST_F(CarWheelTest, ASessionDesignSetsPictureScaleAndColliderRadius) {
  WheelDataPtr a = set->slots[0].wheels[1];  // scaleRatio 1.2
  WheelDataPtr c = set->slots[1].wheels[0];  // scaleRatio 0.9
  shell::SessionData::Car().WheelsData = {a, c};
  WheelsManager* m = Attach();
  m->Initialize();
  struct Expect {
    WheelDataPtr d;
    float ratio;
  } expect[] = {{a, 1.2f}, {c, 0.9f}};
  // The local scales come out as 1.5 * 1.2 = 1.8 for the first wheel and 1.5 * 0.9 = 1.35 for the
  // second.
  for (size_t i = 0; i < wheels.size(); ++i) {
    CarWheel* w = m->wheels[i].Get();
    EXPECT_EQ(w->GetData(), expect[i].d);
    EXPECT_EQ(w->Renderer()->sprite, expect[i].d->sprite);
    EXPECT_NEAR(wheels[i]->transform().localScale().x, 1.5f * expect[i].ratio, 1e-5f);
    EXPECT_NEAR(wheels[i]->GetComponent<CircleCollider2D>()->radius(), expect[i].d->CollRadiuse(), 1e-5f);
    EXPECT_NEAR(w->GetStartScale().x, 3.0f, 1e-5f);  // its world scale before any design
  }
  // Initialising again (the road vehicle starting twice) keeps the wheel's own scale as the base.
  m->Initialize();
  // Still 1.8. Taking the already scaled wheel as the base would give 1.8 * 1.2 = 2.16, growing
  // with every further call.
  EXPECT_NEAR(wheels[0]->transform().localScale().x, 1.5f * 1.2f, 1e-5f);
  EXPECT_EQ(m->DescribeWheels(), "a,c");
}

TEST_F(CarWheelTest, ASessionListThatDoesNotFitGivesTheDefaultWheels) {
  WheelDataPtr a = set->slots[0].wheels[1];
  struct Case {
    const char* what;
    std::vector<WheelDataPtr> session;
  } cases[] = {
      {"empty", {}},
      {"one entry missing", {a, nullptr}},
      {"too short (another vehicle's)", {a}},
      {"too long", {a, a, a}},
  };
  for (const Case& c : cases) {
    shell::SessionData::Car().WheelsData = c.session;
    // Attach runs for the first case only, because calling it again would add a second manager and
    // a second CarWheel to each object. The later cases initialise the same manager again.
    WheelsManager* m = holder->GetComponent<WheelsManager>();
    if (!m) m = Attach();
    m->Initialize();
    for (auto& w : m->wheels) EXPECT_EQ(w->GetData(), set->DefaultWheel()) << c.what;
    EXPECT_EQ(m->GetCurrentWheelsData().size(), 2u) << c.what;
  }
}

TEST_F(CarWheelTest, ASecondFitDuringTheBounceEndsAtTheNewDesignsScale) {
  WheelsManager* m = Attach();
  m->Initialize();
  CarWheel* w = m->wheels[0].Get();
  w->SetWheel(set->slots[0].wheels[1]);  // 1.2
  w->Bounce();
  // Five frames are 0.1 s, which leaves the first bounce unfinished when the next design goes on.
  Frames(5);
  w->SetWheel(set->slots[1].wheels[0]);  // 0.9, while the first bounce runs
  w->Bounce();
  // 0.8 s lets both bounces run out. The wheel must rest at 1.35; a first bounce that still wrote
  // its own target would leave it at 1.8.
  Frames(40);
  EXPECT_NEAR(wheels[0]->transform().localScale().x, 1.5f * 0.9f, 1e-4f);
  EXPECT_NEAR(wheels[0]->transform().localScale().y, 1.5f * 0.9f, 1e-4f);
}

TEST_F(CarWheelTest, AWheelOfAnotherSizeKeepsItsSizeAndWearsDesignsAlike) {
  // The road's way in: the wheel objects as the vehicle built them, one smaller than the set's.
  GameObject* road = world.CreateGameObject("RoadVehicle");
  GameObject* big = world.CreateGameObject("Big", &road->transform());
  big->AddComponent<CircleCollider2D>(0.5f);
  big->AddComponent<SpriteRenderer>();
  GameObject* small = world.CreateGameObject("Small", &road->transform());
  small->AddComponent<CircleCollider2D>(0.3f);
  small->AddComponent<SpriteRenderer>();
  // AttachWheelsManager is given a vehicle type and no set, so it looks the set up in the shared
  // table, which therefore has to be replaced first.
  WheelSets::SetTable(table);
  WheelsManager* m = AttachWheelsManager(*road, CarType::Taxi, {big, small}, 0.5f);
  ASSERT_EQ(m->wheels.size(), 2u);
  auto worldRadius = [](GameObject* g) {
    return g->GetComponent<CircleCollider2D>()->radius() * g->transform().lossyScale().x;
  };
  // Attaching alone must not resize the smaller wheel to the 0.5 the set was built for.
  EXPECT_NEAR(worldRadius(small), 0.3f, 1e-5f);
  WheelDataPtr a = m->data->slots[0].wheels[1];  // scaleRatio 1.2
  shell::SessionData::Car().WheelsData = {a, a};
  Frames(1);  // the manager puts the wheels on by itself before the first frame
  EXPECT_EQ(m->wheels[1]->GetData(), a);
  // World radii are compared because a size may sit in the collider or in the scale. The ratio
  // applies to each wheel's own radius: 0.5 becomes 0.6 and 0.3 becomes 0.36.
  EXPECT_NEAR(worldRadius(big), 0.5f * 1.2f, 1e-5f);
  EXPECT_NEAR(worldRadius(small), 0.3f * 1.2f, 1e-5f);
  float smallPicture = small->GetComponent<SpriteRenderer>()->sprite->size().x * small->transform().lossyScale().x;
  EXPECT_NEAR(smallPicture, 0.6f * 1.2f, 1e-3f);
  WheelSets::ResetTable();
}

TEST_F(CarWheelTest, WithoutAWheelSetTheWheelsKeepTheirOwnLooks) {
  // Has to come before Attach, which copies the pointer into the manager.
  set = nullptr;
  auto before = wheels[0]->GetComponent<SpriteRenderer>()->sprite;
  WheelsManager* m = Attach();
  m->Initialize();
  EXPECT_EQ(wheels[0]->GetComponent<SpriteRenderer>()->sprite, before);
  EXPECT_NEAR(wheels[0]->GetComponent<CircleCollider2D>()->radius(), 0.33f, 1e-6f);
  EXPECT_FALSE(m->wheels[0]->GetData());
}

TEST_F(CarWheelTest, FadesRunFromTheCurrentAlphaAndTheLastOneWins) {
  WheelsManager* m = Attach();
  m->Initialize();
  CarWheel* w = m->wheels[0].Get();
  w->FadeOut();
  Frames(8);  // 0.16 s of 0.3
  // About half of the fade has passed, so the wide bounds only rule out a fade that has not begun
  // or has already ended.
  float mid = w->SpriteAlpha();
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.95f);
  w->FadeIn();  // cancels the fade out
  // 0.4 s is longer than what was left of the fade out, so a fade out still running beside the
  // fade in would have shown in the final alpha.
  Frames(20);
  EXPECT_FLOAT_EQ(w->SpriteAlpha(), 1.0f);
  EXPECT_NEAR(w->GetDist(wheels[0]->transform().position() + Vector3{3, 4, 0}), 5.0f, 1e-4f);
}

}  // namespace
