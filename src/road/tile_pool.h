// Tile pools: a pool owns the instances of a list of tile templates, hands out inactive instances
// to the generator and takes them back, so that no tile is made or destroyed while the car drives.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace road {

class GenerationTile;

class TilePool {
 public:
  // The templates (registered template names); their order is the template order.
  std::vector<std::string> tileList;
  // The pooled instances: inactive and waiting, in order.
  std::vector<GenerationTile*> Items;

  TilePool() = default;
  explicit TilePool(std::vector<std::string> templates) : tileList(std::move(templates)) {}
  // Copies the templates only: instances belong to the pool that made them.
  TilePool(const TilePool& other) : tileList(other.tileList) {}
  TilePool& operator=(const TilePool& other) {
    tileList = other.tileList;
    return *this;
  }
  virtual ~TilePool() = default;

  // The parent of every instance this pool made.
  platform::Transform* container() const;
  int ListCount() const { return static_cast<int>(tileList.size()); }

  // Sets the container, forgets the pooled list, then makes one instance of every template in
  // template order. Templates that are unknown or carry no road (PathLength 0) are refused with
  // one error line each and left out of the pool.
  virtual void Initialize(platform::Transform* container);
  virtual GenerationTile* GetTile();
  virtual GenerationTile* GetRandomTile();

  // Sets the container, forgets the pooled list, then PoolRandomTileFromList(sequenceElements).
  void RandomInitialize(platform::Transform* container, int sequenceElements);
  // One instance for each index of a shuffled index sequence of sequenceElements entries (all
  // templates once when sequenceElements < 0).
  void PoolRandomTileFromList(int sequenceElements);
  // One instance of template index, pooled; null when the pool has no usable template.
  GenerationTile* PoolFromList(int index);
  // The same for a random template.
  GenerationTile* PoolRandomTileFromList();

  // Parents the tile to the container, deactivates it and appends it to Items.
  void PoolTile(GenerationTile* tile);
  // Gives a tile back to its own pool.
  static void PoolTileToPool(GenerationTile* tile);

  // Instances this pool has made (tests and the report).
  int madeCount() const { return madeCount_; }

 protected:
  GenerationTile* TakeAt(size_t index);
  void ResetPool(platform::Transform* container);

 private:
  platform::Ref<platform::GameObject> container_;
  std::vector<bool> refused_;  // templates found unusable, by index
  int madeCount_ = 0;
};

// Special tiles (a bridge, a tunnel, a park, houses). An empty special pool grows by a whole set.
class SpecialTilePool : public TilePool {
 public:
  using TilePool::TilePool;
  int Count() const { return ListCount(); }

  void Initialize(platform::Transform* container) override;
  GenerationTile* GetTile() override;
  GenerationTile* GetRandomTile() override;
};

// The pools a level draws from (a data asset: the generator copies it at initialisation).
class PoolSet {
 public:
  float specialSpawnChance = 0.5f;
  TilePool pool;
  SpecialTilePool specialPool;

  float SpecialSpawnChance() const { return specialSpawnChance; }
  const TilePool& Pool() const { return pool; }
  const SpecialTilePool& SpecialPool() const { return specialPool; }
};

}  // namespace road
