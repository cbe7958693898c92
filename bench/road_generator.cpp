// The road generator's costs beside bare references doing the unavoidable part of the same work:
// laying a whole level (against instantiating the same tiles and nothing else) and one culling
// shift (against switching the same two tiles and walking the same links). The figures to read
// are the ratios ours / bare.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/physics2d.h"
#include "road/generator_rule.h"
#include "road/level_generator.h"
#include "road/road_tiles.h"

using namespace platform;
using namespace road;

namespace {

class StillCar : public Component, public IRoadFollower {
 public:
  GenerationTile* tile = nullptr;
  GenerationTile* GetCurrentTile() override { return tile; }
  float RoadHeight() const override { return 0.0f; }
};

struct Level {
  std::unique_ptr<World> world;
  FiniteGenerator* generator = nullptr;
};

Level MakeLevel(float pathLength) {
  Level l;
  l.world = std::make_unique<World>();
  l.world->MakeCurrent();
  GameObject* go = l.world->CreateGameObject("Road");
  l.generator = go->AddComponent<FiniteGenerator>();
  l.generator->poolSet = std::make_shared<PoolSet>(MakeDefaultPoolSet(0.25f));
  auto* rule = go->AddComponent<SimpleGeneratorRule>();
  rule->startTiles.tileList = TileNames(TileRole::Start);
  rule->spawnTiles.tileList = TileNames(TileRole::Spawn);
  rule->finishTilePool.tileList = TileNames(TileRole::Finish);
  rule->pathLength = pathLength;
  rule->finishLength = 150.0f;
  l.generator->generatorRule = rule;
  return l;
}

std::vector<std::string> LaidNames(const LevelGenerator& g) {
  std::vector<std::string> out;
  for (TileNode* n = g.GeneratedTiles.First(); n; n = n->next) out.push_back(n->tile->gameObject().name);
  return out;
}

// A level of about 650 units of road (around 25 tiles), laid whole.
void BM_LayLevel_Ours(benchmark::State& state) {
  RegisterRoadTemplates();
  int tiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Random::InitState(7);
    Level l = MakeLevel(500.0f);
    state.ResumeTiming();
    l.generator->Initialize();
    state.PauseTiming();
    tiles = l.generator->GeneratedTiles.Count();
    l.world.reset();
    state.ResumeTiming();
  }
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_LayLevel_Ours)->Unit(benchmark::kMillisecond);

// Bare: the same templates instantiated once each, as many as the level's pools make.
void BM_LayLevel_Bare(benchmark::State& state) {
  RegisterRoadTemplates();
  Random::InitState(7);
  std::vector<std::string> names;
  {
    Level l = MakeLevel(500.0f);
    l.generator->Initialize();
    names = LaidNames(*l.generator);
    // The pools also make the templates the level does not use.
    for (GenerationTile* t : l.generator->Pool.Items) names.push_back(t->gameObject().name);
    for (GenerationTile* t : l.generator->SpecialPool.Items) names.push_back(t->gameObject().name);
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    world->MakeCurrent();
    state.ResumeTiming();
    for (const std::string& n : names) benchmark::DoNotOptimize(world->Instantiate(n));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(names.size());
}
BENCHMARK(BM_LayLevel_Bare)->Unit(benchmark::kMillisecond);

// One culling shift on a laid level: the car moves between two neighbouring tiles.
void BM_CullingShift_Ours(benchmark::State& state) {
  RegisterRoadTemplates();
  Random::InitState(7);
  Level l = MakeLevel(500.0f);
  l.generator->Initialize();
  auto* car = l.generator->gameObject().AddComponent<StillCar>();
  TileNode* a = l.generator->GeneratedTiles.At(10);
  TileNode* b = a->next;
  car->tile = a->tile;
  l.generator->InitializeCulling(car, a->tile);
  bool forward = true;
  for (auto _ : state) {
    car->tile = forward ? b->tile : a->tile;
    forward = !forward;
    l.generator->Step();
    // The physics takes the switched colliders in at its step, as every frame would (not timed).
    state.PauseTiming();
    Physics2D::Current().Step(0.02f);
    state.ResumeTiming();
  }
  state.counters["shifts"] = l.generator->cullShifts;
}
BENCHMARK(BM_CullingShift_Ours);

// Bare: the two tiles the shift switches, and a walk over the same links with an activity test.
void BM_CullingShift_Bare(benchmark::State& state) {
  RegisterRoadTemplates();
  Random::InitState(7);
  Level l = MakeLevel(500.0f);
  l.generator->Initialize();
  TileNode* centre = l.generator->GeneratedTiles.At(10);
  l.generator->InitializeCulling(nullptr, centre->tile);
  GameObject* farLeft = l.generator->GeneratedTiles.At(6)->tile->gameObject().activeSelf()
                            ? &l.generator->GeneratedTiles.At(6)->tile->gameObject()
                            : nullptr;
  GameObject* farRight = &l.generator->GeneratedTiles.At(15)->tile->gameObject();
  bool forward = true;
  for (auto _ : state) {
    if (farLeft) farLeft->SetActive(!forward);
    farRight->SetActive(forward);
    forward = !forward;
    int active = 0;
    for (TileNode* n = l.generator->GeneratedTiles.At(5); n && active < 11; n = n->next)
      active += n->tile->gameObject().activeSelf();
    benchmark::DoNotOptimize(active);
    state.PauseTiming();
    Physics2D::Current().Step(0.02f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CullingShift_Bare);

}  // namespace

BENCHMARK_MAIN();
