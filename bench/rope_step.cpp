// The rope's cost per physics step: eight ropes of ten points, each holding a swinging load, in
// our engine (Rope2D: its point bodies, joints and guard through our physics layer, its pull-back
// of flung points, the transform sync, one world frame of one fixed step) against the same bodies
// and joints in bare Box2D, stepped alone.
//
//   BM_RopeStep_Ours / BM_RopeStep_Bare   each world on its own
//   BM_RopeStep_Ratio                     both stepped in turn in one loop; counter `ratio` = ours / bare
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "ratio_reporter.h"

using namespace platform;

namespace {

// Times one swinging-rope scene in two worlds built from the same constants and start positions.
// Each world's constructor creates the bodies and joints and runs the warm-up, so the measured
// part is Step() alone. A change to the scene in one constructor has to be mirrored in the other,
// or the ratio compares different work.
constexpr float kDt = 0.02f;
constexpr int kRopes = 8;
constexpr int kPoints = 10;
constexpr float kLength = 4.0f;
constexpr float kLoadMass = 6.0f;
constexpr float kPointMass = 0.05f;
constexpr int kWarmUpSteps = 100;
constexpr int kSteps = 3000;

// Tops stand 6 units apart. A load's anchor, 0.5 above its centre, starts at (3, -2.1) from its
// top, about 3.66 away, so the 4-unit rope begins slightly slack.
Vector2 TopOf(int i) { return {static_cast<float>(i) * 6.0f, 10.0f}; }
// Each load starts out to the side, so the ropes swing all the time.
Vector2 LoadOf(int i) { return TopOf(i) + Vector2{3.0f, -2.6f}; }

struct OurWorld {
  std::unique_ptr<World> world;
  OurWorld() {
    world = std::make_unique<World>();
    world->MakeCurrent();
    std::vector<std::pair<Rigidbody2D*, Rigidbody2D*>> ends;
    world->Construct([&] {
      for (int i = 0; i < kRopes; ++i) {
        GameObject* top = world->CreateGameObject("Top");
        top->transform().SetPosition(TopOf(i));
        auto* t = top->AddComponent<Rigidbody2D>(RigidbodyType2D::Static);
        GameObject* load = world->CreateGameObject("Load");
        load->transform().SetPosition(LoadOf(i));
        auto* l = load->AddComponent<Rigidbody2D>();
        l->SetMass(kLoadMass);
        l->SetGravityScale(3.0f);
        load->AddComponent<BoxCollider2D>(Vector2{1.0f, 1.0f});
        ends.push_back({t, l});
      }
    });
    for (int i = 0; i < kRopes; ++i) {
      auto* rope = world->CreateGameObject("Rope")->AddComponent<Rope2D>();
      rope->pointCount = kPoints;
      rope->pointMass = kPointMass;
      rope->Build(ends[static_cast<size_t>(i)].first, {}, ends[static_cast<size_t>(i)].second, {0.0f, 0.5f}, kLength);
    }
    for (int i = 0; i < kWarmUpSteps; ++i) world->Frame(kDt);
  }
  void Step() { world->Frame(kDt); }
};

struct BareWorld {
  std::unique_ptr<b2World> world;
  BareWorld() {
    world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    b2World& w = *world;
    // Ten points leave nine gaps, so a segment is 4 / 9, about 0.444 units.
    float seg = kLength / static_cast<float>(kPoints - 1);
    for (int i = 0; i < kRopes; ++i) {
      b2BodyDef td;
      td.position.Set(TopOf(i).x, TopOf(i).y);
      b2Body* top = w.CreateBody(&td);
      b2BodyDef ld;
      ld.type = b2_dynamicBody;
      ld.position.Set(LoadOf(i).x, LoadOf(i).y);
      ld.gravityScale = 3.0f;
      b2Body* load = w.CreateBody(&ld);
      b2PolygonShape box;
      box.SetAsBox(0.5f, 0.5f);
      load->CreateFixture(&box, 1.0f);
      b2MassData md;
      load->GetMassData(&md);
      // The 1 by 1 box at density 1 has mass 1, so its inertia is scaled by 6 / 1. This must
      // happen before md.mass is overwritten, or the factor would be 1, and after CreateFixture,
      // which recomputes the body's mass.
      md.I *= kLoadMass / md.mass;
      md.mass = kLoadMass;
      load->SetMassData(&md);
      b2Vec2 from = top->GetPosition(), to = load->GetWorldPoint({0.0f, 0.5f});
      b2Body* previous = nullptr;
      for (int k = 0; k < kPoints; ++k) {
        b2BodyDef pd;
        pd.type = b2_dynamicBody;
        pd.fixedRotation = true;
        pd.linearDamping = 0.6f;
        // f runs from 0 at the top to 1 at the load's anchor, so the first and last points start
        // where the revolute joints pin them.
        float f = static_cast<float>(k) / static_cast<float>(kPoints - 1);
        pd.position = from + f * (to - from);
        b2Body* p = w.CreateBody(&pd);
        b2MassData pm{kPointMass, {0, 0}, 0.0f};
        p->SetMassData(&pm);
        if (k == 0) {
          b2RevoluteJointDef rj;
          rj.Initialize(top, p, from);
          w.CreateJoint(&rj);
        } else {
          b2DistanceJointDef dj;
          dj.bodyA = previous;
          dj.bodyB = p;
          dj.length = seg;
          // A range from 0 to seg lets neighbours come closer but not drift apart past one
          // segment, as a cord does; with the default zero stiffness no spring holds them at that
          // length.
          dj.minLength = 0.0f;
          dj.maxLength = seg;
          w.CreateJoint(&dj);
        }
        previous = p;
      }
      b2RevoluteJointDef end;
      end.Initialize(previous, load, to);
      w.CreateJoint(&end);
      // Caps the straight distance from top to load anchor at 4 units, because the load weighs 120
      // times as much as a point (6.0 against 0.05) and could otherwise stretch the chain.
      b2DistanceJointDef guard;
      guard.bodyA = top;
      guard.bodyB = load;
      guard.localAnchorB.Set(0.0f, 0.5f);
      guard.length = kLength;
      guard.minLength = 0.0f;
      guard.maxLength = kLength;
      w.CreateJoint(&guard);
    }
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }
  void Step() { world->Step(kDt, 8, 3); }
};

void BM_RopeStep_Ours(benchmark::State& state) {
  OurWorld ours;
  for (auto _ : state) ours.Step();
}
BENCHMARK(BM_RopeStep_Ours)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_RopeStep_Bare(benchmark::State& state) {
  BareWorld bare;
  for (auto _ : state) bare.Step();
}
BENCHMARK(BM_RopeStep_Bare)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_RopeStep_Ratio(benchmark::State& state) {
  double ours = 0.0, bare = 0.0;
  for (auto _ : state) {
    // Construction and warm-up fall inside the single iteration, so the time the library reports
    // includes them; the clock reads below leave them out.
    OurWorld a;
    BareWorld b;
    for (int i = 0; i < kSteps; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      a.Step();
      // t1 closes our interval and opens the bare one. Alternating the steps exposes both worlds
      // to the same drift in machine load.
      auto t1 = std::chrono::steady_clock::now();
      b.Step();
      auto t2 = std::chrono::steady_clock::now();
      ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
      bare += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
  }
  // Totals are divided, not per-step ratios averaged: 45000 us against 30000 us gives 1.5.
  state.counters["ratio"] = bare > 0.0 ? ours / bare : 0.0;
}
BENCHMARK(BM_RopeStep_Ratio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
