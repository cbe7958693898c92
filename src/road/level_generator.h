// The road generator: keeps the chain of road tiles laid from left to right, places each new tile
// so that its start point meets its neighbour's end point, keeps the chain's ends and total path
// length up to date and switches off the tiles far from the car. What is laid is the rule's
// decision (generator_rule.h). Three kinds: finite (the whole level at once), infinite (laying
// ahead of the camera while recycling the tiles behind) and periodical (a fixed set of tiles
// rotated around a moving point).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "road/generation_tile.h"
#include "road/tile_pool.h"

namespace platform {
class Collider2D;
}

namespace road {

class GeneratorRule;

// Base of all generators.
class AbstractGenerator : public platform::Component {
 public:
  virtual void Initialize() = 0;
};

// One link of the chain. Links are kept by the generator and reused, so that laying and removing
// tiles allocates nothing once the chain has been as long as it is now.
struct TileNode {
  GenerationTile* tile = nullptr;
  TileNode* previous = nullptr;
  TileNode* next = nullptr;
};

// The chain, left to right.
class TileChain {
 public:
  TileChain() = default;
  TileChain(const TileChain&) = delete;
  TileChain& operator=(const TileChain&) = delete;

  TileNode* First() const { return first_; }
  TileNode* Last() const { return last_; }
  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }

  TileNode* AddLast(GenerationTile* tile);
  TileNode* AddFirst(GenerationTile* tile);
  // Unlinks a node; its storage goes back to the free list.
  void Remove(TileNode* node);
  void Clear();
  // The node at index i from the left, or null.
  TileNode* At(int i) const;

 private:
  TileNode* NewNode(GenerationTile* tile);
  std::vector<std::unique_ptr<TileNode>> storage_;
  TileNode* free_ = nullptr;  // linked through next
  TileNode* first_ = nullptr;
  TileNode* last_ = nullptr;
  int count_ = 0;
};

class LevelGenerator : public AbstractGenerator {
 public:
  // The pools this level draws from.
  std::shared_ptr<const PoolSet> poolSet;
  // The rule that decides what is laid (a component in the scene).
  platform::Ref<GeneratorRule> generatorRule;
  platform::Vector2 basePosition{0.0f, 0.0f};
  int cullDistance = 4;
  platform::Ref<IRoadFollower> car;
  TileNode* CullCenter = nullptr;
  TileNode* lastCullCenter = nullptr;
  bool CullingEnabled = true;
  TilePool Pool;
  SpecialTilePool SpecialPool;
  float SpecialSpawnChance = 0.1f;
  float TotalPathLength = 0.0f;
  platform::Vector3 LeftmostPosition{};
  platform::Vector3 RightmostPosition{};
  TileChain GeneratedTiles;

  GeneratorRule* GetGeneratorRule() const { return generatorRule.Get(); }
  float TotalLengthX() const { return RightmostPosition.x - LeftmostPosition.x; }
  GenerationTile* LeftmostTile() const { return GeneratedTiles.Empty() ? nullptr : GeneratedTiles.First()->tile; }
  GenerationTile* RightmostTile() const { return GeneratedTiles.Empty() ? nullptr : GeneratedTiles.Last()->tile; }

  // Called once by the level: unpacks and fills the pools, lays the level, culls.
  void Initialize() override;
  // The per-frame step: culling when enabled.
  void Update() override { Step(); }
  virtual void Step();
  // Lays the level: the base asks the rule's GenerateTilesByRule().
  virtual void Generate();
  // Take the end tile off the chain, deactivated; it is not given back to its pool. Null (and one
  // error line) when the chain holds one tile or none: a chain keeps at least one tile.
  virtual GenerationTile* DetachTileFromLeft();
  virtual GenerationTile* DetachTileFromRight();
  // Join a tile to an end of the chain and activate it.
  virtual void AttachTileToLeft(GenerationTile* tile);
  virtual void AttachTileToRight(GenerationTile* tile);

  // Starts culling around tile, or around the chain's first spawn tile when tile is null.
  void InitializeCulling(IRoadFollower* baseCar, GenerationTile* tile);
  void DisableCulling() { CullingEnabled = false; }
  void ReenableCulling();
  void Cull();
  void CullRight();
  void CullLeft();

  TileNode* FindSpawnTile() const;
  TileNode* FindTile(const GenerationTile* tile) const;
  void UnpackPools();

  // Culling shifts so far (the report and tests).
  int cullShifts = 0;

 protected:
  // Culls along the chain from the centre, one way (&TileNode::next or &TileNode::previous).
  void CullFromCenter(TileNode* TileNode::*towards);
  void UpdateEnds();
  GenerationTile* DetachEnd(bool left);  // the first (left) or last tile off the chain
  // Moves a tile into place. A tile the pool handed out is already active, so its road collider
  // stands where the pool made it: it is rebuilt where the tile now is, so that the tile under
  // the car is found at once, not only after the next physics step.
  void PlaceTile(GenerationTile* tile, platform::Vector3 position);

 private:
  std::vector<platform::Collider2D*> colliderScratch_;
};

// Lays the whole level at once and closes its left end with a boundary collider.
class FiniteGenerator : public LevelGenerator {
 public:
  // The boundary's template (a registered template name).
  std::string leftBoundaryTemplate = "RoadLeftBoundary";
  platform::Ref<platform::GameObject> leftColl;

  void Generate() override;
  void AttachTileToLeft(GenerationTile* tile) override;
  GenerationTile* DetachTileFromLeft() override;

 private:
  void MoveBoundary();
};

// Keeps laying tiles ahead of the camera and gives the tiles behind back to their pools.
class InfiniteGenerator : public LevelGenerator {
 public:
  // The point that drives generation (its object).
  platform::Ref<platform::GameObject> generationInitiator;
  float triggerDistance = 20.0f;
  std::string leftBoundaryTemplate = "RoadLeftBoundary";
  platform::Ref<platform::GameObject> leftCollider;

  void Generate() override;
  void Step() override;
  // Moves the leftmost tile back to its pool and lets the rule lay one on the right.
  virtual void ShiftRight();

  int shifts = 0;
};

// Rotates the tiles the rule laid around a moving point.
class PeriodicalGenerator : public LevelGenerator {
 public:
  // The point that drives generation (its object).
  platform::Ref<platform::GameObject> generationInitiator;
  float triggerDistance = 20.0f;

  void Step() override;
};

}  // namespace road
