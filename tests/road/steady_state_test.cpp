// The generator allocates nothing per frame once it runs steadily: an infinite road recycling its
// tiles under a moving camera, with culling following the car.
#include <atomic>
#include <cstdlib>
#include <new>

#include "road_fixture.h"

#include "support/allocation_counter.h"

namespace road::testing {
namespace {

TEST_F(RoadTest, InfiniteRoadAllocatesNothingPerFrameOnceWarm) {
  if (!testsupport::CountsAllocations()) GTEST_SKIP() << "allocations are not counted under the sanitizer";
  auto* g = MakeGenerator<InfiniteGenerator>();
  g->leftBoundaryTemplate.clear();
  g->SpecialSpawnChance = 0.3f;
  g->Pool.tileList = {FlatTile("SteadyA", 10.0f), FlatTile("SteadyB", 12.0f, 1.0f), FlatTile("SteadyC", 8.0f, -1.0f)};
  g->SpecialPool.tileList = {FlatTile("SteadyS1", 10.0f), FlatTile("SteadyS2", 10.0f)};
  g->Pool.RandomInitialize(&g->transform(), -1);
  g->SpecialPool.Initialize(&g->transform());
  for (int i = 0; i < 10; ++i) g->GetGeneratorRule()->GenerateRight();
  platform::GameObject* camera = Root("Camera");
  g->generationInitiator = camera;
  g->triggerDistance = 40.0f;
  auto* car = g->gameObject().AddComponent<FakeCar>();
  g->cullDistance = 3;
  g->InitializeCulling(car, g->GeneratedTiles.At(2)->tile);

  auto frame = [&](float x) {
    camera->transform().SetPosition({x, 0.0f, 0.0f});
    // The car's tile: the one whose span holds x.
    for (TileNode* n = g->GeneratedTiles.First(); n; n = n->next) {
      float a = n->tile->transform().position().x + n->tile->LocalStartPosition.x;
      float b = n->tile->transform().position().x + n->tile->LocalEndPosition.x;
      if (x >= a && x < b) car->tile = n->tile;
    }
    world->Frame(1.0f / 60.0f);  // the generator steps in its Update
  };
  float x = g->LeftmostPosition.x + 25.0f;
  for (int i = 0; i < 400; ++i) frame(x += 0.5f);
  // A pool asked for a tile while empty grows (the special pool by a whole set): only those frames
  // may allocate, and they become rare as the pools fill up.
  int shiftsBefore = g->shifts, cullsBefore = g->cullShifts;
  int growthFrames = 0;
  long outsideGrowth = 0;
  for (int i = 0; i < 1000; ++i) {
    int pooled = g->Pool.madeCount() + g->SpecialPool.madeCount();
    long before = testsupport::Allocations();
    frame(x += 0.5f);
    long made = testsupport::Allocations() - before;
    if (g->Pool.madeCount() + g->SpecialPool.madeCount() != pooled) ++growthFrames;
    else outsideGrowth += made;
  }
  EXPECT_GT(g->shifts - shiftsBefore, 20);
  EXPECT_GT(g->cullShifts - cullsBefore, 20);
  EXPECT_EQ(outsideGrowth, 0);
  EXPECT_LE(growthFrames, 3);
  EXPECT_EQ(g->GeneratedTiles.Count(), 10);
}

}  // namespace
}  // namespace road::testing
