// A tile's measurements, the ray query for the tile under a point, and the spawn tile.
#include <cmath>

#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "road_fixture.h"

namespace road::testing {
namespace {

// Exercises road tiles from three sides: measuring a tile from its outline, finding the tile under
// a point by a ray, and handing a spawn point to the scene's spawner. A tile reads the sprite
// shape on its own object when Initialize runs, so the outline has to be filled before that call.
// The lookup tests put an edge collider on a child object in the road layer and expect the tile of
// the parent back. The pool test attaches tiles and queries them with no frame in between, so
// placing a tile has to move its collider for queries as well.
TEST_F(RoadTest, TileMeasuresItselfFromItsSpline) {
  struct Case {
    const char* name;
    std::vector<Vector2> outline;  // every point, the closing ones included
    Vector3 start, end;
    float path;
  };
  // The road runs from the second outline point to the last but one; the outer two merely close
  // the shape. The worked example has spans (0,5)-(10,5) of 10 and (10,5)-(20,8) of sqrt(100 + 9),
  // about 20.44 together. In the falling case two 3-4-5 triangles give 5 + 5 = 10.
  const Case cases[] = {
      {"worked example", {{0, 0}, {0, 5}, {10, 5}, {20, 8}, {30, 0}}, {0, 5, 0}, {20, 8, 0}, 10.0f + std::sqrt(109.0f)},
      {"one straight span", {{0, -40}, {0, 0}, {12, 0}, {12, -40}}, {0, 0, 0}, {12, 0, 0}, 12.0f},
      {"falling", {{2, 0}, {2, 3}, {5, 7}, {8, 3}, {9, 0}}, {2, 3, 0}, {8, 3, 0}, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GameObject* go = Root(c.name);
    auto* tile = go->AddComponent<GenerationTile>();
    auto* shape = go->AddComponent<platform::SpriteShapeRenderer>();
    for (Vector2 p : c.outline) shape->spline.AddPoint(p);
    EXPECT_FLOAT_EQ(tile->PathLength, 100.0f);  // until measured
    tile->Initialize();
    EXPECT_EQ(tile->spline, &shape->spline);
    EXPECT_EQ(tile->LocalStartPosition, c.start);
    EXPECT_EQ(tile->LocalEndPosition, c.end);
    EXPECT_NEAR(tile->PathLength, c.path, 1e-4f);

    // The outline's ends drop 40 straight down; the road enters and leaves horizontally.
    const platform::ShapeSpline& s = shape->spline;
    // With five points, last is 4 and the road's end is point 3. The worked example's closing
    // points were added at (0,0) and (30,0), and Initialize has to move them to (0,-35) and
    // (20,-32), straight below the road's ends.
    int last = s.GetPointCount() - 1;
    EXPECT_EQ(s.GetPosition(0), Vector2(c.start.x, c.start.y - 40.0f));
    EXPECT_EQ(s.GetPosition(last), Vector2(c.end.x, c.end.y - 40.0f));
    // At both road ends the tangent facing the closing point aims straight down and the one facing
    // the road is flat, so neighbouring tiles meet without a kink.
    EXPECT_EQ(s.GetPoint(1).leftTangent, Vector2(0.0f, -1.0f));
    EXPECT_EQ(s.GetPoint(1).rightTangent.y, 0.0f);
    EXPECT_EQ(s.GetPoint(last - 1).rightTangent, Vector2(0.0f, -1.0f));
    EXPECT_EQ(s.GetPoint(last - 1).leftTangent.y, 0.0f);
  }
}

TEST_F(RoadTest, SmoothEndsKeepTheirHorizontalReach) {
  platform::GameObject* go = Root();
  auto* tile = go->AddComponent<GenerationTile>();
  auto* shape = go->AddComponent<platform::SpriteShapeRenderer>();
  platform::ShapeSpline& s = shape->spline;
  for (Vector2 p : {Vector2{0, -40}, Vector2{0, 0}, Vector2{10, 2}, Vector2{20, 0}, Vector2{20, -40}}) s.AddPoint(p);
  // The mode is set before the tangents because a continuous point mirrors its right tangent onto
  // the left one, which point 3 relies on.
  for (int i = 1; i <= 3; ++i) s.SetTangentMode(i, platform::ShapeTangentMode::Continuous);
  s.SetRightTangent(1, {3.0f, 1.5f});
  s.SetRightTangent(3, {3.0f, -1.5f});  // continuous: the left tangent is (-3, 1.5)
  tile->Initialize();
  // Initialize drops just the vertical part of the inner tangent: (3, 1.5) becomes (3, 0), so the
  // curve keeps its width. The outer tangent loses the mirrored value and points down, which ends
  // the mirroring at that point.
  EXPECT_EQ(s.GetPoint(1).rightTangent, Vector2(3.0f, 0.0f));
  EXPECT_EQ(s.GetPoint(1).leftTangent, Vector2(0.0f, -1.0f));
  EXPECT_EQ(s.GetPoint(3).leftTangent, Vector2(-3.0f, 0.0f));
  EXPECT_EQ(s.GetPoint(3).rightTangent, Vector2(0.0f, -1.0f));
}

TEST_F(RoadTest, CurrentTileIsTheTileUnderThePoint) {
  platform::Physics2D::Current();
  auto make = [this](const char* name, float x) {
    platform::GameObject* go = Root(name);
    go->transform().SetPosition({x, 0.0f, 0.0f});
    auto* tile = go->AddComponent<GenerationTile>();
    // The collider sits on a child with local points 0 to 10, so the right tile's road covers x
    // from 10 to 20. The lookup therefore has to climb from the collider that was hit to the tile
    // above it.
    platform::GameObject* surface = world->CreateGameObject("Surface", &go->transform());
    surface->SetLayer(kRoadLayer);
    surface->AddComponent<platform::EdgeCollider2D>(std::vector<Vector2>{{0.0f, 0.0f}, {10.0f, 0.0f}});
    return tile;
  };
  GenerationTile* left = make("Left", 0.0f);
  GenerationTile* right = make("Right", 10.0f);
  platform::GameObject* other = Root("NotRoad");
  other->SetLayer(3);
  other->transform().SetPosition({25.0f, 0.0f, 0.0f});
  other->AddComponent<platform::EdgeCollider2D>(std::vector<Vector2>{{0.0f, 0.0f}, {10.0f, 0.0f}});
  world->Frame(0.02f);  // the colliders join the physics
  struct Case {
    Vector2 at;
    GenerationTile* expected;
  };
  // The ray starts 50 above the given point and goes down to the road at y = 0. From (15, 30) it
  // starts at 80 and must still arrive; from (5, 60) it starts at 110 and must fall short. From
  // (5, -20) it starts at 30, which is above the road.
  const Case cases[] = {
      {{5.0f, 1.0f}, left},     {{15.0f, 30.0f}, right},  // high above: the ray starts 50 up
      {{5.0f, -20.0f}, left},                             // below the road, within reach of the ray
      {{30.0f, 1.0f}, nullptr},                           // another layer
      {{-5.0f, 1.0f}, nullptr},                           // beyond the road
      {{5.0f, 60.0f}, nullptr},                           // out of the ray's reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_EQ(GetCurrentTile(c.at), c.expected);
  }
  // The mask selects layer 3 alone, so the ray now meets the collider spanning x 25 to 35, whose
  // object carries no tile.
  EXPECT_EQ(GetCurrentTile({30.0f, 1.0f}, 1u << 3), nullptr);  // found, but not a tile
}

TEST_F(RoadTest, AnAttachedTileIsFoundWhereItWasPlacedAtOnce) {
  platform::Physics2D::Current();
  // Templates stay registered for the whole process, so a repeated run must not register this one
  // twice.
  if (!platform::Registry::HasTemplate("ColliderTile")) {
    platform::Registry::RegisterTemplate("ColliderTile", [](platform::GameObject& go) {
      BuildOutline(go, {{0.0f, 0.0f}, {10.0f, 0.0f}});
      platform::GameObject* surface = go.world().CreateGameObject("Surface", &go.transform());
      surface->SetLayer(kRoadLayer);
      surface->AddComponent<platform::EdgeCollider2D>(std::vector<Vector2>{{0.0f, 0.0f}, {10.0f, 0.0f}});
    });
  }
  LevelGenerator* g = MakeGenerator();
  // Each tile is 10 wide. From the base at 100 the first covers 100 to 110, the second 110 to 120,
  // and the one attached on the left 90 to 100; the queries below probe their middles.
  g->basePosition = {100.0f, 0.0f};
  TilePool pool({"ColliderTile"});
  pool.Initialize(&g->transform());
  // Handed out active where the pool made them, then placed: no physics step in between.
  GenerationTile* a = pool.GetTile();
  g->AttachTileToRight(a);
  GenerationTile* b = pool.GetTile();
  g->AttachTileToRight(b);
  GenerationTile* c = pool.GetTile();
  g->AttachTileToLeft(c);
  EXPECT_EQ(GetCurrentTile({105.0f, 1.0f}), a);
  EXPECT_EQ(GetCurrentTile({115.0f, 1.0f}), b);
  EXPECT_EQ(GetCurrentTile({95.0f, 1.0f}), c);
  EXPECT_EQ(GetCurrentTile({5.0f, 1.0f}), nullptr);  // nothing left where the pool made them
}

// Stands in for the scene's spawner and keeps the arguments of the latest call. It is a component
// as well as an IPlayerSpawner so that a search through the scene can find it.
class RecordingSpawner : public platform::Component, public IPlayerSpawner {
 public:
  void Initialize(Vector3 car, platform::Transform* parent, GenerationTile* tile) override {
    ++calls;
    point = car;
    // The parameters hide the fields of the same name, so this-> is needed to store them.
    this->parent = parent;
    this->tile = tile;
  }
  int calls = 0;
  Vector3 point;
  platform::Transform* parent = nullptr;
  GenerationTile* tile = nullptr;
};

TEST_F(RoadTest, SpawnTileHandsItsPointToTheScenesSpawner) {
  platform::GameObject* go = Root("Spawn");
  go->transform().SetPosition({20.0f, 3.0f, 0.0f});
  auto* tile = go->AddComponent<SpawnTile>();
  tile->InitializeSpawner();  // no spawner in the scene: nothing happens
  EXPECT_FALSE(tile->spawner);

  platform::GameObject* point = world->CreateGameObject("CarSpawnPoint", &go->transform());
  point->transform().SetLocalPosition({4.0f, 1.0f, 0.0f});
  tile->carSpawnPoint = &point->transform();
  auto* spawner = Root("Spawner")->AddComponent<RecordingSpawner>();
  // The second call searches the scene again; the first one, which found no spawner, must not have
  // settled the matter.
  tile->InitializeSpawner();
  EXPECT_EQ(spawner->calls, 1);
  // The spawner receives a world position: the tile's (20, 3) plus the point's local (4, 1) gives
  // (24, 4).
  EXPECT_EQ(spawner->point, Vector3(24.0f, 4.0f, 0.0f));
  EXPECT_EQ(spawner->parent, &go->transform());
  EXPECT_EQ(spawner->tile, tile);
}

}  // namespace
}  // namespace road::testing
