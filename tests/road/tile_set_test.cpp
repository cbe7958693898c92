// The shipped tile set: every template builds, carries road, joins flat and stays gentle enough
// for a small child's car.
#include <cmath>

#include "platform/physics/collider2d.h"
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
    float leave = std::atan2(pts.back().y - pts[pts.size() - 2].y, pts.back().x - pts[pts.size() - 2].x) * platform::Mathf::Rad2Deg;
    EXPECT_LT(std::fabs(enter), 5.0f);
    EXPECT_LT(std::fabs(leave), 5.0f);
    // The collider runs left to right, so it is solid from above.
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_GE(pts[i].x, pts[i - 1].x - 1e-4f);
    bool spawn = dynamic_cast<SpawnTile*>(tile) != nullptr;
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
  g->UnpackPools();
  g->Pool.RandomInitialize(&g->transform(), -1);
  g->SpecialPool.Initialize(&g->transform());
  GeneratorRule* rule = g->GetGeneratorRule();
  rule->Initialize(g);
  for (int i = 0; i < 40; ++i) ASSERT_NE(rule->GenerateRight(), nullptr);
  Vector2 previousEnd;
  bool first = true;
  for (TileNode* n = g->GeneratedTiles.First(); n; n = n->next) {
    const std::vector<Vector2>& pts = n->tile->surfaceCollider->points();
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
