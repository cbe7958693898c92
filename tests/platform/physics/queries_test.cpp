// Ray casts and overlap queries with layer masks; triggers are reported; zero-length casts are
// point queries; closest points and distances.
#include <gtest/gtest.h>

#include "physics_test_util.h"

namespace {
using namespace platform;
using namespace physics_test;

// These are layer indices, not masks. A query needs 1u << kRoad or LayerMask::GetMask.
constexpr int kRoad = 8, kDrag = 9, kTarget = 10;

// Three colliders are stacked at x = 2 with gaps of 0.5 and 1 between them, each on its own layer,
// so a vertical ray meets them in a known order and a mask can single one out. The fixture is
// built anew for each test, so tests may move objects or change layers.
struct Scene : ::testing::Test {
  World world;
  GameObject *road = nullptr, *crate = nullptr, *zone = nullptr;
  void SetUp() override {
    road = MakeGround(world, {0, -0.5f}, {40, 1}, kRoad);  // top at y = 0
    // MakeGround names its object "ground"; the checks here look for "road".
    road->name = "road";
    // Kinematic, so gravity doesn't pull the crate out of place when a test steps the world.
    crate = MakeBox(world, "crate", {2, 1}, {1, 1}, RigidbodyType2D::Kinematic, kDrag);  // 0.5..1.5
    zone = world.CreateGameObject("zone");
    zone->SetLayer(kTarget);
    zone->transform().SetPosition({2, 3});
    zone->AddComponent<BoxCollider2D>(Vector2{2, 1})->SetIsTrigger(true);  // 2.5..3.5
  }
};

TEST_F(Scene, RaycastFindsTheNearestColliderInTheMask) {
  struct Case {
    uint32_t mask;
    // Null means that the ray must miss.
    const char* expect;
    float hitY;
  } cases[] = {
      {LayerMask::kAll, "zone", 3.5f},  // triggers are reported
      {LayerMask::GetMask({kDrag, kRoad}), "crate", 1.5f},
      {1u << kRoad, "road", 0.0f},
      {1u << 3, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    // The ray starts above the whole stack and could reach y = -90, so only the mask decides what
    // it finds.
    RaycastHit2D hit = Physics2D::Raycast({2, 10}, Vector2::down(), 100, c.mask);
    if (!c.expect) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit) << c.expect;
    EXPECT_EQ(hit.collider->gameObject().name, c.expect);
    EXPECT_NEAR(hit.point.y, c.hitY, 0.02f) << c.expect;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // For the zone the distance is 10 - 3.5 = 6.5, and the fraction is 6.5 / 100 = 0.065 of the
    // cast length.
    EXPECT_NEAR(hit.distance, 10.0f - c.hitY, 0.02f);
    EXPECT_NEAR(hit.fraction, hit.distance / 100.0f, 1e-4f);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
  }
  RaycastHit2D hit = Physics2D::Raycast({2, 10}, Vector2::down(), 100, 1u << kDrag);
  EXPECT_EQ(hit.rigidbody, crate->GetComponent<Rigidbody2D>());
  // Too short to reach.
  EXPECT_FALSE(Physics2D::Raycast({2, 10}, Vector2::down(), 5, 1u << kRoad));
}

TEST_F(Scene, CastsWithoutLengthOrDirectionArePointQueries) {
  // The direction is zero, so the length of 100 has no effect and only the point (2, 1), the
  // crate's centre, is tested.
  RaycastHit2D a = Physics2D::Raycast({2, 1}, Vector2::zero(), 100, 1u << kDrag);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.collider->gameObject().name, "crate");
  EXPECT_EQ(a.distance, 0.0f);
  // The other way to get a point query: a real direction with zero length, here at the centre of
  // the zone.
  EXPECT_TRUE(Physics2D::Raycast({2, 3}, Vector2::down(), 0.0f));
  EXPECT_FALSE(Physics2D::Raycast({9, 9}, Vector2::zero(), 100));
  // A cast from inside a collider hits it at once.
  RaycastHit2D in = Physics2D::Raycast({2, 1}, Vector2::down(), 100, LayerMask::GetMask({kDrag, kRoad}));
  EXPECT_EQ(in.collider->gameObject().name, "crate");
  EXPECT_EQ(in.distance, 0.0f);
}

TEST_F(Scene, RaycastAllIsSortedWithOneHitPerCollider) {
  std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({2, 10}, Vector2::down(), 100);
  // The tops lie at 3.5, 1.5 and 0, so the distances are 6.5, 8.5 and 10.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name, "zone");
  EXPECT_EQ(hits[1].collider->gameObject().name, "crate");
  EXPECT_EQ(hits[2].collider->gameObject().name, "road");
  RaycastHit2D buffer[2];
  // With room for two, the nearest two are kept and the road is dropped; the result is the number
  // written.
  EXPECT_EQ(Physics2D::RaycastAll({2, 10}, Vector2::down(), 100, LayerMask::kAll, buffer, 2), 2);
  EXPECT_EQ(buffer[1].collider->gameObject().name, "crate");

  // A chain of many segments is still one collider.
  GameObject* hill = world.CreateGameObject("hill");
  hill->AddComponent<EdgeCollider2D>(std::vector<Vector2>{{-10, 5}, {-5, 6}, {0, 5}, {5, 6}, {10, 5}});
  // At height 5.5 the ray crosses the zigzag at x = -7.5, -2.5, 2.5 and 7.5. Only the nearest
  // crossing is reported. The hill was given no layer, so the mask selects layer 0.
  hits = Physics2D::RaycastAll({-10, 5.5f}, Vector2::right(), 30, 1u << 0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_LT(hits[0].point.x, -5.0f);
}

TEST_F(Scene, LinecastAndOverlaps) {
  EXPECT_EQ(Physics2D::Linecast({-5, 1}, {5, 1}).collider->gameObject().name, "crate");
  // This line ends at x = 1, short of the crate's left side at 1.5.
  EXPECT_FALSE(Physics2D::Linecast({-5, 1}, {1, 1}));

  EXPECT_EQ(Physics2D::OverlapPoint({2, 3})->gameObject().name, "zone");
  EXPECT_EQ(Physics2D::OverlapPoint({2, 3}, 1u << kDrag), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({2, -0.2f}, 1u << kRoad)->gameObject().name, "road");

  std::vector<Collider2D*> all = Physics2D::OverlapPointAll({2, 1});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->gameObject().name, "crate");
  // The crate and the road both overlap a circle around the gap between them; the mask picks.
  Collider2D* out[4];
  // The circle spans y from -0.25 to 0.75, past the road's top at 0 and the crate's bottom at 0.5.
  EXPECT_EQ(Physics2D::OverlapCircleAll({2, 0.25f}, 0.5f, LayerMask::kAll, out, 4), 2);
  EXPECT_EQ(Physics2D::OverlapCircleAll({2, 0.25f}, 0.5f, 1u << kRoad, out, 4), 1);
  EXPECT_EQ(out[0]->gameObject().name, "road");
  // The circle spans y from 2.0 to 2.4, inside the gap between the crate's top at 1.5 and the
  // zone's bottom at 2.5.
  EXPECT_EQ(Physics2D::OverlapCircle({2, 2.2f}, 0.2f), nullptr);
  // The size is given in full extents: height 0.8 around 2.2 reaches 2.6, just into the zone.
  EXPECT_EQ(Physics2D::OverlapBox({2, 2.2f}, {0.5f, 0.8f}, 0)->gameObject().name, "zone");
  // Turned by 90 degrees the box is too short to reach up to the zone.
  EXPECT_EQ(Physics2D::OverlapBox({2, 2.0f}, {0.5f, 0.8f}, 90), nullptr);
}

TEST_F(Scene, ClosestPointDistanceAndOverlapCollider) {
  auto* box = crate->GetComponent<BoxCollider2D>();
  Vector2 p = box->ClosestPoint({5, 1});
  // The crate's right side is at 2 + 0.5; the point keeps its own height of 1.
  EXPECT_NEAR(p.x, 2.5f, 0.02f);
  EXPECT_NEAR(p.y, 1.0f, 1e-3f);
  EXPECT_EQ(box->ClosestPoint({2.1f, 1.1f}), Vector2(2.1f, 1.1f));  // inside
  EXPECT_TRUE(box->OverlapPoint({2.1f, 1.1f}));

  ColliderDistance2D d = box->Distance(*zone->GetComponent<BoxCollider2D>());
  EXPECT_TRUE(d.isValid);
  EXPECT_FALSE(d.isOverlapped);
  // The gap runs from the crate's top at 1.5 to the zone's bottom at 2.5. The normal points up,
  // from the crate towards the zone.
  EXPECT_NEAR(d.distance, 1.0f, 0.05f);
  EXPECT_NEAR(d.normal.y, 1.0f, 1e-3f);

  // The crate stands on the road: they overlap geometrically (kinematic and static make no
  // contact, so the contact list stays empty).
  Collider2D* out[2];
  // This puts the crate's bottom at -0.1, just under the road's top. The step is needed because
  // shapes follow a moved transform at the next step.
  crate->transform().SetPosition({2, 0.4f});
  Steps(world, 1);
  EXPECT_EQ(box->OverlapCollider(ContactFilter2D::NoFilter(), out, 2), 1);
  EXPECT_EQ(out[0]->gameObject().name, "road");
  EXPECT_EQ(box->TouchingCount(ContactFilter2D::NoFilter()), 0);
}

TEST_F(Scene, QueriesSeeRuntimeLayerChangesAtOnce) {
  // No step is run after this, so the queries must read the new layer directly.
  crate->SetLayer(kTarget);
  EXPECT_FALSE(Physics2D::Raycast({2, 10}, Vector2::down(), 100, 1u << kDrag));
  // The zone is on the same layer, so the ray starts at y = 2, below it, to meet only the crate.
  EXPECT_EQ(Physics2D::Raycast({2, 2}, Vector2::down(), 100, 1u << kTarget).collider->gameObject().name, "crate");
}

}  // namespace
