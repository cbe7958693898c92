/*
 * Checks the maths that tweens and effects are built on: easing curves, keyed curves, colour
 * gradients and paths. The functions are fed chosen inputs and compared with values that can be
 * worked out by hand, so no world or frame is involved. The easing table drives one test for all
 * eases, while the other tests build a small curve, gradient or path in place. Several of them
 * also pin down what happens outside the normal range or with no data at all.
 */
#include <gtest/gtest.h>

#include "platform/math/curve.h"
#include "platform/math/easing.h"
#include "platform/math/gradient.h"
#include "platform/math/spline.h"

namespace platform {
namespace {

// One row of the table: an ease and its values a quarter and half of the way through. The ends are
// the same for all eases, so the test holds them itself.
struct EaseCase {
  Ease ease;
  float at25, at50;
};

// Expected values worked out by hand from the closed forms of each curve.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009765625f, 0.03125f},
    {Ease::OutQuint, 0.7626953f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InExpo, 0.0055243f, 0.03125f},
    {Ease::OutExpo, 0.8232233f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InCirc, 0.0317542f, 0.1339746f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f},
    {Ease::InOutCirc, 0.0669873f, 0.5f},
    {Ease::InBack, -0.0641366f, -0.0876975f},
    {Ease::OutBack, 0.8174100f, 1.0876975f},
    {Ease::InOutBack, -0.0996818f, 0.5f},
    {Ease::InElastic, -0.0055243f, -0.015625f},
    {Ease::OutElastic, 0.9116117f, 1.015625f},
    {Ease::InOutElastic, 0.0119694f, 0.5f},
    {Ease::InBounce, 0.0273438f, 0.234375f},
    {Ease::OutBounce, 0.4726563f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
};

TEST(Easing, KnownValuesOfEveryCurve) {
  // An ease added to the enum without a row here stops the build.
  static_assert(sizeof(kCases) / sizeof(kCases[0]) == static_cast<size_t>(Ease::Count));
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)));
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.at25, 2e-6f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.at50, 2e-6f);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    // Outside 0..1 the ends hold.
    EXPECT_NEAR(Easing::Evaluate(c.ease, 1.5f), 1.0f, 1e-6f);
  }
}

TEST(Easing, OvershootAndNames) {
  // A bigger back constant dips further.
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.0f), Easing::Evaluate(Ease::InBack, 0.3f));
  // The usual back form is (c + 1)t^3 - c*t^2. With c = 0 it is plain t^3, 0.027 at 0.3.
  EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.3f, 0.0f), Easing::Evaluate(Ease::InCubic, 0.3f), 1e-6f);
  Ease e;
  EXPECT_TRUE(Easing::FromName("InOutSine", e));
  EXPECT_EQ(e, Ease::InOutSine);
  // A failed lookup still writes its output: e held InOutSine and must now be Linear.
  EXPECT_FALSE(Easing::FromName("Wobble", e));
  EXPECT_EQ(e, Ease::Linear);
}

TEST(AnimationCurve, HermiteBetweenKeysAndFlatOutside) {
  AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(lin.Evaluate(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(lin.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(lin.Evaluate(3.0f), 4.0f);

  AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
  // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3t^2 - 2t^3

  // The kStep in the first key's last field makes the curve hold 1 until the next key's time is
  // reached, with no blend towards 5.
  AnimationCurve step{{0, 1, 0, Keyframe::kStep}, {1, 5, 0, 0}};
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);

  AnimationCurve added;
  added.AddKey(1.0f, 10.0f);
  added.AddKey(0.0f, 0.0f);  // keys stay in time order
  added.AddKey(2.0f, 0.0f);
  EXPECT_EQ(added.keys()[0].time, 0.0f);
  added.SmoothTangents();
  EXPECT_FLOAT_EQ(added.Evaluate(1.0f), 10.0f);
  // Straight lines between the keys would give exactly 5 here, so more than 5 shows that the
  // tangents were smoothed.
  EXPECT_GT(added.Evaluate(0.5f), 5.0f);  // bulges towards the peak
  // A curve without keys gives 0.
  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(Gradient, BlendsColourAndAlphaSeparately) {
  // Colour and alpha have their own keys at their own times. Alpha stays at 1 until 0.5 and then
  // falls to 0, so at 0.75 it is 0.5 while the colour is still blending from red to blue.
  Gradient g({{Color::red(), 0.0f}, {Color::blue(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
  Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.a, 1.0f, 1e-6f);
  EXPECT_NEAR(g.Evaluate(0.75f).a, 0.5f, 1e-6f);
  EXPECT_EQ(g.Evaluate(-1.0f).r, 1.0f);
  EXPECT_EQ(g.Evaluate(2.0f).b, 1.0f);
  g.mode = Gradient::Mode::Fixed;
  // In Fixed mode nothing is blended: 0.25 lies between red at 0 and blue at 1, and the key ahead
  // gives the colour.
  EXPECT_EQ(g.Evaluate(0.25f).b, 1.0f);
}

TEST(MinMaxCurve, ConstantRandomAndCurve) {
  EXPECT_EQ(MinMaxCurve(3.0f).Evaluate(0.7f, 0.2f), 3.0f);
  // The second argument places the result between the two constants: 2 + (4 - 2) * 0.25 = 2.5.
  EXPECT_FLOAT_EQ(MinMaxCurve(2.0f, 4.0f).Evaluate(0.0f, 0.25f), 2.5f);
  // The curve gives 0.5 at time 0.5, times the scale of 3. The 0.9 has no effect on a curve.
  EXPECT_FLOAT_EQ(MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0, 1, 1), 3.0f).Evaluate(0.5f, 0.9f), 1.5f);
}

TEST(CatmullRomPath, EndsAreControlPointsOnly) {
  // [a, a, b, c, c]: starts on a, goes through b, ends on c.
  Vector3 a{0, 0}, b{5, 5}, c{10, 0};
  std::vector<Vector3> pts{{-100, 40}, a, b, c, {200, -70}};
  CatmullRomPath path(pts);
  // A segment needs a neighbour on both sides, so five points give two segments and the outer
  // points are never reached.
  EXPECT_EQ(path.SegmentCount(), 2);
  EXPECT_NEAR(Vector3::Distance(path.Evaluate(0.0f), a), 0.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(path.Evaluate(1.0f), c), 0.0f, 1e-5f);
  // EvaluateSegment counts in segments, so 1.0 is the joint between the first and the second.
  EXPECT_NEAR(Vector3::Distance(path.EvaluateSegment(1.0f), b), 0.0f, 1e-5f);
  // Far control points change the shape but not the ends.
  EXPECT_GT(path.Length(), Vector3::Distance(a, b) + Vector3::Distance(b, c));
}

TEST(CatmullRomPath, EvenSpeedAlongTheLength) {
  std::vector<Vector3> pts;
  std::vector<Vector3> through{{0, 0}, {2, 0}, {5, 0}, {10, 0}};
  Spline::ControlPointsThrough(through.data(), through.size(), pts);
  // One control point is added at each end: 4 + 2.
  ASSERT_EQ(pts.size(), 6u);
  CatmullRomPath path(pts, 32);
  EXPECT_NEAR(path.Length(), 10.0f, 1e-3f);
  // Halfway along the length is x = 5 however unevenly the points are spaced.
  EXPECT_NEAR(path.Evaluate(0.5f).x, 5.0f, 0.02f);
  // A quarter of the length is 2.5. A quarter of the three segments would still lie in the first
  // one, before x = 2.
  EXPECT_NEAR(path.Evaluate(0.25f).x, 2.5f, 0.02f);
}

TEST(CatmullRomPath, FewPointsMakeAPolyline) {
  std::vector<Vector3> pts{{0, 0}, {3, 0}, {3, 4}};
  CatmullRomPath path(pts);
  // Three points are too few for a curve segment, so straight lines join them: 3 + 4 = 7 long.
  // Halfway is 3.5, which is the corner at (3, 0) plus 0.5 upwards.
  EXPECT_TRUE(path.IsPolyline());
  EXPECT_FLOAT_EQ(path.Length(), 7.0f);
  EXPECT_NEAR(path.Evaluate(0.5f).x, 3.0f, 1e-5f);
  EXPECT_NEAR(path.Evaluate(0.5f).y, 0.5f, 1e-5f);
  CatmullRomPath empty;
  EXPECT_EQ(empty.Evaluate(0.5f), Vector3());
}

TEST(Bezier, EndsAndMiddle) {
  Vector3 p0{0, 0}, p1{0, 1}, p2{1, 1}, p3{1, 0};
  EXPECT_EQ(Spline::CubicBezier(p0, p1, p2, p3, 0.0f), p0);
  EXPECT_EQ(Spline::CubicBezier(p0, p1, p2, p3, 1.0f), p3);
  // The two inner points weigh 0.375 each at the middle, and both have y = 1.
  EXPECT_FLOAT_EQ(Spline::CubicBezier(p0, p1, p2, p3, 0.5f).y, 0.75f);
  EXPECT_FLOAT_EQ(Spline::QuadraticBezier(p0, p1, p3, 0.5f).y, 0.5f);
  // The tangent at the start is 3 * (p1 - p0), so its y is 3.
  EXPECT_FLOAT_EQ(Spline::CubicBezierTangent(p0, p1, p2, p3, 0.0f).y, 3.0f);
}

}  // namespace
}  // namespace platform
