// A world of its own for the road tests, with tile templates made to measure: flat tiles of a
// given length (PathLength = length), spawn tiles and tiles that carry no road.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/sprite_shape.h"
#include "road/generation_tile.h"
#include "road/generator_rule.h"
#include "road/level_generator.h"
#include "road/tile_pool.h"

namespace road::testing {

using platform::Vector2;
using platform::Vector3;

// A tile template whose outline has the given surface points (linear), closed below.
inline void BuildOutline(platform::GameObject& go, const std::vector<Vector2>& surface, bool spawn = false) {
  GenerationTile* tile = spawn ? go.AddComponent<SpawnTile>() : go.AddComponent<GenerationTile>();
  auto* shape = go.AddComponent<platform::SpriteShapeRenderer>();
  shape->spline.AddPoint(surface.front() + Vector2{0.0f, -40.0f});
  for (Vector2 p : surface) shape->spline.AddPoint(p);
  shape->spline.AddPoint(surface.back() + Vector2{0.0f, -40.0f});
  tile->roadShape = shape;
}

// Registers (once) a template name for a flat tile of length len rising by rise.
inline std::string FlatTile(std::string_view name, float len, float rise = 0.0f, bool spawn = false) {
  std::string n(name);
  if (!platform::Registry::HasTemplate(n)) {
    platform::Registry::RegisterTemplate(n, [len, rise, spawn](platform::GameObject& go) {
      BuildOutline(go, {{0.0f, 0.0f}, {len * 0.5f, rise * 0.5f}, {len, rise}}, spawn);
    });
  }
  return n;
}

// A tile whose road has no length: its start and end are one point.
inline std::string NoRoadTile(std::string_view name) {
  std::string n(name);
  if (!platform::Registry::HasTemplate(n)) {
    platform::Registry::RegisterTemplate(n, [](platform::GameObject& go) {
      BuildOutline(go, {{1.0f, 2.0f}, {1.0f, 2.0f}});
    });
  }
  return n;
}

// A car that stands on whatever tile the test puts it on.
class FakeCar : public platform::Component, public IRoadFollower {
 public:
  GenerationTile* tile = nullptr;
  float road = 0.0f;
  GenerationTile* GetCurrentTile() override { return tile; }
  float RoadHeight() const override { return road; }
};

// Counts error lines written while it lives.
class ErrorCounter {
 public:
  ErrorCounter() {
    platform::Log::ResetErrorCount();
    platform::Log::SetEcho(false);
  }
  ~ErrorCounter() { platform::Log::SetEcho(true); }
  int Count() const { return platform::Log::ErrorCount(); }
};

// A rule that lays nothing by itself: the tests lay tiles by hand.
class ManualRule : public GeneratorRule {
 public:
  void GenerateTilesByRule() override {}
};

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Random::InitState(1234);
  }
  void TearDown() override { world.reset(); }

  platform::GameObject* Root(const char* name = "Root") { return world->CreateGameObject(name); }

  // A generator on its own object with a manual rule and a fake car.
  template <typename G = LevelGenerator>
  G* MakeGenerator() {
    platform::GameObject* go = world->CreateGameObject("Generator");
    G* g = go->AddComponent<G>();
    auto* rule = go->AddComponent<ManualRule>();
    rule->Initialize(g);
    g->generatorRule = rule;
    return g;
  }

  // n tiles of length len laid to the right from one pool.
  std::vector<GenerationTile*> Lay(LevelGenerator* g, int n, float len = 10.0f) {
    g->Pool.tileList = {FlatTile("Flat" + std::to_string(static_cast<int>(len * 100)), len)};
    g->Pool.Initialize(&g->transform());
    std::vector<GenerationTile*> tiles;
    for (int i = 0; i < n; ++i) {
      GenerationTile* t = g->Pool.GetTile();
      g->AttachTileToRight(t);
      tiles.push_back(t);
    }
    return tiles;
  }

  std::unique_ptr<platform::World> world;
};

inline std::vector<int> ActiveIndices(const std::vector<GenerationTile*>& tiles) {
  std::vector<int> out;
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i]->gameObject().activeSelf()) out.push_back(static_cast<int>(i));
  }
  return out;
}

inline std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

}  // namespace road::testing
