// The tween engine and the particle simulation against bare loops doing the same work.
//   Tweens: 6,000 endless yoyo moves (the road level's capacity), one step per iteration, against
//           a bare loop that eases the same 6,000 positions and writes them to the transforms.
//   Particles: ten emitters keeping 300 particles alive under gravity with size and colour over
//           their life, one frame per iteration, against a bare loop over plain arrays doing the
//           same motion, ageing, respawning and colour and size evaluation.
// The figures to read are the ratios (ours / bare) printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/math/easing.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/tween.h"

#include "ratio_reporter.h"

using namespace platform;

namespace {

// Runs two pairs of benchmarks, each doing like work once through the platform and once in a plain
// loop, with the setup outside the timed loop. The platform halves step the tweener or the
// particle systems directly, not a whole world frame, which keeps other systems out of the
// figures. Durations, speed, lifetime and gravity are written out separately in both halves and
// must be changed together.
constexpr int kTweens = 6000;
constexpr int kSystems = 10;
constexpr int kPerSystem = 30;
constexpr float kFrame = 1.0f / 60.0f;

void BM_Tweens_Ours(benchmark::State& state) {
  World world;
  Tweener& tweens = world.GetSubsystem<Tweener>();
  tweens.SetCapacity(kTweens);
  // Durations run from 0.5 to 0.999 s, which spreads the turning points over many steps: i = 1234
  // moves to x = 34 in 0.734 s.
  for (int i = 0; i < kTweens; ++i) {
    GameObject* go = world.CreateGameObject("t");
    Tween::Move(go->transform(), {static_cast<float>(i % 100), 5.0f, 0.0f}, 0.5f + 0.001f * static_cast<float>(i % 500))
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) tweens.Step(kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweens_Ours)->Unit(benchmark::kMicrosecond);

void BM_Tweens_Bare(benchmark::State& state) {
  World world;
  struct Item {
    Transform* t;
    Vector3 from, to;
    float duration, time;
  };
  std::vector<Item> items;
  for (int i = 0; i < kTweens; ++i) {
    GameObject* go = world.CreateGameObject("t");
    items.push_back({&go->transform(),
                     {},
                     {static_cast<float>(i % 100), 5.0f, 0.0f},
                     0.5f + 0.001f * static_cast<float>(i % 500),
                     0.0f});
  }
  for (auto _ : state) {
    for (Item& it : items) {
      it.time += kFrame;
      // The place in the yoyo comes from total time, so no direction flag is kept. With duration
      // 0.5 and time 0.6, cycle is 1 and f is 0.2; the odd cycle mirrors it to 0.8, which OutQuad
      // eases to 0.96.
      float cycle = std::floor(it.time / it.duration);
      float f = (it.time - cycle * it.duration) / it.duration;
      if (static_cast<int>(cycle) % 2 == 1) f = 1.0f - f;
      float e = Easing::Evaluate(Ease::OutQuad, f);
      Vector3 cur = it.t->position();
      Vector3 p = it.from + (it.to - it.from) * e;
      it.t->SetPosition({p.x, p.y, cur.z});
    }
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweens_Bare)->Unit(benchmark::kMicrosecond);

void BM_Particles_Ours(benchmark::State& state) {
  World world;
  std::vector<ParticleSystem*> systems;
  for (int s = 0; s < kSystems; ++s) {
    GameObject* go = world.CreateGameObject("ps");
    go->transform().SetPosition({static_cast<float>(s), 0, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->randomSeed = static_cast<uint32_t>(s + 1);
    ps->main.maxParticles = kPerSystem;
    ps->main.startLifetime = 1.0f;
    ps->main.startSpeed = 4.0f;
    ps->main.gravityModifier = 0.3f;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    // At 36 a second and a 1 s lifetime, emission alone would ask for about 36 live particles, so
    // the limit of 30 is what keeps each system full.
    ps->emission.rateOverTime = static_cast<float>(kPerSystem) * 1.2f;
    ps->sizeOverLifetime.enabled = true;
    ps->colorOverLifetime.enabled = true;
    ps->Play();
    systems.push_back(ps);
  }
  // 120 frames are 2 s, twice the lifetime, so timing starts with the systems filled and particles
  // already being replaced.
  for (int i = 0; i < 120; ++i) {
    for (ParticleSystem* ps : systems) ps->Simulate(kFrame);
  }
  int alive = 0;
  for (auto _ : state) {
    for (ParticleSystem* ps : systems) ps->Simulate(kFrame);
  }
  for (ParticleSystem* ps : systems) alive += ps->particleCount();
  state.counters["particles"] = alive;
}
BENCHMARK(BM_Particles_Ours)->Unit(benchmark::kMicrosecond);

void BM_Particles_Bare(benchmark::State& state) {
  constexpr int n = kSystems * kPerSystem;
  std::vector<Vector2> pos(n), vel(n);
  std::vector<float> age(n), size(n);
  std::vector<Color> color(n);
  RandomSource random(7);
  AnimationCurve sizeCurve = AnimationCurve::Linear(0, 1, 1, 0);
  Gradient grad = Gradient::TwoColors(Color::white(), Color::white().WithAlpha(0.0f));
  const Vector2 gravity{0.0f, -9.81f * 0.3f};
  auto spawn = [&](int i) {
    // Straight up, give or take 25 degrees. Below, i / kPerSystem is integer division, so particle
    // 65 starts at x = 2, the place of the third emitter.
    float a = (90.0f + random.Range(-25.0f, 25.0f)) * Mathf::Deg2Rad;
    pos[static_cast<size_t>(i)] = {static_cast<float>(i / kPerSystem), 0};
    vel[static_cast<size_t>(i)] = Vector2{std::cos(a), std::sin(a)} * 4.0f;
    age[static_cast<size_t>(i)] = 0.0f;
  };
  for (int i = 0; i < n; ++i) {
    spawn(i);
    // spawn sets the age to 0, so the random age must follow it; spread ages keep the respawns
    // from all landing in one frame.
    age[static_cast<size_t>(i)] = random.Value();
  }
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      auto k = static_cast<size_t>(i);
      age[k] += kFrame;
      // An expired slot is refilled at once and moves in the same frame, so the count stays at 300
      // without tracking which are alive.
      if (age[k] >= 1.0f) spawn(i);
      vel[k] += gravity * kFrame;
      pos[k] += vel[k] * kFrame;
      // With a lifetime of 1 s, age is also the fraction of life used, so it feeds the curve and
      // gradient undivided.
      size[k] = sizeCurve.Evaluate(age[k]);
      color[k] = Color::white() * grad.Evaluate(age[k]);
    }
    benchmark::DoNotOptimize(pos.data());
    benchmark::DoNotOptimize(color.data());
  }
  state.counters["particles"] = n;
}
BENCHMARK(BM_Particles_Bare)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv, [](const std::string&, double ours, double) { return bench::Format("%.1f us per frame", ours); });
}
