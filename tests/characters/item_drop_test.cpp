// The belt and its places: which places a list fills, what a right and a wrong drop do, that a
// placed product stays put, that products far left cannot be taken, that a product in the finger
// is not lost when the belt goes, and how a broken product list is read.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "character_fixture.h"
#include "characters/item_drop.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite_renderer.h"
#include "shell/utilities.h"

namespace characters::testing {
namespace {

using platform::GameObject;

// The position in this list is the product's number everywhere below: 0 apple, 1 banana, 2 carrot,
// 3 milk, 4 bread. Changing the order changes what each SetRecipes and OnBelt call in the tests
// means.
std::shared_ptr<RecipeItemList> FiveProducts() {
  auto list = std::make_shared<RecipeItemList>();
  for (const char* n : {"apple", "banana", "carrot", "milk", "bread"}) {
    list->items.push_back({n, "props/products/" + std::string(n) + ".svg", ""});
  }
  return list;
}

// Counts the reports of that name since SetUp cleared them, so the totals within one test add up
// over its drops.
int Events(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

// Panel and belt share one product list, so a number given to SetRecipes and a product's item mean
// the same thing. The tests drive products through their click, drag and drop handlers and read
// the result from the panel, the belt, the reports and the shake count.
class ItemDropTest : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    platform::Physics2D::SetGravity({0.0f, 0.0f});
    platform::Report::Clear();
    // SetUp runs before each test while the registry is reached statically, so the template is
    // registered only if an earlier test has not done it.
    if (!platform::Registry::HasTemplate("TestProduct"))
      platform::Registry::RegisterTemplate("TestProduct", [](GameObject& go) {
        go.SetLayer(kDraggableLayer);
        auto* item = go.AddComponent<ProductItem>();
        item->sr = go.AddComponent<platform::SpriteRenderer>();
        item->col = go.AddComponent<platform::CircleCollider2D>(0.4f);
        item->col->SetIsTrigger(true);
      });
    shake = world.CreateGameObject("Shake")->AddComponent<shell::ScreenShakeManager>();
    products = FiveProducts();
    // Four places at y 5, two units apart.
    GameObject* panelGo = world.CreateGameObject("Panel");
    panel = panelGo->AddComponent<ItemDropPanel>();
    panel->recipes = products;
    GameObject* body = GameObject::Create("Body", &panelGo->transform());
    // Centres at x 0, 2, 4 and 6 with radius 0.8 leave a gap of 0.4 between neighbours, so a drop
    // on one centre touches only that place.
    for (int i = 0; i < 4; ++i) {
      GameObject* place = GameObject::Create("Place", &body->transform());
      place->SetLayer(kDropTargetLayer);
      place->transform().SetPosition({2.0f * i, 5.0f, 0.0f});
      place->AddComponent<platform::CircleCollider2D>(0.8f)->SetIsTrigger(true);
      panel->targets.emplace_back(place->AddComponent<ItemDropTarget>());
    }
    // Counted rather than flagged, so a test can tell one completion from two.
    panel->CompleteAction = [this] { ++completed; };
    // The belt along y 0 from x -10 (products can be taken right of -6) to 10.
    GameObject* beltGo = world.CreateGameObject("Belt");
    belt = beltGo->AddComponent<ProductLine>();
    belt->recipes = products;
    belt->productPrefab = "TestProduct";
    belt->itemDistance = 2.0f;
    // At 1 unit per second a frame of 0.02 s moves the belt 0.02 units.
    belt->moveSpeed = 1.0f;
    belt->interactive = true;
    GameObject* limit = GameObject::Create("Limit", &beltGo->transform());
    limit->transform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject* enabler = GameObject::Create("Enabler", &beltGo->transform());
    enabler->transform().SetPosition({-6.0f, 0.0f, 0.0f});
    belt->limit = limit;
    belt->enabler = enabler;
    Frames(2);  // the belt lays out its products
  }

  // Null when no product on the belt has that number. A placed product leaves the belt, so a test
  // that needs it afterwards must keep the pointer from before the drop.
  ProductItem* OnBelt(int item) {
    for (ProductItem* p : belt->OnBelt()) {
      if (p->item == item) return p;
    }
    return nullptr;
  }
  ItemDropTarget* Place(int i) { return panel->targets[static_cast<size_t>(i)].Get(); }
  // Calls the three handlers in the order of a real drag with no frame between them, so the belt
  // does not advance during it. The drop passes only a point and null, so the place has to be
  // found from the point.
  void Drag(ProductItem* p, Vector2 to) {
    p->OnClickStarted(p->transform().position().xy());
    p->OnDrag(to);
    p->OnDrop(to, nullptr);
  }

  shell::ScreenShakeManager* shake = nullptr;
  std::shared_ptr<RecipeItemList> products;
  ItemDropPanel* panel = nullptr;
  ProductLine* belt = nullptr;
  int completed = 0;
};

TEST_F(ItemDropTest, AListFillsItsPlacesHidesTheRestAndCompletesAtTheLastRightDrop) {
  ASSERT_EQ(belt->OnBelt().size(), 5u) << "the belt carries every product once";
  panel->SetRecipes({2, 0, 9});  // 9 is beyond the list
  EXPECT_TRUE(Place(0)->gameObject().activeSelf());
  EXPECT_TRUE(Place(1)->gameObject().activeSelf());
  EXPECT_FALSE(Place(2)->gameObject().activeSelf()) << "an index beyond the list";
  EXPECT_FALSE(Place(3)->gameObject().activeSelf()) << "beyond the sequence";
  EXPECT_EQ(panel->ingredientsLeft, 2);

  // Place 0 waits for number 2 and place 1 for number 0, following the sequence and not the order
  // on the belt. The first drop leaves one ingredient, so completion must not fire yet.
  Drag(OnBelt(2), Place(0)->transform().position().xy());
  EXPECT_EQ(completed, 0);
  Drag(OnBelt(0), Place(1)->transform().position().xy());
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(panel->Complete());
  EXPECT_EQ(Events("product_placed"), 2);
  EXPECT_EQ(belt->OnBelt().size(), 3u);
}

TEST_F(ItemDropTest, AWrongDropGoesBackToTheLeftEndWithAShakeAndTheBeltMovesOn) {
  panel->SetRecipes({1, 2, 3});
  ProductItem* milk = OnBelt(3);
  ProductItem* bread = OnBelt(4);
  ASSERT_TRUE(milk && bread);
  // Measured before the drop and without bread: the expected spot is one itemDistance left of the
  // other products, and counting bread itself could shift it by a step.
  float leftmost = 1e9f;  // of the others
  for (ProductItem* p : belt->OnBelt()) {
    if (p != bread) leftmost = std::min(leftmost, p->transform().position().x);
  }

  Drag(bread, Place(0)->transform().position().xy());  // bread is not on the list
  EXPECT_EQ(Events("product_refused"), 1);
  EXPECT_EQ(shake->ShakeCount(), 1);
  EXPECT_EQ(belt->OnBelt().back(), bread) << "at the left end";
  EXPECT_NEAR(bread->transform().position().x, leftmost - belt->itemDistance, 1e-3f);
  EXPECT_NEAR(bread->transform().position().y, 0.0f, 1e-3f);

  // Milk is on the list for place 2, but this point is far below the places at y 5, so the miss
  // alone makes it a refusal.
  Drag(milk, {3.0f, -3.0f});  // dropped on no place at all
  EXPECT_EQ(Events("product_refused"), 2);
  EXPECT_FALSE(Place(2)->filled);
  // Read after the refusal has moved milk, so only belt travel is measured: 25 frames of 0.02 s at
  // speed 1 give 0.5 units.
  float x = milk->transform().position().x;
  Frames(25);
  EXPECT_NEAR(milk->transform().position().x, x + 25 * kDt * belt->moveSpeed, 1e-3f) << "the belt keeps moving";
}

TEST_F(ItemDropTest, APlacedProductCanNotBeTakenAgainNorCountTwice) {
  panel->SetRecipes({0, 1});
  ProductItem* apple = OnBelt(0);
  Drag(apple, Place(0)->transform().position().xy());
  ASSERT_TRUE(apple->placed);
  // Taken after the first drop, so the second drag is compared with the placed position and not
  // the one on the belt.
  Vector3 at = apple->transform().position();
  Drag(apple, Place(1)->transform().position().xy());
  EXPECT_FALSE(apple->InFinger());
  EXPECT_EQ(apple->transform().position(), at) << "it stays in its place";
  EXPECT_EQ(panel->ingredientsLeft, 1);
  EXPECT_EQ(Events("product_placed"), 1);
  EXPECT_FALSE(apple->col->enabled()) << "and no finger finds it";
  // A second product of the same kind cannot fill a filled place either.
  ProductItem* banana = OnBelt(1);
  Drag(banana, Place(0)->transform().position().xy());
  EXPECT_EQ(panel->ingredientsLeft, 1);
  EXPECT_EQ(Events("product_refused"), 1);
}

TEST_F(ItemDropTest, ProductsFarLeftCanNotBeTakenAndNothingBeforeTheTaskOpens) {
  Frames(1);
  for (ProductItem* p : belt->OnBelt()) {
    // Checks both directions: right of the enabler's x of -6 the collider must be on, at or left
    // of it off.
    EXPECT_EQ(p->col->enabled(), p->transform().position().x > -6.0f) << p->transform().position().x;
  }
  belt->interactive = false;
  ProductItem* any = belt->OnBelt().front();
  // Calling the handler directly bypasses the collider, so the refusal has to come from the belt
  // not being interactive.
  any->OnClickStarted(any->transform().position().xy());
  EXPECT_FALSE(any->InFinger()) << "the task is not open";
}

TEST_F(ItemDropTest, AProductInTheFingerGoesBackWhenTheBeltIsSwitchedOff) {
  ProductItem* carrot = OnBelt(2);
  carrot->OnClickStarted(carrot->transform().position().xy());
  carrot->OnDrag({1.0f, 4.0f});
  ASSERT_TRUE(carrot->InFinger());
  // No frame runs after this, so the product must be released and back on the belt by the time the
  // call returns.
  belt->gameObject().SetActive(false);
  EXPECT_FALSE(carrot->InFinger());
  EXPECT_EQ(belt->OnBelt().back(), carrot);
  EXPECT_EQ(Events("product_refused"), 0) << "not a wrong answer";
  carrot->OnDrop({1.0f, 4.0f}, nullptr);  // the finger's late release does nothing more
  EXPECT_EQ(Events("product_refused"), 0);
}

TEST(RecipeItemListTest, ABrokenOrPartlyBrokenListIsReadSafely) {
  // Errors are expected here, so they are kept out of the output; echo is switched on again at the
  // end because the setting is shared with later tests.
  platform::Log::SetEcho(false);
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("busyroad_products_" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* name;
    const char* text;
    int count;
    bool error;
  };
  // A bad entry costs only itself: in the second case the entry without a place and the bare 3 are
  // dropped, b remains, and an error is still logged. Unreadable text or a missing products list
  // gives an empty list.
  const Case cases[] = {
      {"good", R"({"products": [{"name": "apple", "item": "a.svg", "place": "ap.svg"}]})", 1, false},
      {"an entry without its place", R"({"products": [{"name": "a", "item": "a.svg"}, 3,
        {"name": "b", "item": "b.svg", "place": "bp.svg"}]})",
       1, true},
      {"not json", "{products: [", 0, true},
      {"no list", R"({"items": []})", 0, true},
  };
  for (const Case& c : cases) {
    fs::path f = dir / (std::string(c.name).substr(0, 4) + ".json");
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(f) << c.text;
    // Starts each case at zero, so an error from the case before cannot satisfy this one.
    platform::Log::ResetErrorCount();
    RecipeItemList list = RecipeItemList::Load(f.string());
    EXPECT_EQ(list.Count(), c.count) << c.name;
    EXPECT_EQ(platform::Log::ErrorCount() > 0, c.error) << c.name;
    // The count is the first index past the end, 0 for an empty list, and must give null.
    EXPECT_EQ(list.Item(c.count), nullptr) << c.name;
  }
  platform::Log::ResetErrorCount();
  EXPECT_EQ(RecipeItemList::Load((dir / "missing.json").string()).Count(), 0);
  EXPECT_GT(platform::Log::ErrorCount(), 0);
  platform::Log::ResetErrorCount();
  platform::Log::SetEcho(true);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace characters::testing
