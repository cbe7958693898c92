// The shop's order of crates: what it asks for, which crates it takes, what a refused crate or one
// dropped beside the shop does, and that nothing is taken once the order is complete.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "characters/drag_targets.h"
#include "missions/cola/cola_scene.h"
#include "missions/cola/cola_stop.h"
#include "missions/cola/cola_truck.h"
#include "missions/kit/scene_parts.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "road/tuttorial_canvas.h"
#include "shell/utilities.h"

namespace missions::cola {
namespace {

using platform::Vector2;
using platform::Vector3;

int Count(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

class ColaPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterColaTemplates();
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Random::InitState(5);
    platform::Report::Clear();
    world->CreateGameObject("Hand")->AddComponent<road::TuttorialCanvas>();
    shake = world->CreateGameObject("Shake")->AddComponent<shell::ScreenShakeManager>();
    truck = world->CreateGameObject("Truck")->AddComponent<ColaTruck>();
    truck->PrepareJob();
    panel = truck->Panel();
    ASSERT_TRUE(panel);
    // A shop 6 m ahead whose front takes the crates.
    stop = world->CreateGameObject("Stop")->AddComponent<ColaStop>();
    platform::GameObject* shop = world->CreateGameObject("Shop");
    shop->transform().SetPosition({6.0f, 0.0f, 0.0f});
    shop->SetLayer(characters::kDropTargetLayer);
    shop->AddComponent<platform::BoxCollider2D>(Vector2{3.6f, 3.0f}, Vector2{0.0f, 1.5f})->SetIsTrigger(true);
    stop->shop = shop;
  }
  void TearDown() override { world.reset(); }

  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  void Open(std::array<int, 3> order) {
    truck->OpenOrder(*stop);
    panel->counts = order;
    Run(2.0f / 60.0f);
  }
  kit::DraggedPiece* Crate(const char* color) {
    return dynamic_cast<kit::DraggedPiece*>(panel->FindPiece(kit::MarkedColorIndex(color)));
  }
  void DragTo(kit::DraggedPiece* crate, Vector2 point) {
    crate->OnClickStarted(crate->transform().position().xy());
    for (int i = 0; i < 10; ++i) crate->OnDrag(point);
    crate->OnDrop(point, nullptr);
  }
  Vector2 OnShop() const { return {6.0f, 1.2f}; }

  std::unique_ptr<platform::World> world;
  shell::ScreenShakeManager* shake = nullptr;
  ColaTruck* truck = nullptr;
  ColaPanel* panel = nullptr;
  ColaStop* stop = nullptr;
};

TEST_F(ColaPanelTest, ColoursByNameAndAnUnknownOneIsRefused) {
  EXPECT_EQ(kit::MarkedColorIndex("yellow"), 0);
  EXPECT_EQ(kit::MarkedColorIndex("blue"), 1);
  EXPECT_EQ(kit::MarkedColorIndex("green"), 2);
  EXPECT_EQ(kit::MarkedColorIndex("red"), -1);
  EXPECT_EQ(kit::MarkedColorIndex(""), -1);
  Open({1, 1, 1});
  EXPECT_FALSE(panel->BoxDrop("red"));
  EXPECT_FALSE(panel->BoxDrop(""));
  EXPECT_EQ(panel->counts, (std::array<int, 3>{1, 1, 1})) << "an unknown colour changes nothing";
  EXPECT_TRUE(panel->BoxDrop("blue"));
  EXPECT_EQ(panel->counts, (std::array<int, 3>{1, 0, 1}));
}

TEST_F(ColaPanelTest, OrdersNeverAskForNothing) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    platform::Random::InitState(seed);
    panel->DrawCounts();
    int sum = 0;
    for (int n : panel->counts) {
      EXPECT_TRUE(n >= 0 && n <= panel->maxCount);
      sum += n;
    }
    EXPECT_GE(sum, 1) << "seed " << seed;
  }
}

// A crate of a colour no longer wanted is shaken off and goes back; one dropped beside the shop
// goes back without a shake; the right ones count, and the last completes the order.
TEST_F(ColaPanelTest, WrongAndMissedCratesGoBackAndTheRightOnesComplete) {
  Open({0, 1, 1});
  kit::DraggedPiece* yellow = Crate("yellow");
  kit::DraggedPiece* blue = Crate("blue");
  kit::DraggedPiece* green = Crate("green");
  ASSERT_TRUE(yellow && blue && green);
  Vector3 yellowHome = yellow->transform().position();

  DragTo(yellow, OnShop());
  EXPECT_EQ(Count("crate_refused"), 1);
  EXPECT_EQ(shake->ShakeCount(), 1) << "a refused crate shakes the screen";
  Run(1.0f);
  EXPECT_LT(Vector3::Distance(yellow->transform().position(), yellowHome), 1e-3f) << "and flies back";
  EXPECT_FALSE(yellow->dragBlocked);

  Vector3 blueHome = blue->transform().position();
  DragTo(blue, {-8.0f, 1.0f});  // far beside the shop
  EXPECT_EQ(Count("crate_refused"), 1) << "a miss is no refusal";
  EXPECT_EQ(shake->ShakeCount(), 1) << "and no shake";
  EXPECT_EQ(panel->counts[1], 1);
  Run(1.0f);
  EXPECT_LT(Vector3::Distance(blue->transform().position(), blueHome), 1e-3f);

  DragTo(blue, OnShop());
  DragTo(green, OnShop());
  EXPECT_EQ(Count("crate_delivered"), 2);
  EXPECT_EQ(Count("order_complete"), 1);
  EXPECT_TRUE(panel->Finished);
  EXPECT_TRUE(panel->PressDetected) << "the hint hand is done with";

  // Nothing more is taken until the next order opens, and the order's end comes once.
  DragTo(green, OnShop());
  EXPECT_FALSE(green->Dragging());
  Run(0.5f);
  EXPECT_TRUE(panel->Done());
  EXPECT_EQ(Count("order_complete"), 1);
  EXPECT_EQ(Count("crate_delivered"), 2);
}

TEST_F(ColaPanelTest, ATappedCrateFliesToTheShop) {
  Open({1, 0, 0});
  kit::DraggedPiece* yellow = Crate("yellow");
  ASSERT_TRUE(yellow);
  Vector2 at = yellow->transform().position().xy();
  yellow->OnClickStarted(at);
  world->Frame(1.0f / 60.0f);
  yellow->OnDrop(at, nullptr);
  EXPECT_EQ(panel->counts[0], 0);
  Run(0.2f);
  EXPECT_GT(yellow->transform().position().x, at.x + 1.0f) << "on its way to the shop";
  Run(1.0f);
  EXPECT_TRUE(panel->Done());
}

// While it drives the truck shows its load; at the shop the order's crates take their places, and
// after the order the load is back.
TEST_F(ColaPanelTest, TheLoadGivesWayToTheOrdersCratesAndComesBack) {
  platform::GameObject* load = world->CreateGameObject("Load");
  truck->load = load;
  Open({1, 0, 0});
  EXPECT_FALSE(load->activeSelf());
  EXPECT_TRUE(panel->gameObject().activeSelf());
  truck->CloseOrder();
  EXPECT_TRUE(load->activeSelf());
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

}  // namespace
}  // namespace missions::cola
