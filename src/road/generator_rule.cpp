#include "road/generator_rule.h"

#include "platform/core/random.h"
#include "road/generation_tile.h"
#include "road/level_generator.h"

using namespace platform;

namespace road {

namespace {
// Uniform in [0, 1): a chance of 1 always passes, a chance of 0 never does.
float Draw01() { return static_cast<float>(Random::Range(0, 1 << 24)) / static_cast<float>(1 << 24); }
}  // namespace

void GeneratorRule::GenerateStartingTiles() {
  if (!Generator) return;
  startTiles.RandomInitialize(&transform(), -1);
  spawnTiles.RandomInitialize(&transform(), -1);
  if (startTiles.Items.empty()) return;  // no start: no spawn tile and no car either
  for (int i = 0; i < startingTilesAmount; ++i) Generator->AttachTileToRight(startTiles.GetTile());
  if (spawnTiles.Items.empty()) return;
  GenerationTile* spawn = spawnTiles.GetTile();
  Generator->AttachTileToRight(spawn);
  if (auto* s = dynamic_cast<SpawnTile*>(spawn)) s->InitializeSpawner();
}

GenerationTile* GeneratorRule::GenerateRight() {
  if (!Generator) return nullptr;
  GenerationTile* tile = nullptr;
  SpecialTilePool& special = Generator->SpecialPool;
  if (Draw01() < Generator->SpecialSpawnChance && special.Count() > 0) {
    tile = special.GetRandomTile();
    GenerationTile* right = Generator->RightmostTile();
    if (tile && right && special.Items.size() > 1) {
      // Two copies of one special tile follow each other only when the re-draws run out. A
      // rejected draw goes back to the pool it came from.
      for (int redraw = 0; redraw < 10 && tile->gameObject().name == right->gameObject().name; ++redraw) {
        GenerationTile* again = special.GetRandomTile();
        TilePool::PoolTileToPool(tile);
        tile = again;
        ++specialRedraws;
      }
    }
  }
  if (!tile) tile = Generator->Pool.GetRandomTile();
  Generator->AttachTileToRight(tile);
  return tile;
}

GenerationTile* GeneratorRule::GenerateLeft() {
  if (!Generator) return nullptr;
  GenerationTile* tile = Generator->Pool.GetRandomTile();
  Generator->AttachTileToLeft(tile);
  return tile;
}

void SimpleGeneratorRule::GenerateTilesByRule() {
  if (!Generator) return;
  finishTilePool.RandomInitialize(&transform(), -1);
  GenerateStartingTiles();
  while (Generator->TotalPathLength < pathLength) {
    if (!GenerateRight()) return;
  }
  finishTile = finishTilePool.GetTile();
  Generator->AttachTileToRight(finishTile);
  while (Generator->TotalPathLength < pathLength + finishLength) {
    if (!GenerateRight()) return;
  }
}

}  // namespace road
