// The ice-cream bus's own pieces: the assortment registry survives scene changes (a registry of a
// scene that is gone is never reached, and a newer one destroys nobody), and the road's stops each
// queue two or three buyers whose wishes are ice creams of the assortment.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "missions/icecream/icecream_bus.h"
#include "missions/icecream/icecream_generation_rule.h"
#include "missions/icecream/icecream_scene.h"
#include "missions/icecream/icecream_stop.h"
#include "missions/kit/character_queue.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace missions::icecream {
namespace {

using namespace platform;

TEST(AvaliableCream, TheRegistryOfAGoneSceneIsNeverReachedAndANewerOneDestroysNobody) {
  {
    World a;
    a.MakeCurrent();
    auto* first = a.CreateGameObject("Cream")->AddComponent<AvaliableCream>();
    EXPECT_EQ(AvaliableCream::Instance(), first);
    GameObject* secondGo = a.CreateGameObject("Cream2");
    auto* second = secondGo->AddComponent<AvaliableCream>();
    EXPECT_EQ(AvaliableCream::Instance(), second) << "the newest registry is the scene's";
    a.Frame(1.0f / 60.0f);
    EXPECT_TRUE(first->gameObject().activeSelf()) << "the older one is left alone";
    a.Destroy(secondGo);
    EXPECT_EQ(AvaliableCream::Instance(), nullptr) << "a destroyed registry is not reached";
  }
  // The scene (world) is gone with its registry: asking is safe and finds none.
  World b;
  b.MakeCurrent();
  EXPECT_EQ(AvaliableCream::Instance(), nullptr);
  auto* third = b.CreateGameObject("Cream")->AddComponent<AvaliableCream>();
  EXPECT_EQ(AvaliableCream::Instance(), third);
}

TEST(IcecreamStops, EachQueuesTwoOrThreeBuyersWantingIceCreamsOfTheAssortment) {
  RegisterIcecreamTemplates();
  World w;
  w.MakeCurrent();
  std::set<int> counts;
  for (int seed = 1; seed <= 12; ++seed) {
    Random::InitState(static_cast<uint32_t>(seed));
    GameObject* go = w.Instantiate(StopTileNames()[static_cast<size_t>(seed) % 3]);
    ASSERT_TRUE(go);
    auto* tile = go->GetComponent<IcecreamTile>();
    ASSERT_TRUE(tile && tile->queue);
    int n = tile->SpawnBuyers(static_cast<int>(IcecreamKinds().size()));
    counts.insert(n);
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 3);
    kit::CharacterQueue* q = tile->queue.Get();
    while (!q->Empty()) {
      EXPECT_GE(q->FrontWish(), 0);
      EXPECT_LT(q->FrontWish(), static_cast<int>(IcecreamKinds().size()));
      q->Pop();
    }
    w.Destroy(go);
    w.Frame(1.0f / 60.0f);
  }
  EXPECT_EQ(counts, (std::set<int>{2, 3}));
}

}  // namespace
}  // namespace missions::icecream
