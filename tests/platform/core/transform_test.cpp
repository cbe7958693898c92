/*
 * Checks how local position, rotation and scale combine down a parent chain, and how world values
 * are turned back into local ones. Each test builds its own World with a few named objects, sets
 * their transforms, and compares the results with values worked out by hand. Hierarchy edits are
 * covered too: changing parents, refusing a cycle, finding by path and sibling order.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace platform;

namespace {

// Compares x and y separately, each within eps; z takes no part.
void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST(Transform, WorldValuesFollowTheParentChain) {
  World world;
  GameObject* parent = world.CreateGameObject("parent");
  GameObject* child = world.CreateGameObject("child", &parent->transform());
  parent->transform().SetLocalPosition({10, 5, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale({2, 2, 1});
  child->transform().SetLocalPosition({1, 0, 0});
  child->transform().SetLocalRotation(30);

  // (1, 0) scaled by 2 and turned a quarter counter-clockwise lands at (0, 2) from the parent.
  ExpectNear(child->transform().position(), {10, 7});
  EXPECT_NEAR(child->transform().rotation(), 120, 1e-4);
  EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-6);
  ExpectNear(child->transform().right(), {-0.5f, 0.8660254f});
  // The inverse undoes each step in reverse: (10, 7) minus (10, 5) is (0, 2), turned back by 90
  // degrees is (2, 0), and divided by 2 is (1, 0).
  ExpectNear(parent->transform().InverseTransformPoint(child->transform().position()), {1, 0});
}

TEST(Transform, SettingWorldValuesUnderAParent) {
  World world;
  GameObject* parent = world.CreateGameObject("parent");
  GameObject* child = world.CreateGameObject("child", &parent->transform());
  parent->transform().SetLocalPosition({-3, 4, 0});
  parent->transform().SetLocalRotation(-45);
  parent->transform().SetLocalScale({0.5f, 0.5f, 1});

  // Under this parent the world point (2, 2) corresponds to a local position of about (9.90,
  // 4.24), and a world rotation of 10 to a local one of 55.
  child->transform().SetPosition({2, 2, 0});
  child->transform().SetRotation(10);
  ExpectNear(child->transform().position(), {2, 2});
  EXPECT_NEAR(child->transform().rotation(), 10, 1e-4);

  // Moving the parent carries the child along (the cached matrix is refreshed).
  parent->transform().Translate({1, 0, 0});
  // The step follows the world axes although the parent is turned by -45 degrees; along its own
  // axes the child would have moved by about (0.71, -0.71).
  ExpectNear(child->transform().position(), {3, 2});
}

TEST(Transform, ReparentKeepsWorldPoseWhenAsked) {
  World world;
  GameObject* a = world.CreateGameObject("a");
  GameObject* b = world.CreateGameObject("b");
  GameObject* c = world.CreateGameObject("c");
  a->transform().SetLocalPosition({5, 0, 0});
  a->transform().SetLocalRotation(90);
  c->transform().SetLocalPosition({1, 1, 0});
  c->transform().SetLocalRotation(15);

  // Keeping the world pose means new local values: position (1, 4) and rotation -75 under a parent
  // at (5, 0) turned by 90.
  c->transform().SetParent(&a->transform(), true);
  ExpectNear(c->transform().position(), {1, 1});
  EXPECT_NEAR(c->transform().rotation(), 15, 1e-4);

  // Here the local values stay and the world pose may change. As b sits at the origin unturned,
  // local and world positions agree.
  c->transform().SetParent(&b->transform(), false);
  ExpectNear(c->transform().localPosition(), c->transform().position());
  EXPECT_EQ(b->transform().childCount(), 1);
  EXPECT_EQ(a->transform().childCount(), 0);

  // A parent cannot become its own descendant's child.
  b->transform().SetParent(&c->transform());
  EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST(Transform, MirroredParentTurnsChildrenTheOtherWay) {
  World world;
  GameObject* parent = world.CreateGameObject("parent");
  GameObject* child = world.CreateGameObject("child", &parent->transform());
  parent->transform().SetLocalScale({-1, 1, 1});
  child->transform().SetLocalRotation(30);
  child->transform().SetLocalPosition({2, 0, 0});
  // A mirrored parent flips the sign of the child's turn. The angle of the mirrored x axis would
  // be 150, so rotation() is not simply the direction of that axis.
  EXPECT_NEAR(child->transform().rotation(), -30, 1e-4);
  ExpectNear(child->transform().position(), {-2, 0});
}

TEST(Transform, FindAndSiblingOrder) {
  World world;
  GameObject* root = world.CreateGameObject("root");
  GameObject* a = world.CreateGameObject("a", &root->transform());
  world.CreateGameObject("b", &root->transform());
  GameObject* deep = world.CreateGameObject("deep", &a->transform());
  EXPECT_EQ(root->transform().Find("a/deep"), &deep->transform());
  EXPECT_EQ(root->transform().Find("a/missing"), nullptr);
  // Moving a to the end shifts b down to index 0.
  a->transform().SetAsLastSibling();
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform().GetChild(0)->gameObject().name, "b");
}

}  // namespace
