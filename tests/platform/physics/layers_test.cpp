// The 32x32 layer collision matrix, runtime layer changes and one-sided edge grounds.
#include <gtest/gtest.h>

#include "physics_test_util.h"

namespace {
using namespace platform;
using namespace physics_test;

// Each pass builds its own World, so a box from an earlier pass can't get in the way. The box
// starts half a unit above the ground's top at y = 0. In 60 steps of 0.02 s, free fall covers
// about 7.2 units, so a box that passes through ends well below -2, while one that is held would
// stop at 0.5.
TEST(Layers, MatrixDecidesWhatCollidesForAllThirtyTwoLayers) {
  // Layers above 15 matter: Box2D's own filter bits would stop there.
  for (int layer : {0, 8, 17, 31}) {
    World world;
    MakeGround(world, {0, -0.5f}, {10, 1}, 30);
    GameObject* box = MakeBox(world, "box", {0, 1}, {1, 1}, RigidbodyType2D::Dynamic, layer);
    Physics2D::IgnoreLayerCollision(layer, 30);
    // Set as (layer, 30) but read as (30, layer): the matrix has to be symmetric.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(30, layer));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(layer) & (1u << 30), 0u);
    Steps(world, 60);
    EXPECT_LT(box->transform().position().y, -2.0f) << "layer " << layer << " fell through";
  }
  // The loop has already ignored the pair 31 and 30, so this part also needs a new World to start
  // with the default matrix again.
  World world;
  MakeGround(world, {0, -0.5f}, {10, 1}, 30);
  GameObject* box = MakeBox(world, "box", {0, 1}, {1, 1}, RigidbodyType2D::Dynamic, 31);
  Steps(world, 60);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f) << "rests on the ground by default";
}

TEST(Layers, ChangingALayerAtRunTimeRefilters) {
  World world;
  GameObject* ground = MakeGround(world, {0, -0.5f}, {10, 1}, 8);
  GameObject* box = MakeBox(world, "box", {0, 0.6f}, {1, 1}, RigidbodyType2D::Dynamic, 10);
  auto* rec = box->AddComponent<Recorder>();
  // Ignoring 17 against 8 has no effect yet, because the box is still on layer 10. It has to land
  // first, so that the later layer change has a touching contact to end.
  Physics2D::IgnoreLayerCollision(17, 8);
  Steps(world, 30);
  ASSERT_EQ(rec->Count("CollisionEnter", "ground"), 1);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);

  box->SetLayer(17);  // "no longer hits the car's road"
  Steps(world, 2);
  // Leaving through the filter must report an exit just like leaving by motion, and exactly once.
  EXPECT_EQ(rec->Count("CollisionExit", "ground"), 1);
  Steps(world, 30);
  EXPECT_LT(box->transform().position().y, -0.5f);

  // The matrix itself changed at run time refilters pairs already touching.
  GameObject* other = MakeBox(world, "other", {3, 0.6f}, {1, 1}, RigidbodyType2D::Dynamic, 10);
  Steps(world, 20);
  EXPECT_NEAR(other->transform().position().y, 0.5f, 0.05f);
  // The flag has the opposite sense to an ignore call: false means the two layers stop colliding.
  // With the support gone, 30 steps of fall take the box from 0.5 to about -1.3.
  Physics2D::SetLayerCollision(10, 8, false);
  Steps(world, 30);
  EXPECT_LT(other->transform().position().y, -0.5f);
  (void)ground;
}

TEST(Layers, EdgeGroundGivenLeftToRightIsSolidFromAbove) {
  World world;
  GameObject* ground = world.CreateGameObject("ground");
  // The points run towards larger x, which makes the upper side the solid one. Both circles start
  // over or under the flat parts at x = -10 and x = 10, away from the peak at x = 0.
  ground->AddComponent<EdgeCollider2D>(std::vector<Vector2>{{-20, 0}, {-5, 0}, {0, 1}, {5, 0}, {20, 0}});
  GameObject* ball = nullptr;
  GameObject* below = nullptr;
  world.Construct([&] {
    ball = world.CreateGameObject("ball");
    ball->transform().SetPosition({-10, 2});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>(0.5f);
    below = world.CreateGameObject("below");
    below->transform().SetPosition({10, -2});
    below->AddComponent<Rigidbody2D>()->SetVelocity({0, 12});
    below->AddComponent<CircleCollider2D>(0.5f);
  });
  Steps(world, 60);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  // Unhindered, the lower circle is near y = 5.2 after 1.2 s. A blocked one would stay under the
  // line, and 0.6 is also above the 0.5 at which a circle rests on it.
  EXPECT_GT(below->transform().position().y, 0.6f);  // came up through it from below
}

TEST(Layers, BoxSlidesOverTheJointsOfAPolylineWithoutSnagging) {
  World world;
  std::vector<Vector2> flat;
  // This gives 41 points and 40 joined segments. At speed 8 for 3 s the box travels 24 units, from
  // -5 to about 19, so it crosses many joints without reaching the end at 30.
  for (int x = -10; x <= 30; ++x) flat.push_back({static_cast<float>(x), 0.0f});
  GameObject* ground = world.CreateGameObject("ground");
  ground->AddComponent<EdgeCollider2D>(flat)->SetFriction(0.0f);
  GameObject* box = MakeBox(world, "box", {-5, 0.5f}, {1, 1});
  // Friction is zero on both sides, so any loss of speed must come from hitting a joint.
  box->GetComponent<BoxCollider2D>()->SetFriction(0.0f);
  auto* rb = box->GetComponent<Rigidbody2D>();
  rb->SetAngularDrag(0);
  Steps(world, 5);
  rb->SetVelocity({8, 0});
  float minVx = 8, maxY = 0;
  // Stepping one frame at a time catches a short dip in speed or a small hop at a single joint,
  // which the final position could hide.
  for (int i = 0; i < 150; ++i) {
    Steps(world, 1);
    minVx = std::min(minVx, rb->velocity().x);
    maxY = std::max(maxY, box->transform().position().y);
  }
  EXPECT_GT(box->transform().position().x, 15.0f);
  EXPECT_GT(minVx, 7.9f);
  EXPECT_LT(maxY, 0.55f);
}

TEST(Layers, TwoSidedEdgeBlocksFromBelowToo) {
  World world;
  GameObject* ceiling = world.CreateGameObject("ceiling");
  auto* edge = ceiling->AddComponent<EdgeCollider2D>(std::vector<Vector2>{{-5, 3}, {5, 3}});
  // These points also run left to right, so a one-sided edge would let the ball rise through.
  edge->SetOneSided(false);
  GameObject* ball = nullptr;
  world.Construct([&] {
    ball = world.CreateGameObject("ball");
    ball->AddComponent<Rigidbody2D>()->SetVelocity({0, 10});
    ball->AddComponent<CircleCollider2D>(0.5f);
  });
  Steps(world, 30);
  // The ball's centre can get no higher than about 2.5, the line at 3 less its radius. Without the
  // edge it would be near 4.2 after these 30 steps.
  EXPECT_LT(ball->transform().position().y, 2.6f);
}

}  // namespace
