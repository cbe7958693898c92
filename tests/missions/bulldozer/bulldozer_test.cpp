// The bulldozer's push: heaps move ahead of the blade and close up, the front ones fall into the
// hole once over its edge, the hole fills stage by stage; the drive eases off before the hole's edge
// and never passes it while the hole is open; a heap pressed with a finger is refused.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "missions/bulldozer/bulldozer.h"
#include "missions/bulldozer/bulldozer_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

namespace missions::bulldozer {
namespace {

// Totals run from the last Report::Clear, which the fixture's SetUp calls, so a count belongs to
// one test.
int Count(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

TEST(PushHeaps, HeapsMoveAheadOfTheBladeAndFallOverTheEdge) {
  struct Case {
    const char* what;
    float edge;
    std::vector<float> xs, after;
    int dropped;
  };
  // The hole's edge is 8.0 and the gap 0.6 in every row. The first heap ends at least 0.6 ahead of
  // the blade, and the next at least 0.96 ahead of the first. Blade at 5.0: 4.0 becomes 5.6 and
  // 6.0 becomes 6.56. Blade at 3.8: the first goes to 4.4, and as 5.36 is short of 6.0 the second
  // stays.
  const Case cases[] = {
      {"the blade short of every heap moves none", 2.0f, {4.0f, 6.0f}, {4.0f, 6.0f}, 0},
      {"the blade at the first heap pushes it alone", 3.8f, {4.0f, 6.0f}, {4.4f, 6.0f}, 0},
      {"a pushed heap pushes the next when they meet", 5.0f, {4.0f, 6.0f}, {5.6f, 6.56f}, 0},
      {"the front heap over the edge falls in", 7.0f, {4.0f, 8.2f}, {7.6f, 8.56f}, 1},
      {"a push may send two in at once", 8.0f, {4.0f, 6.0f}, {8.6f, 9.56f}, 2},
      {"no heaps left, nothing falls", 9.0f, {}, {}, 0},
  };
  for (const Case& c : cases) {
    // PushHeaps changes the positions in place, so it works on a copy of the const row.
    std::vector<float> xs = c.xs;
    EXPECT_EQ(PushHeaps(c.edge, 8.0f, 0.6f, xs), c.dropped) << c.what;
    // Dropped heaps stay in the vector at their new positions, so the size must not change;
    // stopping here also keeps the loop below within bounds.
    ASSERT_EQ(xs.size(), c.after.size()) << c.what;
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.after[i], 1e-4f) << c.what << " heap " << i;
  }
}

// The arguments are the blade, the finger, the limit and full power. With 1.0 to go the power is
// 0.6 * 0.4 = 0.24, and with 0.1 to go it is zero, whether the finger or the limit is that near.
TEST(DrivePower, EasesOffNearTheLimitAndNeverPassesIt) {
  EXPECT_FLOAT_EQ(DrivePower(0.0f, 10.0f, 20.0f, 0.6f), 0.6f) << "far from the finger: full";
  EXPECT_NEAR(DrivePower(0.0f, 1.0f, 20.0f, 0.6f), 0.6f * 0.4f, 1e-5f) << "close: eased";
  EXPECT_GT(DrivePower(0.0f, 0.3f, 20.0f, 0.6f), 0.0f) << "eased, never stalled short of the finger";
  EXPECT_EQ(DrivePower(0.0f, 0.1f, 20.0f, 0.6f), 0.0f) << "at the finger: stop";
  EXPECT_EQ(DrivePower(5.0f, 3.0f, 20.0f, 0.6f), 0.0f) << "the finger behind the blade: no reverse";
  EXPECT_EQ(DrivePower(7.9f, 30.0f, 8.0f, 0.6f), 0.0f) << "at the hole's edge: stop, wherever the finger";
  // The finger is 23 away, but the limit is only 1.0 ahead, and that is enough to slow the drive.
  EXPECT_LT(DrivePower(7.0f, 30.0f, 8.0f, 0.6f), 0.6f) << "slowing before the edge";
}

class BulldozerStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Report::Clear();
    stop = world->CreateGameObject("Stop")->AddComponent<BulldozerStop>();
    platform::GameObject* hole = world->CreateGameObject("Hole");
    hole->transform().SetPosition({10.0f, 0.0f, 0.0f});
    stop->hole = hole;
    // Four pictures serve three heaps: index 0 is the empty hole, index 3 the full one.
    for (int i = 0; i < 4; ++i) {
      auto* sr = world->CreateGameObject("Stage", &hole->transform())->AddComponent<platform::SpriteRenderer>();
      stop->holeStages.emplace_back(sr);
    }
    for (int i = 0; i < 3; ++i) {
      platform::GameObject* heap = world->CreateGameObject("Heap");
      // The heaps stand at 3.0, 4.5 and 6.0, all short of the hole's lip at 8.7.
      heap->transform().SetPosition({3.0f + 1.5f * static_cast<float>(i), 0.0f, 0.0f});
      stop->heaps.emplace_back(heap);
    }
  }
  void TearDown() override { world.reset(); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  // Gives the index of the first active stage, or -1 when none is shown.
  int Stage() {
    for (size_t i = 0; i < stop->holeStages.size(); ++i) {
      if (stop->holeStages[i]->gameObject().activeSelf()) return static_cast<int>(i);
    }
    return -1;
  }
  std::unique_ptr<platform::World> world;
  BulldozerStop* stop = nullptr;
};

TEST_F(BulldozerStopTest, TheHoleFillsHeapByHeapAndOpensTheWayOnceFull) {
  stop->OpenTask();
  EXPECT_EQ(Stage(), 0);
  EXPECT_FLOAT_EQ(stop->LipX(), 8.7f);
  EXPECT_LT(stop->EdgeLimit(), stop->LipX()) << "open: the blade stops short of the edge";
  stop->Push(2.0f);
  EXPECT_EQ(Count("sand_dropped"), 0);
  // With the spacing of the PushHeaps table the heaps would stand at 7.1, 8.06 and 9.02, so one is
  // past 8.7.
  stop->Push(6.5f);  // all three pushed together; the front one over the edge
  EXPECT_EQ(stop->Filled(), 1);
  EXPECT_EQ(Stage(), 1);
  stop->Push(6.5f);
  EXPECT_EQ(stop->Filled(), 1) << "the same push again drops nothing more";
  // The limit is short of the lip, yet the last heap must fall too, because it travels ahead of
  // the blade.
  stop->Push(stop->EdgeLimit());
  EXPECT_TRUE(stop->Full()) << "at the limit every heap is over the edge: none is left stuck before it";
  EXPECT_EQ(Stage(), 3);
  EXPECT_EQ(Count("sand_dropped"), 3);
  EXPECT_GT(stop->EdgeLimit(), stop->LipX() + 2.0f) << "full: the way over the hole is open";
  // A dropped heap counts at once but needs some frames to sink before it is switched off.
  Run(0.5f);
  for (auto& heap : stop->heaps) EXPECT_FALSE(heap->activeSelf()) << "each heap sank into the hole";
}

TEST_F(BulldozerStopTest, APressedHeapIsRefusedAndNoHeapIsUnderEmptyRoad) {
  stop->OpenTask();
  // Heap 1 stands at 4.5, so this press is 0.1 beside its centre.
  EXPECT_EQ(stop->HeapAt({4.6f, 0.4f}), 1);
  EXPECT_EQ(stop->HeapAt({4.5f, 3.0f}), -1) << "over the heap, in the air";
  EXPECT_EQ(stop->HeapAt({1.0f, 0.4f}), -1);
  stop->RefuseHeap(1);
  EXPECT_EQ(Count("heap_refused"), 1);
  Run(0.5f);
  EXPECT_NEAR(stop->heaps[1]->transform().position().x, 4.5f, 1e-3f) << "it wobbled and stayed";
  EXPECT_EQ(stop->Filled(), 0);
  // 9.0 is beyond the lip at 8.7, so every heap ahead of the blade goes in.
  stop->Push(9.0f);
  EXPECT_EQ(stop->HeapAt({4.5f, 0.4f}), -1) << "a heap in the hole is no longer there to press";
}

}  // namespace
}  // namespace missions::bulldozer
