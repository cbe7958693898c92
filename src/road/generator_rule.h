// Generation rules decide what the generator lays. The base rule lays the start and spawn tiles
// and draws road tiles, now and then a special one; each vehicle's mission has a rule of its own
// that places its stops and finish on top of these operations.
#pragma once

#include "platform/core/component.h"
#include "road/tile_pool.h"

namespace road {

class LevelGenerator;
class GenerationTile;

class GeneratorRule : public platform::Component {
 public:
  TilePool startTiles;
  TilePool spawnTiles;
  int startingTilesAmount = 2;
  LevelGenerator* Generator = nullptr;

  void Initialize(LevelGenerator* generator) { Generator = generator; }

  // Lays startingTilesAmount start tiles, then the spawn tile (which places the car).
  virtual void GenerateStartingTiles();
  // Lays one tile on the right (special now and then) and returns it.
  virtual GenerationTile* GenerateRight();
  // Lays one ordinary tile on the left and returns it.
  virtual GenerationTile* GenerateLeft();
  // Lays the level.
  virtual void GenerateTilesByRule() = 0;

  // How many special tiles were drawn again because they repeated the rightmost tile (tests).
  int specialRedraws = 0;
};

// Start, spawn, road up to pathLength, the finish, then road for finishLength more.
class SimpleGeneratorRule : public GeneratorRule {
 public:
  float pathLength = 200.0f;
  float finishLength = 200.0f;
  TilePool finishTilePool;

  void GenerateTilesByRule() override;

  // The finish tile laid by the last GenerateTilesByRule (tests and the playground).
  GenerationTile* finishTile = nullptr;
};

}  // namespace road
