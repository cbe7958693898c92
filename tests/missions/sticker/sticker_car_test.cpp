// The sticker car's shopping lists: always different products that the belt carries, never more
// than there are.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "missions/sticker/sticker_car.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace missions::sticker {
namespace {

// Draws shopping lists from belts of several sizes and checks each one's length, its distinctness
// and the range of its indices, with Products building a belt of n differently named items.
std::shared_ptr<characters::RecipeItemList> Products(int n) {
  auto list = std::make_shared<characters::RecipeItemList>();
  for (int i = 0; i < n; ++i) list->items.push_back({"p" + std::to_string(i), "", ""});
  return list;
}

TEST(StickerCarTest, AListIsDistinctProductsTheBeltCarries) {
  platform::World world;
  world.MakeCurrent();
  auto* car = world.CreateGameObject("Car")->AddComponent<StickerCar>();
  struct Case {
    int products;
    size_t length;
  };
  // The expected length is the smaller of three and the number of products: 8 gives 3, 2 gives 2,
  // and an empty belt gives an empty list.
  for (Case c : {Case{8, 3}, Case{3, 3}, Case{2, 2}, Case{0, 0}}) {
    car->recipes = Products(c.products);
    for (uint32_t seed = 1; seed <= 100; ++seed) {
      platform::Random::InitState(seed);
      car->GenerateNewSequence();
      ASSERT_EQ(car->IndexSequence.size(), c.length) << c.products << " products";
      // A set drops repeats, so a list such as 4, 4, 1 would shrink to two and fail.
      std::set<int> distinct(car->IndexSequence.begin(), car->IndexSequence.end());
      EXPECT_EQ(distinct.size(), c.length) << "no product twice on a list";
      for (int i : car->IndexSequence) EXPECT_TRUE(i >= 0 && i < c.products) << i;
    }
  }
}

}  // namespace
}  // namespace missions::sticker
