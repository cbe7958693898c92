// The shipped tile set: every template builds, carries road, joins flat and stays gentle enough
// for a small child's car.
#include <cmath>

#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "road/road_tiles.h"
#include "road_fixture.h"

namespace road::testing {
namespace {

class TileSetTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    RegisterRoadTemplates();
  }
};

TEST_F(TileSetTest, HasEveryKindOfTile) {
  EXPECT_GE(TileNames(TileRole::Road).size(), 12u);
  EXPECT_GE(TileNames(TileRole::Special).size(), 4u);
  EXPECT_GE(TileNames(TileRole::Start).size(), 2u);
  EXPECT_EQ(TileNames(TileRole::Spawn).size(), 1u);
  EXPECT_GE(TileNames(TileRole::Finish).size(), 1u);
  EXPECT_TRUE(platform::Registry::HasTemplate(kLeftBoundaryTemplate));
  PoolSet set = MakeDefaultPoolSet(0.3f);
  EXPECT_EQ(set.pool.tileList, TileNames(TileRole::Road));
  EXPECT_EQ(set.specialPool.tileList, TileNames(TileRole::Special));
  EXPECT_FLOAT_EQ(set.SpecialSpawnChance(), 0.3f);
}

TEST_F(TileSetTest, EveryTileCarriesGentleRoadThatStartsAndEndsFlat) {
  ErrorCounter errors;
  platform::GameObject* container = Root("Container");
  for (const TileDefinition& def : TileDefinitions()) {
    SCOPED_TRACE(def.name);
    TilePool pool({def.name});
    pool.Initialize(&container->transform());
    // A template the pool refuses, such as one without road, leaves Items empty, so this must stop
    // the test before Items[0] is read.
    ASSERT_EQ(pool.Items.size(), 1u);
    GenerationTile* tile = pool.Items[0];
    EXPECT_GT(tile->PathLength, 15.0f);
    EXPECT_EQ(tile->LocalStartPosition, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(tile->LocalEndPosition.xy(), def.surface.back());
    ASSERT_TRUE(tile->surfaceCollider);
    EXPECT_EQ(tile->surfaceCollider->gameObject().layer(), kRoadLayer);
    const std::vector<Vector2>& pts = tile->surfaceCollider->points();
    ASSERT_GE(pts.size(), 2u);
    EXPECT_NEAR(pts.front().x, 0.0f, 1e-4f);
    EXPECT_NEAR(pts.back().x, tile->LocalEndPosition.x, 1e-4f);
    EXPECT_NEAR(pts.back().y, tile->LocalEndPosition.y, 1e-4f);
    EXPECT_LT(MaxSlopeDegrees(pts), 20.0f);
    // Flat at the joins: the first and last pieces of road are nearly level.
    float enter = std::atan2(pts[1].y - pts[0].y, pts[1].x - pts[0].x) * platform::Mathf::Rad2Deg;
    float leave = std::atan2(pts.back().y - pts[pts.size() - 2].y, pts.back().x - pts[pts.size() - 2].x) *
                  platform::Mathf::Rad2Deg;
    // Five degrees is a rise of about 0.09 per unit. A tile leaving at just under +5 and the next
    // entering at just above -5 still meet in a bend of less than 10 degrees.
    EXPECT_LT(std::fabs(enter), 5.0f);
    EXPECT_LT(std::fabs(leave), 5.0f);
    // The collider runs left to right, so it is solid from above.
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_GE(pts[i].x, pts[i - 1].x - 1e-4f);
    bool spawn = dynamic_cast<SpawnTile*>(tile) != nullptr;
    // Role and type must agree both ways: a spawn tile that is no SpawnTile fails, and so does a
    // tile of another role that is one.
    EXPECT_EQ(spawn, def.role == TileRole::Spawn);
    if (auto* s = dynamic_cast<SpawnTile*>(tile)) {
      ASSERT_NE(s->carSpawnPoint, nullptr);
      EXPECT_GT(s->carSpawnPoint->localPosition().y, 0.5f);
    }
  }
  EXPECT_EQ(errors.Count(), 0);
}

TEST_F(TileSetTest, ALaidRoadIsOneUnbrokenSurface) {
  auto* g = MakeGenerator();
  g->poolSet = std::make_shared<PoolSet>(MakeDefaultPoolSet(0.3f));
  // UnpackPools fills the template lists that the next two lines make instances from, so it has to
  // come first.
  g->UnpackPools();
  g->Pool.RandomInitialize(&g->transform(), -1);
  g->SpecialPool.Initialize(&g->transform());
  GeneratorRule* rule = g->GetGeneratorRule();
  rule->Initialize(g);
  // The fixture's ManualRule lays nothing by itself, so the road consists of the tiles these calls
  // add.
  for (int i = 0; i < 40; ++i) ASSERT_NE(rule->GenerateRight(), nullptr);
  Vector2 previousEnd;
  bool first = true;
  for (TileNode* n = g->GeneratedTiles.First(); n; n = n->next) {
    const std::vector<Vector2>& pts = n->tile->surfaceCollider->points();
    // Collider points are relative to their tile, so its position is added to compare neighbours
    // in world space.
    Vector2 origin = n->tile->transform().position().xy();
    if (!first) {
      EXPECT_NEAR((origin + pts.front()).x, previousEnd.x, 1e-3f);
      EXPECT_NEAR((origin + pts.front()).y, previousEnd.y, 1e-3f);
    }
    previousEnd = origin + pts.back();
    first = false;
  }
}

}  // namespace
}  // namespace road::testing

namespace road::testing {
namespace {

// A small wheeled car with motors, like a child's car at full pedal.
struct TestCar {
  platform::GameObject* body = nullptr;
  std::vector<platform::WheelJoint2D*> wheels;
};

TestCar MakeCar(platform::World& world, Vector2 at) {
  using namespace platform;
  TestCar car;
  car.body = world.CreateGameObject("Car");
  car.body->SetLayer(10);
  car.body->transform().SetPosition({at.x, at.y, 0.0f});
  car.body->AddComponent<Rigidbody2D>()->SetMass(4.0f);
  car.body->AddComponent<BoxCollider2D>(Vector2{4.0f, 1.1f}, Vector2{0.0f, 0.75f});
  for (float dx : {-1.3f, 1.35f}) {
    GameObject* wheel = world.CreateGameObject("Wheel", &car.body->transform());
    wheel->SetLayer(10);
    wheel->transform().SetLocalPosition({dx, 0.0f, 0.0f});
    auto* wrb = wheel->AddComponent<Rigidbody2D>();
    wrb->SetMass(0.5f);
    wheel->AddComponent<CircleCollider2D>(0.5f)->SetFriction(1.2f);
    auto* joint = car.body->AddComponent<WheelJoint2D>();
    // The anchor equals the wheel's local position, so the joint starts with the wheel in its
    // place.
    joint->SetAnchor({dx, 0.0f});
    joint->SetConnectedBody(wrb);
    joint->SetSuspension({4.0f, 0.7f, 90.0f});
    // The negative speed has to roll the car to the right, the way the road is laid; the drive
    // test waits for x to grow.
    joint->SetMotor({-700.0f, 45.0f});
    joint->SetUseMotor(true);
    car.wheels.push_back(joint);
  }
  return car;
}

TEST_F(TileSetTest, ASmallCarDrivesOverEveryTile) {
  platform::Physics2D::Current();
  platform::Physics2D::SetLayerCollision(10, 10, false);
  auto* g = MakeGenerator();
  g->Pool.tileList = TileNames(TileRole::Road);
  for (const std::string& n : TileNames(TileRole::Special)) g->Pool.tileList.push_back(n);
  g->Pool.Initialize(&g->transform());
  TilePool start({TileNames(TileRole::Start).front()});
  start.Initialize(&g->transform());
  g->AttachTileToRight(start.GetTile());
  while (!g->Pool.Items.empty()) g->AttachTileToRight(g->Pool.GetTile());  // one of each, in order
  float endX = g->RightmostPosition.x;
  TestCar car = MakeCar(*world, {8.0f, 1.0f});
  float best = car.body->transform().position().x;
  int stuckSteps = 0;
  // The cap of 20000 steps at 0.02 s is 400 seconds of driving. The goal lies 5 units before the
  // end of the road, which leaves road under the body, whose front is 2 units ahead of its origin.
  for (int step = 0; step < 20000 && car.body->transform().position().x < endX - 5.0f; ++step) {
    world->Frame(0.02f);
    float x = car.body->transform().position().x;
    // Progress counts in strides of more than 0.5, so slight rocking in a dip does not reset the
    // counter. From best = 20, x = 20.4 adds to stuckSteps and x = 20.6 clears it.
    if (x > best + 0.5f) {
      best = x;
      stuckSteps = 0;
    } else if (++stuckSteps > 500) {
      break;  // ten seconds without getting on
    }
  }
  float x = car.body->transform().position().x;
  // Looked up to name the tile in the failure message, which also copes with a null result.
  GenerationTile* under = GetCurrentTile(car.body->transform().position().xy());
  EXPECT_GT(x, endX - 5.0f) << "stuck on " << (under ? under->gameObject().name : std::string("nothing")) << " at x "
                            << x;
  // Upright: the car never turned over.
  float angle = platform::Mathf::DeltaAngle(0.0f, car.body->transform().rotation());
  EXPECT_LT(std::fabs(angle), 30.0f);
}

}  // namespace
}  // namespace road::testing
