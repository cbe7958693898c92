// The pickup's order at a pumpkin patch: the pumpkins lie on the patch in the stop's order; a
// pumpkin of a size wanted counts when it is dropped in the bed (or tapped: it hops in) and then
// lies in the bed; a size not wanted is shaken off, one let go beside the bed rolls back quietly;
// the stop's task is done once; the bed holds two of a size however many are loaded.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "missions/pickup/pickup_scene.h"
#include "missions/pickup/pickup_stop.h"
#include "missions/pickup/pickup_truck.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "road/tuttorial_canvas.h"
#include "shell/utilities.h"

namespace missions::pickup {
namespace {

using platform::Vector2;
using platform::Vector3;

int Count(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

class PumpkinOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPickupTemplates();
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Random::InitState(3);
    platform::Report::Clear();
    world->CreateGameObject("Hand")->AddComponent<road::TuttorialCanvas>();
    shake = world->CreateGameObject("Shake")->AddComponent<shell::ScreenShakeManager>();
    platform::GameObject* root = world->Instantiate("PickupFarm");
    ASSERT_TRUE(root);
    truck = root->GetComponentInChildren<PickupTruck>();
    ASSERT_TRUE(truck);
    // The pickup stands still where the stop brought it (no road here to stand on): its body,
    // which is on the drop layer too, stays under the bed's drop area.
    std::vector<platform::Rigidbody2D*> bodies;
    root->GetComponentsInChildren(bodies, true);
    for (auto* rb : bodies) rb->SetBodyType(platform::RigidbodyType2D::Kinematic);
    truck->PrepareJob();
    panel = truck->Panel();
    ASSERT_TRUE(panel);
    stop = world->CreateGameObject("Stop")->AddComponent<PickupStop>();
    platform::GameObject* patch = world->CreateGameObject("Patch");
    patch->transform().SetPosition({6.0f, -0.5f, 0.0f});
    stop->patch = patch;
    stop->placeX = {1.3f, -1.3f, 0.0f};  // big in the middle, small on the right
  }
  void TearDown() override { world.reset(); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  void Open(std::array<int, 3> order) {
    truck->OpenOrder(*stop);
    panel->counts = order;
    Run(0.1f);  // the bed's drop area moved over the pickup: the physics takes it up on its step
  }
  kit::DraggedPiece* Pumpkin(int kind) { return dynamic_cast<kit::DraggedPiece*>(panel->FindPiece(kind)); }
  Vector2 Bed() {
    Vector3 at;
    EXPECT_TRUE(panel->ReceiverPoint(0, at));
    return at.xy();
  }
  void DragTo(kit::DraggedPiece* p, Vector2 point) {
    p->OnClickStarted(p->transform().position().xy());
    for (int i = 0; i < 10; ++i) p->OnDrag(point);
    p->OnDrop(point, nullptr);
  }

  std::unique_ptr<platform::World> world;
  shell::ScreenShakeManager* shake = nullptr;
  PickupTruck* truck = nullptr;
  PumpkinOrder* panel = nullptr;
  PickupStop* stop = nullptr;
};

TEST_F(PumpkinOrderTest, ThePumpkinsLieOnThePatchInTheStopsOrderAndTheBedIsOverThePickup) {
  Open({1, 1, 1});
  for (int kind = 0; kind < 3; ++kind) {
    Vector3 at = Pumpkin(kind)->transform().position();
    EXPECT_NEAR(at.x, 6.0f + stop->placeX[static_cast<size_t>(kind)], 1e-4f) << SizeName(kind);
    EXPECT_NEAR(at.y, -0.5f + PumpkinHeight(kind) * 0.5f, 1e-4f) << "its middle over the patch's ground";
  }
  Vector2 bed = Bed();
  Vector3 body = truck->transform().position();
  EXPECT_LT(bed.x, body.x) << "the bed is behind the cab";
  EXPECT_GT(bed.y, body.y);
  EXPECT_EQ(Count("pumpkins_asked"), 1);
  // The pickup's own body shares the drop layer and lies under the bed too: a drop there must
  // still find the bed (the case below the drags rely on).
  EXPECT_GE(platform::Physics2D::OverlapPointAll(bed, kit::DraggedPiece::DropLayer).size(), 2u);
}

TEST_F(PumpkinOrderTest, OnlyTheSizesWantedGoInTheBed) {
  Open({1, 0, 1});
  struct Case {
    int kind;
    bool toBed;  // false: let go beside the bed
    int loaded, refused, shakes;
  };
  const Case cases[] = {
      {1, true, 0, 1, 1},   // the middle one is not wanted
      {2, false, 0, 1, 1},  // beside: back without a word
      {0, true, 1, 1, 1},   // right
      {0, true, 1, 2, 2},   // no more small ones wanted
  };
  for (const Case& c : cases) {
    DragTo(Pumpkin(c.kind), c.toBed ? Bed() : Vector2{-30.0f, 5.0f});
    EXPECT_EQ(Count("pumpkin_loaded"), c.loaded) << SizeName(c.kind);
    EXPECT_EQ(Count("pumpkin_refused"), c.refused) << SizeName(c.kind);
    EXPECT_EQ(shake->ShakeCount(), c.shakes) << SizeName(c.kind);
    Run(1.0f);  // the pumpkin rolls back (or a new one lies in its place)
  }
  EXPECT_EQ(truck->LoadedCount(), 1) << "the small one lies in the bed";
  EXPECT_EQ(Count("task_done"), 0);
  DragTo(Pumpkin(2), Bed());
  EXPECT_EQ(Count("task_done"), 1);
  Run(1.0f);
  EXPECT_TRUE(panel->Done());
  DragTo(Pumpkin(2), Bed());
  EXPECT_EQ(Count("task_done"), 1) << "once";
  EXPECT_EQ(truck->LoadedCount(), 2);
}

TEST_F(PumpkinOrderTest, ATapHopsIntoTheBedAndTheBedHoldsTwoOfASize) {
  Open({0, 0, 2});
  kit::DraggedPiece* big = Pumpkin(2);
  for (int round = 0; round < 2; ++round) {
    Vector2 at = big->transform().position().xy();
    big->OnClickStarted(at);
    world->Frame(1.0f / 60.0f);
    big->OnDrop(at, nullptr);
    Run(0.25f);
    EXPECT_LT(Vector2::Distance(big->transform().position().xy(), Bed()), 0.6f) << "on its way into the bed";
    Run(1.0f);
  }
  EXPECT_EQ(Count("pumpkin_loaded"), 2);
  EXPECT_EQ(Count("task_done"), 1);
  EXPECT_EQ(truck->LoadedCount(), 2);
  truck->Loaded(2);  // a later stop's big one: the bed stays at two of a size
  truck->Loaded(7);  // no such size: nothing
  EXPECT_EQ(truck->LoadedCount(), 2);
}

}  // namespace
}  // namespace missions::pickup
