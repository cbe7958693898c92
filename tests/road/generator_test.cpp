// The chain: joining, detaching, culling, the three generator kinds and the rules.
#include <cmath>

#include "road_fixture.h"

namespace road::testing {
namespace {

// --- joining -------------------------------------------------------------------------------------

struct JoinCase {
  const char* name;
  Vector2 base;
  std::vector<std::pair<float, float>> tiles;  // length, rise
};

TEST_F(RoadTest, TilesJoinStartToEndFromTheBasePosition) {
  const JoinCase cases[] = {
      {"flat at the origin", {0.0f, 0.0f}, {{10.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 0.0f}}},
      {"rising from an offset base", {-30.0f, -2.0f}, {{20.0f, 3.0f}, {8.0f, -1.0f}, {12.0f, 2.5f}}},
      {"one tile", {5.0f, 7.0f}, {{15.0f, -4.0f}}},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own generator, so chain ends and path length start afresh.
    LevelGenerator* g = MakeGenerator();
    g->basePosition = c.base;
    // One pool per tile, each with a single template, fixes which tile GetTile returns. The vector
    // has its full size from the start, so the pools do not move in memory while in use.
    std::vector<TilePool> pools(c.tiles.size());
    std::vector<GenerationTile*> laid;
    for (size_t i = 0; i < c.tiles.size(); ++i) {
      auto [len, rise] = c.tiles[i];
      // The name carries the length and the rise in tenths, so the shapes used here all get
      // different names: length 12 and rise 2.5 give Join12_25.
      pools[i].tileList = {
          FlatTile("Join" + std::to_string(static_cast<int>(len)) + "_" + std::to_string(static_cast<int>(rise * 10)),
                   len, rise)};
      pools[i].Initialize(&g->transform());
      laid.push_back(pools[i].GetTile());
      g->AttachTileToRight(laid.back());
    }
    EXPECT_EQ(laid[0]->transform().position(), Vector3(c.base.x, c.base.y, 0.0f));
    float path = 0.0f;
    for (size_t i = 0; i < laid.size(); ++i) {
      EXPECT_TRUE(laid[i]->gameObject().activeSelf());
      path += laid[i]->PathLength;
      // The first tile has no neighbour on its left; its place was checked against the base
      // position above.
      if (i == 0) continue;
      // Adding the local end to the position gives a world point only for tiles that are neither
      // rotated nor scaled.
      Vector3 prevEnd = laid[i - 1]->transform().position() + laid[i - 1]->LocalEndPosition;
      Vector3 start = laid[i]->transform().position() + laid[i]->LocalStartPosition;
      EXPECT_NEAR(start.x, prevEnd.x, 1e-4f) << "tile " << i;
      EXPECT_NEAR(start.y, prevEnd.y, 1e-4f) << "tile " << i;
    }
    EXPECT_NEAR(g->TotalPathLength, path, 1e-3f);
    Vector3 left = laid.front()->transform().position() + laid.front()->LocalStartPosition;
    Vector3 right = laid.back()->transform().position() + laid.back()->LocalEndPosition;
    // The stored ends must equal the values worked out from the end tiles exactly, while the
    // summed path length is allowed some rounding.
    EXPECT_EQ(g->LeftmostPosition, left);
    EXPECT_EQ(g->RightmostPosition, right);
    EXPECT_EQ(g->LeftmostTile(), laid.front());
    EXPECT_EQ(g->RightmostTile(), laid.back());
    world->DestroyImmediate(&g->gameObject());
  }
}

TEST_F(RoadTest, AttachingOnTheLeftEndsAtTheChainsStart) {
  LevelGenerator* g = MakeGenerator();
  std::vector<GenerationTile*> tiles = Lay(g, 2, 10.0f);
  TilePool rising({FlatTile("LeftRise", 6.0f, 2.0f)});
  rising.Initialize(&g->transform());
  GenerationTile* t = rising.GetTile();
  g->AttachTileToLeft(t);
  Vector3 end = t->transform().position() + t->LocalEndPosition;
  // The new tile's end meets the old start at the origin. With length 6 and rise 2 its own start,
  // the new left end, is therefore at (-6, -2).
  EXPECT_EQ(end, Vector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(g->LeftmostTile(), t);
  EXPECT_EQ(g->LeftmostPosition, Vector3(-6.0f, -2.0f, 0.0f));
  // The path grows by the length along the slope, which is more than 6, while TotalLengthX grows
  // by the horizontal 6 to 26.
  EXPECT_NEAR(g->TotalPathLength, 20.0f + t->PathLength, 1e-4f);
  EXPECT_NEAR(g->TotalLengthX(), 26.0f, 1e-4f);
}

TEST_F(RoadTest, DetachingKeepsEndsAndLengthAndRefusesTheLastTile) {
  LevelGenerator* g = MakeGenerator();
  std::vector<GenerationTile*> tiles = Lay(g, 3, 10.0f);
  EXPECT_EQ(g->DetachTileFromLeft(), tiles[0]);
  EXPECT_FALSE(tiles[0]->gameObject().activeSelf());
  // The three tiles cover 0 to 30. Taking one from each side leaves the middle one, from 10 to 20,
  // with a path length of 10.
  EXPECT_EQ(g->LeftmostPosition, Vector3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(g->DetachTileFromRight(), tiles[2]);
  EXPECT_EQ(g->RightmostPosition, Vector3(20.0f, 0.0f, 0.0f));
  EXPECT_NEAR(g->TotalPathLength, 10.0f, 1e-4f);
  // A detached tile is not given back to its pool: the caller decides.
  EXPECT_TRUE(g->Pool.Items.empty());

  // Created only now, so that it counts just the two refusals below.
  ErrorCounter errors;
  // A chain of one tile refuses to give it up: each call returns null and logs one error, and the
  // count, the ends and the active state stay as they were.
  EXPECT_EQ(g->DetachTileFromLeft(), nullptr);
  EXPECT_EQ(g->DetachTileFromRight(), nullptr);
  EXPECT_EQ(errors.Count(), 2);
  EXPECT_EQ(g->GeneratedTiles.Count(), 1);
  EXPECT_TRUE(tiles[1]->gameObject().activeSelf());
  EXPECT_EQ(g->RightmostPosition, Vector3(20.0f, 0.0f, 0.0f));
}

TEST_F(RoadTest, ChainLinksAreReusedAfterDetaching) {
  TileChain chain;
  // The chain only stores the pointer and must not follow it, so a made-up address will do.
  GenerationTile* fake = reinterpret_cast<GenerationTile*>(0x10);
  TileNode* a = chain.AddLast(fake);
  TileNode* b = chain.AddLast(fake);
  // After Remove the node may be handed out again for another tile, so a node pointer kept past
  // this call can come to mean a different link.
  chain.Remove(a);
  TileNode* c = chain.AddFirst(fake);
  EXPECT_EQ(c, a);  // the freed link comes back
  EXPECT_EQ(chain.First(), c);
  EXPECT_EQ(chain.Last(), b);
  // Positions count from zero, so in a chain of two At(1) is the last link and At(2) is past the
  // end.
  EXPECT_EQ(chain.At(1), b);
  EXPECT_EQ(chain.At(2), nullptr);
  EXPECT_EQ(chain.Count(), 2);
}

// --- culling -------------------------------------------------------------------------------------

class CullingTest : public RoadTest {
 protected:
  // Thirty tiles of length 10 leave plenty of room on both sides of tile 10, so the first tests do
  // not run into the chain's ends.
  void SetUp() override {
    RoadTest::SetUp();
    g = MakeGenerator();
    tiles = Lay(g, 30, 10.0f);
    car = g->gameObject().AddComponent<FakeCar>();
    car->tile = tiles[10];
    g->InitializeCulling(car, tiles[10]);
  }
  void MoveTo(int index) {
    // A negative index stands for a car with no tile below it.
    car->tile = index < 0 ? nullptr : tiles[static_cast<size_t>(index)];
    g->Step();
  }
  LevelGenerator* g = nullptr;
  FakeCar* car = nullptr;
  std::vector<GenerationTile*> tiles;
};

TEST_F(CullingTest, KeepsFourTilesEachSideOfTheCar) {
  EXPECT_EQ(ActiveIndices(tiles), Range(6, 14));
  EXPECT_EQ(g->CullCenter->tile, tiles[10]);
}

TEST_F(CullingTest, FollowsTheCarOneTileAtATime) {
  struct Move {
    int to;
    // Differs from the target when the car lands on a tile that is not next to the present centre.
    int centre;
    int first, last;  // active range after the move
  };
  // The rows run in order on one car and build on each other: 12 is accepted only because the jump
  // to 13 left the centre at 11.
  const Move moves[] = {
      {11, 11, 7, 15},  // onto the next tile: 15 comes on, 6 goes off
      {11, 11, 7, 15},  // staying: nothing changes
      {13, 11, 7, 15},  // skipped a tile (a jump): the centre stays
      {-1, 11, 7, 15},  // in the air, no tile below
      {12, 12, 8, 16},  // one tile from the centre again
      {11, 11, 7, 15},  // backwards
      {10, 10, 6, 14},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(::testing::Message() << "to " << m.to);
    MoveTo(m.to);
    EXPECT_EQ(g->CullCenter->tile, tiles[static_cast<size_t>(m.centre)]);
    EXPECT_EQ(ActiveIndices(tiles), Range(m.first, m.last));
  }
  // Only the moves to 11, 12, back to 11 and to 10 shift the centre; staying, jumping and being in
  // the air do not count.
  EXPECT_EQ(g->cullShifts, 4);
}

TEST_F(CullingTest, NearTheEndsOnlyTheChainIsWalked) {
  // The set-up left 6 to 14 active. Walking right from tile 1 turns on 2 to 5, turns off 6 to 14
  // and stops at 15, which is already off.
  g->InitializeCulling(car, tiles[1]);
  EXPECT_EQ(ActiveIndices(tiles), Range(0, 5));
  g->InitializeCulling(car, tiles[28]);
  // Each walk stops at the first inactive tile beyond the distance, so tiles far from both
  // centres are not visited: 0 to 5 stay as the last pass left them.
  std::vector<int> expected = Range(0, 5);
  for (int i : Range(24, 29)) expected.push_back(i);
  EXPECT_EQ(ActiveIndices(tiles), expected);
}

TEST_F(CullingTest, DisabledCullingLeavesTilesAloneUntilReenabled) {
  g->DisableCulling();
  // The step still runs with the car on a new tile, yet the active range must stay as it was.
  MoveTo(11);
  EXPECT_EQ(ActiveIndices(tiles), Range(6, 14));
  // The car is moved without a step, so the new centre must come from ReenableCulling itself. It
  // is ten tiles from the old one, a distance that ordinary following would ignore.
  car->tile = tiles[20];
  g->ReenableCulling();
  EXPECT_TRUE(g->CullingEnabled);
  EXPECT_EQ(g->CullCenter->tile, tiles[20]);
  for (int i = 16; i <= 24; ++i) EXPECT_TRUE(tiles[static_cast<size_t>(i)]->gameObject().activeSelf()) << i;
}

TEST_F(RoadTest, CullingCentresOnTheSpawnTileWhenGivenNone) {
  LevelGenerator* g = MakeGenerator();
  std::vector<GenerationTile*> tiles = Lay(g, 12, 10.0f);
  // The last argument marks the tile as the spawn tile that FindSpawnTile looks for.
  TilePool spawn({FlatTile("CullSpawn", 10.0f, 0.0f, true)});
  spawn.Initialize(&g->transform());
  GenerationTile* s = spawn.GetTile();
  g->AttachTileToRight(s);
  // Adding it to the list gives it index 12, matching its place in the chain. With nothing to its
  // right the active range is 8 to 12.
  tiles.push_back(s);
  auto* car = g->gameObject().AddComponent<FakeCar>();
  g->InitializeCulling(car, nullptr);
  EXPECT_EQ(g->FindSpawnTile()->tile, s);
  EXPECT_EQ(g->CullCenter->tile, s);
  EXPECT_EQ(ActiveIndices(tiles), Range(8, 12));
}

// --- infinite and periodical ---------------------------------------------------------------------

TEST_F(RoadTest, InfiniteGeneratorShiftsAtMostOnceAFrame) {
  auto* g = MakeGenerator<InfiniteGenerator>();
  // Without a boundary template this test deals with the tiles alone.
  g->leftBoundaryTemplate.clear();
  std::vector<GenerationTile*> tiles = Lay(g, 6, 10.0f);
  platform::GameObject* initiator = Root("Initiator");
  g->generationInitiator = initiator;
  g->triggerDistance = 20.0f;
  initiator->transform().SetPosition({500.0f, 0.0f, 0.0f});  // far beyond the end
  float path = g->TotalPathLength;
  // The initiator stays hundreds of units ahead, yet each step moves only one tile, so the end
  // goes 70, 80, 90, 100, 110. Tiles of equal length keep the path length unchanged.
  for (int frame = 1; frame <= 5; ++frame) {
    g->Step();
    EXPECT_EQ(g->shifts, frame);
    EXPECT_EQ(g->GeneratedTiles.Count(), 6);
    EXPECT_NEAR(g->TotalPathLength, path, 1e-3f);
    EXPECT_NEAR(g->RightmostPosition.x, 60.0f + 10.0f * static_cast<float>(frame), 1e-3f);
  }
  // Close behind the end: no shift.
  initiator->transform().SetPosition({g->RightmostPosition.x - 25.0f, 0.0f, 0.0f});
  // The end is at 110 and the initiator at 85; the gap of 25 is more than the trigger distance of
  // 20.
  g->Step();
  EXPECT_EQ(g->shifts, 5);
  // Recycled tiles went back to their pool and came out again: nothing new was made.
  EXPECT_EQ(g->Pool.madeCount(), 6);
}

TEST_F(RoadTest, InfiniteGeneratorMovesItsBoundaryWithTheChain) {
  // The registry is shared between tests, and another test here registers the same name, so
  // whichever runs first does it. An empty object is enough because only its position is checked.
  if (!platform::Registry::HasTemplate("TestBoundary")) {
    platform::Registry::RegisterTemplate("TestBoundary", [](platform::GameObject&) {});
  }
  auto* g = MakeGenerator<InfiniteGenerator>();
  g->leftBoundaryTemplate = "TestBoundary";
  Lay(g, 4, 10.0f);
  g->Generate();  // the manual rule lays nothing; the boundary is made at the chain's start
  ASSERT_TRUE(g->leftCollider);
  EXPECT_EQ(g->leftCollider->transform().position(), Vector3(0.0f, 0.0f, 0.0f));
  // The first tile, 0 to 10, leaves the left end, so the boundary must follow to 10.
  g->ShiftRight();
  EXPECT_EQ(g->leftCollider->transform().position(), Vector3(10.0f, 0.0f, 0.0f));
}

TEST_F(RoadTest, PeriodicalGeneratorRotatesOnlyPastItsThresholds) {
  auto* g = MakeGenerator<PeriodicalGenerator>();
  std::vector<GenerationTile*> tiles = Lay(g, 8, 10.0f);  // 0 .. 80
  platform::GameObject* initiator = Root("Initiator");
  g->generationInitiator = initiator;
  g->triggerDistance = 20.0f;
  struct Case {
    float x;
    float left, right;  // chain ends after the step
  };
  // The chain carries over from row to row. With ends at 0 and 80 the thresholds are 20 and 60, so
  // 65 rotates it. With ends at 10 and 90 the left threshold is 30, so 15 rotates it back.
  const Case cases[] = {
      {40.0f, 0.0f, 80.0f},  // between the thresholds: nothing moves
      {40.0f, 0.0f, 80.0f},
      {65.0f, 10.0f, 90.0f},  // near the right end: the leftmost tile goes to the right
      {15.0f, 0.0f, 80.0f},   // near the left end: the rightmost tile comes back to the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    initiator->transform().SetPosition({c.x, 0.0f, 0.0f});
    g->Step();
    EXPECT_NEAR(g->LeftmostPosition.x, c.left, 1e-3f);
    EXPECT_NEAR(g->RightmostPosition.x, c.right, 1e-3f);
    // Rotation takes a tile from one end and puts it on the other, so the count must not change.
    EXPECT_EQ(g->GeneratedTiles.Count(), 8);
  }
}

TEST_F(RoadTest, FiniteGeneratorKeepsItsBoundaryAtTheLeftEnd) {
  if (!platform::Registry::HasTemplate("TestBoundary")) {
    platform::Registry::RegisterTemplate("TestBoundary", [](platform::GameObject&) {});
  }
  auto* g = MakeGenerator<FiniteGenerator>();
  g->leftBoundaryTemplate = "TestBoundary";
  std::vector<GenerationTile*> tiles = Lay(g, 3, 10.0f);
  g->Generate();
  ASSERT_TRUE(g->leftColl);
  EXPECT_EQ(g->leftColl->transform().position(), Vector3(0.0f, 0.0f, 0.0f));
  // The boundary must follow within the detach and attach calls themselves, as no Step runs in
  // between.
  g->DetachTileFromLeft();
  EXPECT_EQ(g->leftColl->transform().position(), Vector3(10.0f, 0.0f, 0.0f));
  // The detached tile was not given back to its pool, so the same pointer can be attached again.
  g->AttachTileToLeft(tiles[0]);
  EXPECT_EQ(g->leftColl->transform().position(), Vector3(0.0f, 0.0f, 0.0f));
  // Comparing addresses shows that a second Generate keeps the same object, which an equal
  // position alone would not prove.
  platform::GameObject* first = g->leftColl.Get();
  g->Generate();
  EXPECT_EQ(g->leftColl.Get(), first);  // made once
}

}  // namespace
}  // namespace road::testing
