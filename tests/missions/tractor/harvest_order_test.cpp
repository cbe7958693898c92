// The tractor's harvest at a field: the vegetables stand on the field in the stop's order; each
// counts only in its own crate on the trailer (dragged, or tapped: it flies there) and then lies
// in it; one taken to another crate, or one no crate waits for, is shaken off; one let go beside
// the crates goes back quietly; the stop's task is done once; a crate holds two.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "missions/tractor/harvest_tractor.h"
#include "missions/tractor/tractor_scene.h"
#include "missions/tractor/tractor_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody2d.h"
#include "road/tuttorial_canvas.h"
#include "shell/utilities.h"

namespace missions::tractor {
namespace {

using platform::Vector2;
using platform::Vector3;

int Count(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

enum Veg { kCarrot = 0, kCabbage = 1, kCorn = 2 };

class HarvestOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTractorTemplates();
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Random::InitState(3);
    platform::Report::Clear();
    world->CreateGameObject("Hand")->AddComponent<road::TuttorialCanvas>();
    shake = world->CreateGameObject("Shake")->AddComponent<shell::ScreenShakeManager>();
    platform::GameObject* root = world->Instantiate("TractorHarvest");
    ASSERT_TRUE(root);
    // The tractor stands still where the stop brought it (no road here to stand on).
    std::vector<platform::Rigidbody2D*> bodies;
    root->GetComponentsInChildren(bodies, true);
    for (auto* rb : bodies) rb->SetBodyType(platform::RigidbodyType2D::Kinematic);
    tractor = root->GetComponentInChildren<HarvestTractor>();
    ASSERT_TRUE(tractor);
    tractor->PrepareJob();
    panel = tractor->Panel();
    ASSERT_TRUE(panel);
    stop = world->CreateGameObject("Stop")->AddComponent<TractorStop>();
    platform::GameObject* field = world->CreateGameObject("Field");
    field->transform().SetPosition({5.0f, -0.5f, 0.0f});
    stop->field = field;
    stop->placeX = {1.5f, -1.5f, 0.0f};  // cabbage, corn, carrot from left to right
  }
  void TearDown() override { world.reset(); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  void Open(std::array<int, 3> order) {
    tractor->OpenOrder(*stop);
    panel->counts = order;
    Run(0.1f);  // the crates' drop areas moved onto the trailer: the physics takes them up
  }
  kit::DraggedPiece* Veg(int kind) { return dynamic_cast<kit::DraggedPiece*>(panel->FindPiece(kind)); }
  Vector2 Crate(int kind) {
    Vector3 at;
    EXPECT_TRUE(panel->ReceiverPoint(kind, at));
    return at.xy();
  }
  void DragTo(kit::DraggedPiece* p, Vector2 point) {
    p->OnClickStarted(p->transform().position().xy());
    for (int i = 0; i < 10; ++i) p->OnDrag(point);
    p->OnDrop(point, nullptr);
  }

  std::unique_ptr<platform::World> world;
  shell::ScreenShakeManager* shake = nullptr;
  HarvestTractor* tractor = nullptr;
  HarvestOrder* panel = nullptr;
  TractorStop* stop = nullptr;
};

TEST_F(HarvestOrderTest, TheFieldIsInTheStopsOrderAndTheCratesOnTheTrailerBehind) {
  Open({1, 1, 1});
  for (int kind = 0; kind < 3; ++kind) {
    Vector3 at = Veg(kind)->transform().position();
    EXPECT_NEAR(at.x, 5.0f + stop->placeX[static_cast<size_t>(kind)], 1e-4f) << VegName(kind);
    EXPECT_NEAR(at.y, -0.5f + VegHeight(kind) * 0.5f, 1e-4f);
    EXPECT_LT(Crate(kind).x, tractor->transform().position().x - 2.0f) << "behind the tractor";
  }
  EXPECT_GT(Crate(kCarrot).x, Crate(kCabbage).x);
  EXPECT_GT(Crate(kCabbage).x, Crate(kCorn).x);
  ASSERT_EQ(Count("harvest_asked"), 1);
}

TEST_F(HarvestOrderTest, EachVegetableCountsOnlyInItsOwnCrate) {
  Open({1, 0, 1});
  struct Case {
    int veg;
    int crate;  // -1: let go beside the crates
    int loaded, refused, shakes;
  };
  const Case cases[] = {
      {kCarrot, kCorn, 0, 1, 1},      // another crate
      {kCabbage, kCabbage, 0, 2, 2},  // its own, but no cabbage is wanted
      {kCorn, -1, 0, 2, 2},           // beside: back without a word
      {kCarrot, kCarrot, 1, 2, 2},    // right
      {kCarrot, kCarrot, 1, 3, 3},    // no more carrots wanted
  };
  for (const Case& c : cases) {
    DragTo(Veg(c.veg), c.crate >= 0 ? Crate(c.crate) : Vector2{-30.0f, 5.0f});
    EXPECT_EQ(Count("veg_loaded"), c.loaded) << VegName(c.veg) << " to " << c.crate;
    EXPECT_EQ(Count("veg_refused"), c.refused) << VegName(c.veg) << " to " << c.crate;
    EXPECT_EQ(shake->ShakeCount(), c.shakes) << VegName(c.veg) << " to " << c.crate;
    Run(1.0f);
  }
  EXPECT_EQ(tractor->LoadedCount(), 1);
  EXPECT_EQ(Count("task_done"), 0);
  DragTo(Veg(kCorn), Crate(kCorn));
  EXPECT_EQ(Count("task_done"), 1);
  Run(1.0f);
  EXPECT_TRUE(panel->Done());
  DragTo(Veg(kCorn), Crate(kCorn));
  EXPECT_EQ(Count("task_done"), 1) << "once";
}

TEST_F(HarvestOrderTest, ATapFliesToItsCrateAndACrateHoldsTwo) {
  Open({0, 2, 0});
  kit::DraggedPiece* cabbage = Veg(kCabbage);
  for (int round = 0; round < 2; ++round) {
    Vector2 at = cabbage->transform().position().xy();
    cabbage->OnClickStarted(at);
    world->Frame(1.0f / 60.0f);
    cabbage->OnDrop(at, nullptr);
    Run(0.25f);
    EXPECT_LT(Vector2::Distance(cabbage->transform().position().xy(), Crate(kCabbage)), 0.6f) << "at its crate";
    Run(1.0f);
  }
  EXPECT_EQ(Count("veg_loaded"), 2);
  EXPECT_EQ(Count("task_done"), 1);
  tractor->Loaded(kCabbage);  // a later field's cabbage: the crate stays at two
  tractor->Loaded(-1);
  EXPECT_EQ(tractor->LoadedCount(), 2);
}

}  // namespace
}  // namespace missions::tractor
