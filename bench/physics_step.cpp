// One physics step of the playground world through our layer (transform sync in and out, the
// Box2D step, joint breaks, contact gathering and callbacks) against the identical world built in
// bare Box2D and stepped alone. Both worlds come from the same seeded layout and are warmed up
// for three seconds (the cart's motor at full speed), then stepped for one simulated minute.
//
//   BM_Step_Ours / BM_Step_Bare   each world on its own
//   BM_Step_Ratio                 both stepped in turn in one loop; counter `ratio` = ours / bare
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "playgrounds/physics_playground.h"

using namespace platform;
using playgrounds::PhysicsPlaygroundLayout;
using L = PhysicsPlaygroundLayout;

namespace {

// At 0.02 s a step, 150 steps make the 3 s warm-up and 3000 steps the 60 s run. Both worlds use
// these same values, so changing one keeps them comparable.
constexpr float kDt = 0.02f;
constexpr int kWarmUpSteps = 150;
constexpr int kSteps = 3000;

// Seeds a new source on each call, so every caller gets the same layout. A source shared between
// calls would have moved on by the second one, and the two worlds would differ.
PhysicsPlaygroundLayout Layout() {
  RandomSource random(1);
  return playgrounds::MakePhysicsPlaygroundLayout(random);
}

// --- ours -----------------------------------------------------------------------------------------

struct OurWorld {
  std::unique_ptr<World> world;
  // Borrowed from `world`, which owns the subsystem; valid only as long as `world` is.
  Physics2D* physics = nullptr;
  OurWorld() {
    world = std::make_unique<World>();
    PhysicsPlaygroundLayout layout = Layout();
    world->Construct([&] { playgrounds::BuildPhysicsPlayground(*world, layout); });
    physics = &world->GetSubsystem<Physics2D>();
    for (int i = 0; i < kWarmUpSteps; ++i) world->Frame(kDt);  // frames run the cart's motor
  }
  // Steps the physics alone, unlike the warm-up, which runs whole frames; the rest of a frame's
  // work stays out of the measurement.
  void Step() { physics->Step(kDt); }
};

// --- bare Box2D -----------------------------------------------------------------------------------

b2Body* MakeBody(b2World& w, b2BodyType type, Vector2 at, float angularDamping = 0.05f) {
  b2BodyDef def;
  def.type = type;
  def.position.Set(at.x, at.y);
  def.angularDamping = angularDamping;
  return w.CreateBody(&def);
}

// Takes full width and height, while SetAsBox wants half extents. The density of 1 gives a dynamic
// body a non-zero mass, which SetMass needs to scale from.
void AddBox(b2Body* b, float w, float h, float friction = 0.4f, bool sensor = false) {
  b2PolygonShape s;
  s.SetAsBox(w * 0.5f, h * 0.5f);
  b2FixtureDef f;
  f.shape = &s;
  f.density = 1.0f;
  f.friction = friction;
  f.isSensor = sensor;
  b->CreateFixture(&f);
}

void SetMass(b2Body* b, float mass) {
  b2MassData md;
  b->GetMassData(&md);
  md.I *= mass / md.mass;
  md.mass = mass;
  b->SetMassData(&md);
}

struct BareWorld {
  std::unique_ptr<b2World> world;
  // Owned by the b2World; kept so that the motor ramp can set their speed.
  b2WheelJoint* wheels[2] = {nullptr, nullptr};
  BareWorld() {
    world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    b2World& w = *world;
    PhysicsPlaygroundLayout l = Layout();
    b2Body* anchor = MakeBody(w, b2_staticBody, {0, 0});

    // Ground chain, solid from above: walked right to left, with continued ends as ghosts.
    b2Body* ground = MakeBody(w, b2_staticBody, {0, 0});
    std::vector<b2Vec2> verts;
    // The index is unsigned, so it is tested before being decremented; the body sees size - 1 down
    // to 0. Box2D's chains are one-sided, and the reversed order turns the normals upward; left to
    // right, bodies would fall through.
    for (size_t i = l.ground.size(); i-- > 0;) verts.push_back({l.ground[i].x, l.ground[i].y});
    // Each ghost vertex mirrors the end's neighbour through the end: with an end at (10, 0) and a
    // neighbour at (8, 1), the ghost is (12, -1). This needs at least two ground points.
    b2Vec2 before = verts.front() + (verts.front() - verts[1]);
    b2Vec2 after = verts.back() + (verts.back() - verts[verts.size() - 2]);
    b2ChainShape chain;
    chain.CreateChain(verts.data(), static_cast<int32>(verts.size()), before, after);
    b2FixtureDef gf;
    gf.shape = &chain;
    gf.friction = 0.9f;
    ground->CreateFixture(&gf);
    for (float x : {l.ground.front().x, l.roadEnd}) AddBox(MakeBody(w, b2_staticBody, {x, 5}), 1, 20);

    // Cart.
    b2Body* chassis = MakeBody(w, b2_dynamicBody, l.cartStart);
    AddBox(chassis, L::kChassisWidth, L::kChassisHeight);
    SetMass(chassis, L::kChassisMass);
    for (int i = 0; i < 2; ++i) {
      float dx = i == 0 ? -L::kWheelOffsetX : L::kWheelOffsetX;
      b2Body* wheel = MakeBody(w, b2_dynamicBody, l.cartStart + Vector2{dx, L::kWheelOffsetY});
      b2CircleShape c;
      c.m_radius = L::kWheelRadius;
      b2FixtureDef f;
      f.shape = &c;
      f.density = 1.0f;
      f.friction = L::kWheelFriction;
      wheel->CreateFixture(&f);
      SetMass(wheel, L::kWheelMass);
      b2WheelJointDef jd;
      jd.bodyA = chassis;
      jd.bodyB = wheel;
      // The same offset places the wheel's centre, so the two anchors coincide when the joint is
      // created.
      jd.localAnchorA.Set(dx, L::kWheelOffsetY);
      jd.localAnchorB.SetZero();
      jd.localAxisA.Set(0.0f, 1.0f);
      jd.enableMotor = true;
      jd.maxMotorTorque = L::kMotorTorque;
      // Turns frequency and damping ratio into stiffness and damping using both bodies' masses, so
      // both SetMass calls must come first.
      b2LinearStiffness(jd.stiffness, jd.damping, L::kSuspensionFrequency, L::kSuspensionDamping, chassis, wheel);
      wheels[i] = static_cast<b2WheelJoint*>(w.CreateJoint(&jd));
    }

    for (Vector2 at : l.crates) {
      b2Body* crate = MakeBody(w, b2_dynamicBody, at);
      AddBox(crate, L::kCrateSize, L::kCrateSize);
      SetMass(crate, L::kCrateMass);
    }

    b2Body* previous = anchor;
    for (int i = 0; i < l.chainLinks; ++i) {
      // Link i is centred i + 0.5 lengths below the anchor, so its top is i lengths below. For i =
      // 2 the centre is at 2.5 and the top at 2, exactly where link 1 ends, and the joint pins the
      // two there.
      Vector2 at = l.chainAnchor - Vector2{0, (static_cast<float>(i) + 0.5f) * L::kLinkLength};
      b2Body* link = MakeBody(w, b2_dynamicBody, at, 0.5f);
      AddBox(link, L::kLinkWidth, L::kLinkLength);
      SetMass(link, L::kLinkMass);
      b2RevoluteJointDef jd;
      b2Vec2 top(at.x, at.y + L::kLinkLength * 0.5f);
      jd.bodyA = previous;
      jd.bodyB = link;
      jd.localAnchorA = previous->GetLocalPoint(top);
      jd.localAnchorB = link->GetLocalPoint(top);
      w.CreateJoint(&jd);
      previous = link;
    }

    for (const auto& z : l.zones) AddBox(MakeBody(w, b2_staticBody, z.center), z.size.x, z.size.y, 0.4f, true);

    // The same motor ramp as the playground's.
    float speed = 0.0f;
    for (int i = 0; i < kWarmUpSteps; ++i) {
      // The speed is in degrees per second and rises by at most 720 * 0.02 = 14.4 a step; Box2D's
      // motors take radians. The last speed set stays on the joints through the timed steps.
      speed = Mathf::MoveTowards(speed, L::kMotorSpeed, 720.0f * kDt);
      for (b2WheelJoint* j : wheels) j->SetMotorSpeed(speed * Mathf::Deg2Rad);
      Step();
    }
  }
  void Step() { world->Step(kDt, 8, 3); }
};

void BM_Step_Ours(benchmark::State& state) {
  OurWorld w;
  for (auto _ : state) w.Step();
  state.counters["bodies"] = w.physics->BodyCount();
  state.counters["contact_pairs"] = w.physics->ContactPairCount();
}
// The fixed count makes every run cover the same stretch of simulation; a count picked by the
// library would change which contacts and motion are being timed.
BENCHMARK(BM_Step_Ours)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_Step_Bare(benchmark::State& state) {
  BareWorld w;
  for (auto _ : state) w.Step();
  state.counters["bodies"] = w.world->GetBodyCount();
  state.counters["contacts"] = w.world->GetContactCount();
}
BENCHMARK(BM_Step_Bare)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

// Each iteration builds and warms up fresh worlds with the timer paused, then alternates their
// steps so that drift in the machine's speed falls on both sides alike. The benchmark's own time
// covers both worlds together, so the per-world figures come from the clock readings.
void BM_Step_Ratio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double ours = 0.0, bare = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    OurWorld a;
    BareWorld b;
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      auto t0 = Clock::now();
      a.Step();
      auto t1 = Clock::now();
      b.Step();
      auto t2 = Clock::now();
      ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
      bare += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
  }
  // Steps per world over all iterations: 5 * 3000 = 15000, which turns the summed microseconds
  // into a mean per step. The ratio is taken from the sums, so long steps weigh more than in a
  // mean of per-step ratios.
  double n = static_cast<double>(state.iterations()) * kSteps;
  state.counters["ours_us"] = ours / n;
  state.counters["bare_us"] = bare / n;
  state.counters["ratio"] = bare > 0.0 ? ours / bare : 0.0;
}
BENCHMARK(BM_Step_Ratio)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
