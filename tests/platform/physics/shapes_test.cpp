// Shapes: concave polygons, capsules and rounded boxes (their extent and the mass they give),
// and bad input, which logs one error and makes no shape instead of crashing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics_test_util.h"
#include "platform/core/log.h"

namespace {
using namespace platform;
using namespace physics_test;

constexpr float kPi = 3.14159265f;

TEST(Shapes, ConcavePolygonKeepsItsNotchAndItsArea) {
  World world;
  GameObject* go = world.CreateGameObject("L");
  // An L: 2 x 2 with the upper right 1 x 1 cut away (area 3), given clockwise.
  std::vector<Vector2> l = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetUseAutoMass(true);
  auto* poly = go->AddComponent<PolygonCollider2D>(l);
  EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));  // the notch
  EXPECT_NEAR(rb->mass(), 3.0f, 0.05f);
  Bounds b = poly->bounds();
  EXPECT_NEAR(b.size().x, 2.0f, 0.05f);
  // A ray into the notch meets the inner corner's walls, not the bounding box.
  RaycastHit2D hit = Physics2D::Raycast({1.5f, 3.0f}, Vector2::down(), 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
}

TEST(Shapes, CapsuleWeighsWhatItsOutlineHolds) {
  World world;
  for (CapsuleDirection2D dir : {CapsuleDirection2D::Vertical, CapsuleDirection2D::Horizontal}) {
    GameObject* go = world.CreateGameObject("capsule");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetUseAutoMass(true);
    Vector2 size = dir == CapsuleDirection2D::Vertical ? Vector2{1, 3} : Vector2{3, 1};
    auto* cap = go->AddComponent<CapsuleCollider2D>(size, dir);
    // A 1 x 2 rectangle and two half discs of radius 0.5.
    EXPECT_NEAR(rb->mass(), 2.0f + kPi * 0.25f, 0.03f);
    EXPECT_NEAR(rb->centerOfMass().Magnitude(), 0.0f, 1e-4f);
    Bounds b = cap->bounds();
    EXPECT_NEAR(b.size().x, size.x, 0.03f);
    EXPECT_NEAR(b.size().y, size.y, 0.03f);
    EXPECT_TRUE(cap->OverlapPoint(dir == CapsuleDirection2D::Vertical ? Vector2{0, 1.4f} : Vector2{1.4f, 0}));
    EXPECT_FALSE(
        cap->OverlapPoint(dir == CapsuleDirection2D::Vertical ? Vector2{0.45f, 1.45f} : Vector2{1.45f, 0.45f}));
    world.DestroyImmediate(go);
  }
}

TEST(Shapes, EdgeRadiusRoundsAndGrowsABox) {
  World world;
  GameObject* go = world.CreateGameObject("rounded");
  auto* box = go->AddComponent<BoxCollider2D>(Vector2{2, 2});
  box->SetEdgeRadius(0.5f);
  EXPECT_NEAR(box->bounds().size().x, 3.0f, 0.05f);
  EXPECT_TRUE(box->OverlapPoint({1.3f, 0}));
  EXPECT_FALSE(box->OverlapPoint({1.4f, 1.4f}));  // the corner is round
}

TEST(Shapes, BadShapesLogOneErrorAndMakeNothing) {
  World world;
  Log::SetEcho(false);
  struct Case {
    const char* name;
    std::function<Collider2D*(GameObject*)> make;
  } cases[] = {
      {"flat polygon",
       [](GameObject* g) {
         return g->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}});
       }},
      {"two-point polygon",
       [](GameObject* g) {
         return g->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 1}});
       }},
      {"one-point edge",
       [](GameObject* g) {
         return g->AddComponent<EdgeCollider2D>(std::vector<Vector2>{{0, 0}, {0, 0}});
       }},
      {"zero box",
       [](GameObject* g) {
         return g->AddComponent<BoxCollider2D>(Vector2{0, 1});
       }},
      {"zero circle", [](GameObject* g) { return g->AddComponent<CircleCollider2D>(0.0f); }},
  };
  for (const Case& c : cases) {
    Log::ResetErrorCount();
    GameObject* go = world.CreateGameObject(c.name);
    Collider2D* col = c.make(go);
    EXPECT_EQ(Log::ErrorCount(), 1) << c.name;
    EXPECT_FALSE(col->IsInWorld()) << c.name;
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), nullptr) << c.name;
    Steps(world, 2);  // and the world goes on
  }
  // Fixed at run time, the shape appears.
  auto* box = world.Find("zero box")->GetComponent<BoxCollider2D>();
  box->SetSize({1, 1});
  EXPECT_TRUE(box->IsInWorld());
  Log::SetEcho(true);
}

}  // namespace
