// Object and routine costs of the core, each beside a bare reference doing the nearest plain C++
// equivalent. The figures to read are the ratios (ours / bare) printed at the end.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/world.h"

using namespace platform;

namespace {

struct Mover : Component {
  float x = 0;
  void Update() override { x += 1.0f; }
};

// Bare: a heap object holding a small component, made and freed.
struct BareObject {
  std::string name;
  std::vector<std::unique_ptr<Mover>> components;
};

void BM_CreateDestroy_Ours(benchmark::State& state) {
  World world;
  std::vector<GameObject*> made;
  made.reserve(100);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      GameObject* go = world.CreateGameObject("crate");
      go->AddComponent<Mover>();
      made.push_back(go);
    }
    for (GameObject* go : made) world.Destroy(go);
    made.clear();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateDestroy_Ours);

void BM_CreateDestroy_Bare(benchmark::State& state) {
  std::vector<std::unique_ptr<BareObject>> made;
  made.reserve(100);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      auto o = std::make_unique<BareObject>();
      o->name = "crate";
      o->components.push_back(std::make_unique<Mover>());
      made.push_back(std::move(o));
    }
    made.clear();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateDestroy_Bare);

struct Ticker : Component {
  int64_t ticks = 0;
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await Wait::NextFrame();
    }
  }
};

// 1,000 routines resumed once per frame, through the scheduler.
void BM_RoutineResume_Ours(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) {
    auto* t = world.CreateGameObject("t")->AddComponent<Ticker>();
    t->StartRoutine(t->Tick());
  }
  for (auto _ : state) world.routines().Resume(RoutineScheduler::Phase::Frame, 0, 0, world.time().frameCount++);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume_Ours);

// Bare: the same 1,000 callbacks as std::function calls.
void BM_RoutineResume_Bare(benchmark::State& state) {
  std::vector<int64_t> ticks(1000);
  std::vector<std::function<void()>> calls;
  for (int i = 0; i < 1000; ++i) calls.push_back([&ticks, i] { ++ticks[static_cast<size_t>(i)]; });
  for (auto _ : state) {
    for (auto& c : calls) c();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume_Bare);

// 1,000 updating components through the world's frame (no physics) against a plain virtual loop.
void BM_UpdateFrame_Ours(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) world.CreateGameObject("m")->AddComponent<Mover>();
  for (auto _ : state) world.Frame(0.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpdateFrame_Ours);

void BM_UpdateFrame_Bare(benchmark::State& state) {
  std::vector<std::unique_ptr<Component>> movers;
  for (int i = 0; i < 1000; ++i) movers.push_back(std::make_unique<Mover>());
  for (auto _ : state) {
    for (auto& m : movers) m->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpdateFrame_Bare);

}  // namespace

BENCHMARK_MAIN();
