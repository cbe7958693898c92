// The food and milk trucks are one mission with two name sets: each set's stops queue two or three
// buyers whose wishes are pictures of that set, every picture named by the set exists, and each
// truck is built as a serving vehicle with its window where its art has the hatch (or the tap).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "characters/road_character.h"
#include "missions/foodtruck/food_scene.h"
#include "missions/foodtruck/food_truck.h"
#include "missions/kit/character_queue.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "vehicles/vehicle_templates.h"

namespace missions::foodtruck {
namespace {

using namespace platform;

TEST(FoodTrucks, EachSetQueuesTwoOrThreeBuyersWantingItsOwnPictures) {
  RegisterFoodTemplates();
  World w;
  w.MakeCurrent();
  for (const FoodSet* set : {&FoodTruckSet(), &MilkTruckSet()}) {
    SCOPED_TRACE(set->name);
    for (const std::string& kind : set->kinds) {
      EXPECT_TRUE(std::filesystem::exists(Assets::FullPath("wishes/" + set->pictureGroup + "_" + kind + ".svg")))
          << kind;
    }
    std::set<int> counts;
    for (int seed = 1; seed <= 12; ++seed) {
      Random::InitState(static_cast<uint64_t>(seed));
      GameObject* go = w.Instantiate(StopTileNames(*set)[static_cast<size_t>(seed) % 3]);
      ASSERT_TRUE(go);
      auto* tile = go->GetComponent<FoodTile>();
      ASSERT_TRUE(tile && tile->queue);
      int n = tile->SpawnBuyers(static_cast<int>(set->kinds.size()));
      counts.insert(n);
      kit::CharacterQueue* q = tile->queue.Get();
      EXPECT_EQ(q->Front()->gameObject().name.rfind(set->name + "Buyer_", 0), 0u);
      while (!q->Empty()) {
        EXPECT_GE(q->FrontWish(), 0);
        EXPECT_LT(q->FrontWish(), static_cast<int>(set->kinds.size()));
        q->Pop();
      }
      w.Destroy(go);
      w.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(counts, (std::set<int>{2, 3}));

    GameObject* root = w.Instantiate(set->name + "Truck");
    ASSERT_TRUE(root);
    GameObject* body = vehicles::VehicleBody(*root);
    auto* truck = body ? body->GetComponent<FoodTruck>() : nullptr;
    ASSERT_TRUE(truck);
    EXPECT_EQ(truck->window, set->window);
    EXPECT_LT(truck->rear, truck->window.x + 0.1f) << "the window is on the truck";
    EXPECT_FALSE(truck->coin) << "the trucks' buyers do not pay";
    w.Destroy(root);
    w.Frame(1.0f / 60.0f);
  }
}

}  // namespace
}  // namespace missions::foodtruck
