// The rope: a chain of light points between a start body and an end body that sags when slack,
// holds its length under a heavy load, winds shorter and longer, breaks at its middle and mends.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_util.h"

namespace {
using namespace platform;
using namespace physics_test;

struct Hanging {
  GameObject* top = nullptr;
  GameObject* load = nullptr;
  Rope2D* rope = nullptr;
};

// A rope of `length` from a static anchor at (0, 10) with a load of `mass` (gravity scale 3, as the
// game's vehicles) hung at its end, `drop` below the anchor.
Hanging Hang(World& w, float length, float mass, float drop, int points = 8) {
  Hanging h;
  w.Construct([&] {
    h.top = w.CreateGameObject("top");
    h.top->transform().SetPosition({0, 10});
    h.top->AddComponent<Rigidbody2D>(RigidbodyType2D::Static);
    h.load = w.CreateGameObject("load");
    h.load->transform().SetPosition({0, 10 - drop});
    auto* rb = h.load->AddComponent<Rigidbody2D>();
    rb->SetMass(mass);
    rb->SetGravityScale(3.0f);
    h.load->AddComponent<BoxCollider2D>(Vector2{1, 1});
    GameObject* ropeGo = w.CreateGameObject("rope");
    h.rope = ropeGo->AddComponent<Rope2D>();
    h.rope->pointCount = points;
  });
  EXPECT_TRUE(
      h.rope->Build(h.top->GetComponent<Rigidbody2D>(), {}, h.load->GetComponent<Rigidbody2D>(), {0, 0.5f}, length));
  return h;
}

float EndDistance(const Hanging& h) {
  return Vector2::Distance(h.rope->StartAnchorPosition(), h.rope->EndAnchorPosition());
}

TEST(Rope, HoldsItsLengthUnderAHeavyLoad) {
  for (float mass : {1.0f, 50.0f, 400.0f}) {
    World w;
    Hanging h = Hang(w, 4.0f, mass, 3.0f);
    Steps(w, 200);
    EXPECT_LE(EndDistance(h), 4.0f * 1.02f) << "mass " << mass;
    EXPECT_GE(EndDistance(h), 4.0f * 0.95f) << "mass " << mass << ": the load hangs at the rope's end";
    EXPECT_LE(h.rope->RealLength(), 4.0f * 1.06f) << "mass " << mass << ": the chain itself is not stretched";
    EXPECT_GT(h.rope->Tension(), 0.0f);
    // Hanging straight: every point near the vertical through the anchor.
    for (int i = 0; i < h.rope->PointCount(); ++i) EXPECT_NEAR(h.rope->PointPosition(i).x, 0.0f, 0.05f) << i;
  }
}

TEST(Rope, ASlackRopeSagsBetweenItsEnds) {
  World w;
  GameObject* a = MakeBox(w, "a", {0, 5}, {0.5f, 0.5f}, RigidbodyType2D::Static);
  GameObject* b = MakeBox(w, "b", {4, 5}, {0.5f, 0.5f}, RigidbodyType2D::Static);
  Rope2D* rope = nullptr;
  w.Construct([&] { rope = w.CreateGameObject("rope")->AddComponent<Rope2D>(); });
  rope->pointCount = 9;
  ASSERT_TRUE(rope->Build(a->GetComponent<Rigidbody2D>(), {}, b->GetComponent<Rigidbody2D>(), {}, 6.0f));
  Steps(w, 300);
  Vector2 mid = rope->PointPosition(rope->MiddleIndex());
  EXPECT_LT(mid.y, 4.0f) << "the middle hangs well below the ends";
  EXPECT_NEAR(mid.x, 2.0f, 0.3f);
  // Smooth: neighbouring segments turn by little, and each is no longer than its share.
  for (int i = 1; i + 1 < rope->PointCount(); ++i) {
    Vector2 d0 = rope->PointPosition(i) - rope->PointPosition(i - 1);
    Vector2 d1 = rope->PointPosition(i + 1) - rope->PointPosition(i);
    float cosTurn = (d0.x * d1.x + d0.y * d1.y) / (d0.Magnitude() * d1.Magnitude());
    EXPECT_GT(cosTurn, std::cos(50.0f * 3.14159f / 180.0f)) << "a kink at point " << i;
    EXPECT_LE(d1.Magnitude(), 6.0f / 8.0f * 1.1f) << i;
  }
  EXPECT_EQ(rope->Tension(), 0.0f) << "slack: the guard does not pull";
}

TEST(Rope, WindingLiftsTheLoadAndPayingOutLowersIt) {
  World w;
  Hanging h = Hang(w, 5.0f, 20.0f, 4.5f);
  Steps(w, 100);
  float low = h.load->transform().position().y;
  for (int i = 0; i < 150; ++i) {  // 3 units at 1 unit per second
    h.rope->SetLength(h.rope->Length() - 0.02f);
    Steps(w, 1);
  }
  Steps(w, 50);
  EXPECT_NEAR(h.rope->Length(), 2.0f, 1e-3f);
  EXPECT_NEAR(h.load->transform().position().y - low, 3.0f, 0.15f);
  h.rope->SetLength(4.0f);
  Steps(w, 150);
  EXPECT_NEAR(EndDistance(h), 4.0f, 0.1f);
  // Never shorter than the smallest length, and a length that is no number changes nothing.
  h.rope->SetLength(-3.0f);
  EXPECT_EQ(h.rope->Length(), Rope2D::kMinLength);
  h.rope->SetLength(std::nanf(""));
  EXPECT_EQ(h.rope->Length(), Rope2D::kMinLength);
}

TEST(Rope, BreaksAtItsMiddleAndMends) {
  World w;
  Hanging h = Hang(w, 4.0f, 10.0f, 3.9f);
  Steps(w, 50);
  EXPECT_EQ(h.rope->MiddleIndex(), 4);
  h.rope->Break();
  h.rope->Break();  // once only
  EXPECT_TRUE(h.rope->Broken());
  Steps(w, 60);
  EXPECT_GT(EndDistance(h), 8.0f) << "the end half and the load fall free";
  EXPECT_EQ(h.rope->Tension(), 0.0f);
  // The start half still hangs from the anchor.
  EXPECT_LT(Vector2::Distance(h.rope->PointPosition(4), {0, 10}), 4.0f * 4 / 7 * 1.15f);
  // Mending with the load brought back under the anchor: the rope holds it again.
  auto* rb = h.load->GetComponent<Rigidbody2D>();
  rb->SetPosition({0, 7});
  rb->SetVelocity({});
  h.rope->Mend();
  EXPECT_FALSE(h.rope->Broken());
  Steps(w, 100);
  EXPECT_LE(EndDistance(h), 4.0f * 1.02f);
  EXPECT_GT(h.rope->Tension(), 0.0f);
}

TEST(Rope, FewerThanTwoPointsMakeTwoAndBadInputBuildsNothing) {
  World w;
  Hanging h = Hang(w, 3.0f, 1.0f, 2.0f, 1);
  EXPECT_EQ(h.rope->PointCount(), 2);
  EXPECT_EQ(h.rope->MiddleIndex(), 1);
  h.rope->Break();  // the middle is the last point: the link before it lets go
  Steps(w, 60);
  EXPECT_GT(EndDistance(h), 5.0f);
  h.rope->Mend();
  Steps(w, 10);

  Rope2D* loose = nullptr;
  w.Construct([&] { loose = w.CreateGameObject("loose")->AddComponent<Rope2D>(); });
  EXPECT_FALSE(loose->Build(nullptr, {}, nullptr, {}, 2.0f));
  EXPECT_FALSE(loose->Build(h.top->GetComponent<Rigidbody2D>(), {}, nullptr, {}, std::nanf("")));
  EXPECT_FALSE(loose->Build(h.top->GetComponent<Rigidbody2D>(), {}, nullptr, {}, 0.0f));
  EXPECT_FALSE(loose->Built());
  loose->Break();
  loose->Mend();
  loose->SetLength(2.0f);
  Steps(w, 2);
  // With no end body the end hangs free, straight down.
  ASSERT_TRUE(loose->Build(h.top->GetComponent<Rigidbody2D>(), {}, nullptr, {}, 2.0f));
  Steps(w, 100);
  EXPECT_NEAR(loose->EndAnchorPosition().y, 8.0f, 0.1f);
}

TEST(Rope, ItsPointsGoWithIt) {
  World w;
  size_t before = w.ObjectCount();
  Hanging h = Hang(w, 3.0f, 1.0f, 2.0f);
  Steps(w, 5);
  size_t withRope = w.ObjectCount();
  EXPECT_EQ(withRope, before + 3 + 8);  // top, load, the rope's object and its points
  // Built again: the old points go.
  h.rope->Build(h.top->GetComponent<Rigidbody2D>(), {}, h.load->GetComponent<Rigidbody2D>(), {}, 3.0f);
  Steps(w, 1);
  EXPECT_EQ(w.ObjectCount(), withRope);
  w.Destroy(&h.rope->gameObject());
  Steps(w, 1);
  EXPECT_EQ(w.ObjectCount(), before + 2);
  Steps(w, 20);  // the load falls free
  EXPECT_LT(h.load->transform().position().y, 7.0f);
}

}  // namespace
