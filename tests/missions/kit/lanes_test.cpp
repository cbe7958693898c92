// The lane kit's road pieces on a road laid by hand: laying on again from a tile, and the chase
// camera's lens.
#include <gtest/gtest.h>

#include <algorithm>

#include "missions/kit/lanes.h"
#include "road/road_fixture.h"

namespace missions::kit {
namespace {

using road::GenerationTile;

class LanesRoadTest : public road::testing::RoadTest {};

TEST_F(LanesRoadTest, RelayingFromATileTakesTheRoadBackToTheOneAfterItAndPoolsTheRest) {
  road::LevelGenerator* g = MakeGenerator();
  std::vector<GenerationTile*> tiles = Lay(g, 6);
  // Read after the laying, so that the +2 below counts nothing but the tiles that relaying gives
  // back.
  size_t pooled = g->Pool.Items.size();
  // Of tiles 0 to 5, the given tile 2 and its follower 3 stay while 4 and 5 go: 6 - 2 = 4 left on
  // the road.
  ASSERT_TRUE(RelayRoadFrom(*g, tiles[2]));
  EXPECT_EQ(g->GeneratedTiles.Count(), 4);
  EXPECT_EQ(g->RightmostTile(), tiles[3]) << "the tile after the given one stays";
  EXPECT_EQ(g->Pool.Items.size(), pooled + 2) << "the tiles taken off are back in their pool";
  for (GenerationTile* t : {tiles[4], tiles[5]}) {
    EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_NE(std::find(g->Pool.Items.begin(), g->Pool.Items.end(), t), g->Pool.Items.end());
  }
  // From the last tile: nothing to take off.
  ASSERT_TRUE(RelayRoadFrom(*g, tiles[3]));
  // Having nothing to take off still counts as success, unlike the refusals in the next test.
  EXPECT_EQ(g->GeneratedTiles.Count(), 4);
}

TEST_F(LanesRoadTest, RelayingFromATileNotOnTheRoadIsRefusedAndTakesNothing) {
  road::LevelGenerator* g = MakeGenerator();
  std::vector<GenerationTile*> tiles = Lay(g, 4);
  GenerationTile* stray = g->Pool.GetTile();  // handed out, never laid
  road::testing::ErrorCounter errors;
  for (GenerationTile* t : {stray, static_cast<GenerationTile*>(nullptr)}) {
    EXPECT_FALSE(RelayRoadFrom(*g, t));
    EXPECT_EQ(g->GeneratedTiles.Count(), 4) << "the road stays as it was";
  }
  // Each refusal reports one error: one for the stray tile and one for null.
  EXPECT_EQ(errors.Count(), 2);
}

TEST(ChaseCamera, TheLensFollowsTheDistanceWithinItsLimits) {
  ChaseCamera c;
  const float aspect = 16.0f / 9.0f;
  struct Case {
    float distance, size;
  } cases[] = {{5.0f, 20.0f}, {20.0f, 20.0f}, {30.0f, 30.0f}, {40.0f, 40.0f}, {90.0f, 40.0f}};
  // The distance is first held between 20 and 40, then scaled by 0.7 / aspect. At 30 that gives 30
  // * 0.7 / (16 / 9) = 11.8125; 5 is raised to 20 and gives 7.875, and 90 is cut to 40 and gives
  // 15.75.
  for (const Case& k : cases) {
    EXPECT_NEAR(c.SizeFor(k.distance, aspect), k.size * 0.7f / aspect, 1e-4f) << k.distance;
  }
}

}  // namespace
}  // namespace missions::kit
