// The lift panel follows one finger from its press to its release (a later press is taken again),
// measures the finger's speed over its last frames and reports it; the game's rope draws a smooth
// line from anchor to anchor, breaks once when wound past its limit and mends to its normal length,
// and its hook move brings the end body to a point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "missions/kit/lift_panel.h"
#include "missions/kit/rope.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace missions::kit {
namespace {

using namespace platform;

PointerEventData Pointer(int id, Vector2 delta = {}) {
  PointerEventData e;
  e.pointerId = id;
  e.delta = delta;
  return e;
}

struct PanelFixture {
  World w;
  LiftPanel* panel = nullptr;
  std::vector<float> speeds;
  PanelFixture() {
    w.MakeCurrent();
    panel = w.CreateGameObject("Plate")->AddComponent<LiftPanel>();
    panel->onLift = [this](float speed, float) { speeds.push_back(speed); };
  }
  void Frame() { w.Frame(1.0f / 60.0f); }
};

TEST(LiftPanel, FollowsOneFingerFromPressToReleaseAndTakesTheNextPress) {
  PanelFixture f;
  LiftPanel& p = *f.panel;
  auto down1 = Pointer(1), down2 = Pointer(2);
  EXPECT_TRUE(p.OnPointerDown(down1));
  EXPECT_TRUE(p.PressDetected());
  EXPECT_EQ(p.PointerId(), 1);
  p.OnPointerDown(down2);  // a second finger meanwhile is ignored
  EXPECT_EQ(p.PointerId(), 1);
  auto drag2 = Pointer(2, {0, 30});
  EXPECT_FALSE(p.OnDrag(drag2));
  f.Frame();
  EXPECT_TRUE(f.speeds.empty()) << "only the followed finger lifts";
  // Each way of letting go clears the press, and the next press is taken.
  auto up1 = Pointer(1);
  p.OnPointerUp(up1);
  EXPECT_FALSE(p.PressDetected());
  EXPECT_TRUE(p.OnPointerDown(down2));
  EXPECT_EQ(p.PointerId(), 2);
  auto exit1 = Pointer(1);
  p.OnPointerExit(exit1);  // another finger's exit changes nothing
  EXPECT_EQ(p.PointerId(), 2);
  auto exit2 = Pointer(2);
  p.OnPointerExit(exit2);
  EXPECT_FALSE(p.PressDetected());
  EXPECT_TRUE(p.OnPointerDown(down1));
  p.gameObject().SetActive(false);
  EXPECT_FALSE(p.PressDetected()) << "switched off, the panel forgets its finger";
  p.gameObject().SetActive(true);
  EXPECT_TRUE(p.OnPointerDown(down2));
  EXPECT_EQ(p.PointerId(), 2);
}

TEST(LiftPanel, TheSpeedIsTheTravelOfTheLastTenthOfASecond) {
  PanelFixture f;
  LiftPanel& p = *f.panel;
  auto down = Pointer(4);
  p.OnPointerDown(down);
  // 15 pixels a frame at 60 frames a second, up and down alike: 900 a second.
  for (int i = 0; i < 12; ++i) {
    auto d = Pointer(4, {0, i % 4 < 2 ? 15.0f : -15.0f});
    p.OnDrag(d);
    f.Frame();
  }
  ASSERT_EQ(f.speeds.size(), 12u);
  EXPECT_NEAR(f.speeds.back(), 900.0f, 1.0f);
  // A flick of 100 pixels in one frame among slow ones reads as the flick averaged over the window.
  auto flick = Pointer(4, {100, 0});
  p.OnDrag(flick);
  f.Frame();
  EXPECT_NEAR(f.speeds.back(), (100.0f + 5 * 15.0f) / (6.0f / 60.0f), 5.0f);
  // Frames without movement report nothing; a movement that is no number is not counted.
  size_t before = f.speeds.size();
  f.Frame();
  auto bad = Pointer(4, {std::nanf(""), 0});
  p.OnDrag(bad);
  f.Frame();
  EXPECT_EQ(f.speeds.size(), before);
}

struct RopeFixture {
  World w;
  Rigidbody2D* a = nullptr;
  Rigidbody2D* b = nullptr;
  Rope* rope = nullptr;
  RopeFixture(float length, Vector2 bAt, RigidbodyType2D bType = RigidbodyType2D::Static) {
    w.MakeCurrent();
    w.Construct([&] {
      GameObject* ga = w.CreateGameObject("A");
      ga->transform().SetPosition({0, 5});
      a = ga->AddComponent<Rigidbody2D>(RigidbodyType2D::Static);
      GameObject* gb = w.CreateGameObject("B");
      gb->transform().SetPosition(bAt);
      b = gb->AddComponent<Rigidbody2D>(bType);
    });
    rope = AddRope(*w.CreateGameObject("Rope"), a, {}, b, {}, length, 9);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) w.Frame(0.02f);
  }
};

TEST(KitRope, DrawsOneSmoothLineFromAnchorToAnchor) {
  RopeFixture f(6.0f, {4, 5});
  ASSERT_NE(f.rope, nullptr);
  f.Steps(200);
  int n = f.rope->CurvePointCount();
  ASSERT_EQ(n, 8 * 5 + 1);
  EXPECT_LT(Vector2::Distance(f.rope->CurvePoint(0), {0, 5}), 1e-3f);
  EXPECT_LT(Vector2::Distance(f.rope->CurvePoint(n - 1), {4, 5}), 1e-3f);
  float lowest = 5.0f;
  for (int i = 1; i + 1 < n; ++i) {
    Vector2 d0 = f.rope->CurvePoint(i) - f.rope->CurvePoint(i - 1);
    Vector2 d1 = f.rope->CurvePoint(i + 1) - f.rope->CurvePoint(i);
    float cosTurn = (d0.x * d1.x + d0.y * d1.y) / std::max(1e-6f, d0.Magnitude() * d1.Magnitude());
    EXPECT_GT(cosTurn, std::cos(20.0f * 3.14159f / 180.0f)) << "a kink at curve point " << i;
    lowest = std::min(lowest, f.rope->CurvePoint(i).y);
  }
  EXPECT_LT(lowest, 3.5f) << "it sags";
}

TEST(KitRope, WoundPastItsLimitItBreaksOnceAndMendsToItsNormalLength) {
  RopeFixture f(3.0f, {0, 2.5f}, RigidbodyType2D::Dynamic);
  int breaks = 0;
  f.rope->critElongation = 2.0f;
  f.rope->BreakCallback = [&] { ++breaks; };
  f.Steps(10);
  f.rope->SetLength(4.99f);
  f.Steps(5);
  EXPECT_FALSE(f.rope->Broken()) << "just short of the limit";
  f.rope->SetLength(5.0f);  // exactly normal + critElongation
  f.Steps(1);
  EXPECT_TRUE(f.rope->Broken());
  f.Steps(20);
  EXPECT_EQ(breaks, 1);
  EXPECT_GT(f.rope->CurvePointCount(1), 1);
  EXPECT_GT(f.rope->CurvePointCount(2), 1);
  f.b->SetPosition({0, 2.5f});
  f.b->SetVelocity({});
  f.rope->FixBreak();
  EXPECT_FALSE(f.rope->Broken());
  EXPECT_FLOAT_EQ(f.rope->Length(), 3.0f);
  f.Steps(50);
  EXPECT_FALSE(f.rope->Broken()) << "mended at its normal length, it does not break again at once";
  EXPECT_EQ(breaks, 1);
}

TEST(KitRope, TheHookMoveBringsTheEndToItsPoint) {
  RopeFixture f(4.0f, {0, 1.5f}, RigidbodyType2D::Dynamic);
  f.b->SetGravityScale(0.0f);
  f.Steps(5);
  Vector2 target{2.0f, 2.0f};
  bool done = false;
  auto* runner = f.rope;
  runner->StartRoutine([](Rope* r, Vector2 t, bool* flag) -> Routine {
    co_await r->HookMove(t, 0.5f);
    *flag = true;
  }(runner, target, &done));
  f.Steps(40);
  EXPECT_FALSE(done) << "one second at half speed";
  f.Steps(15);
  EXPECT_TRUE(done);
  EXPECT_LT(Vector2::Distance(f.b->position(), target), 0.05f);
}

}  // namespace
}  // namespace missions::kit
