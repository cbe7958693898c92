/*
 * Runs a queue of road tiles: a tile leaves from the front or from a random place and is switched
 * on as it goes, and comes back switched off at the end. Initialisation fills the queue through
 * PoolFromList, which also rejects templates that cannot serve. A pool found empty refills on
 * demand, an ordinary one with a single random template and a special one with its whole list. The
 * Pool pointer, set once a tile is accepted, is its way back to the owner.
 */
#include "road/tile_pool.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "road/generation_tile.h"
#include "shell/extensions.h"

using namespace platform;

namespace road {

Transform* TilePool::container() const {
  GameObject* go = container_.Get();
  return go ? &go->transform() : nullptr;
}

// Clearing Items only forgets the instances, it does not destroy them. Refusals survive a reset
// while the number of templates is unchanged, so a bad template is not built and logged again.
void TilePool::ResetPool(Transform* container) {
  container_ = container ? &container->gameObject() : nullptr;
  Items.clear();
  if (Items.capacity() < tileList.size()) Items.reserve(tileList.size() * 2);
  if (refused_.size() != tileList.size()) refused_.assign(tileList.size(), false);
}

void TilePool::Initialize(Transform* container) {
  ResetPool(container);
  for (int i = 0; i < ListCount(); ++i) PoolFromList(i);
}

void TilePool::RandomInitialize(Transform* container, int sequenceElements) {
  ResetPool(container);
  PoolRandomTileFromList(sequenceElements);
}

void TilePool::PoolRandomTileFromList(int sequenceElements) {
  int n = sequenceElements < 0 ? ListCount() : sequenceElements;
  for (int index : shell::Extensions::GenerateIndexSequence(ListCount() - 1, n)) PoolFromList(index);
}

GenerationTile* TilePool::PoolFromList(int index) {
  if (tileList.empty() || index < 0 || index >= ListCount()) return nullptr;
  if (refused_.size() != tileList.size()) refused_.resize(tileList.size(), false);
  if (refused_[static_cast<size_t>(index)]) return nullptr;
  World* world = World::Current();
  const std::string& name = tileList[static_cast<size_t>(index)];
  GameObject* go = world ? world->Instantiate(name, container()) : nullptr;
  GenerationTile* tile = go ? go->GetComponent<GenerationTile>() : nullptr;
  if (!tile) {
    if (go) {
      Log::Error("road: tile template '", name, "' has no GenerationTile; left out of its pool");
      world->DestroyImmediate(go);
    }
    refused_[static_cast<size_t>(index)] = true;
    return nullptr;
  }
  // Pooling comes first, so the tile is already inactive and under the container when its own
  // Initialize runs. PathLength is read only after that call.
  PoolTile(tile);
  tile->Initialize();
  // The negated test also refuses a length that is not a number.
  if (!(tile->PathLength > 0.0f)) {
    // A tile that carries no road would keep every "lay until the road is this long" loop going.
    Log::Error("road: tile template '", name, "' carries no road (PathLength 0); left out of its pool");
    // Removes this very tile, which PoolTile has just appended; nothing else may be pooled in
    // between.
    Items.pop_back();
    world->DestroyImmediate(go);
    refused_[static_cast<size_t>(index)] = true;
    return nullptr;
  }
  tile->Pool = this;
  ++madeCount_;
  // The pool never holds more than the tiles it made: room for all of them now means that giving
  // tiles back during play never allocates.
  if (Items.capacity() < static_cast<size_t>(madeCount_)) Items.reserve(static_cast<size_t>(madeCount_) * 2);
  return tile;
}

GenerationTile* TilePool::PoolRandomTileFromList() {
  if (tileList.empty()) return nullptr;
  // Draw among the templates that have not been refused.
  int usable = 0;
  for (int i = 0; i < ListCount(); ++i)
    usable += (i < static_cast<int>(refused_.size()) && refused_[static_cast<size_t>(i)]) ? 0 : 1;
  if (usable == 0) return nullptr;
  // The pick counts usable templates only and is turned back into a list index below. With three
  // templates and index 1 refused, usable is 2; a pick of 1 passes index 0, skips index 1 and
  // lands on index 2.
  int pick = Random::Range(0, usable);
  for (int i = 0; i < ListCount(); ++i) {
    if (i < static_cast<int>(refused_.size()) && refused_[static_cast<size_t>(i)]) continue;
    if (pick-- == 0) return PoolFromList(i);
  }
  return nullptr;
}

// Erasing keeps the order of the remaining tiles, so GetTile lends them in the order they were
// pooled.
GenerationTile* TilePool::TakeAt(size_t index) {
  if (index >= Items.size()) return nullptr;
  GenerationTile* tile = Items[index];
  Items.erase(Items.begin() + static_cast<long>(index));
  tile->gameObject().SetActive(true);
  return tile;
}

GenerationTile* TilePool::GetTile() {
  // The draw may hit a template that proves unusable, so emptiness is tested again before a tile
  // is taken.
  if (Items.empty()) PoolRandomTileFromList();
  if (Items.empty()) return nullptr;
  return TakeAt(0);
}

GenerationTile* TilePool::GetRandomTile() {
  if (Items.empty()) PoolRandomTileFromList();
  if (Items.empty()) return nullptr;
  return TakeAt(static_cast<size_t>(Random::Range(0, static_cast<int>(Items.size()))));
}

void TilePool::PoolTile(GenerationTile* tile) {
  if (!tile) return;
  Transform* parent = container();
  if (parent && tile->transform().parent() != parent) tile->transform().SetParent(parent);
  tile->gameObject().SetActive(false);
  Items.push_back(tile);
}

void TilePool::PoolTileToPool(GenerationTile* tile) {
  if (!tile) return;
  if (!tile->Pool) {
    // A tile made outside any pool has nowhere to go back to: it only leaves the road.
    tile->gameObject().SetActive(false);
    return;
  }
  tile->Pool->PoolTile(tile);
}

void SpecialTilePool::Initialize(Transform* container) { TilePool::Initialize(container); }

GenerationTile* SpecialTilePool::GetTile() {
  // Passes the pool's own container back in, so the new set gets the same parent. The reset inside
  // loses nothing, because Items is empty here, and tiles still on the road find their way home
  // through Pool.
  if (Items.empty()) TilePool::Initialize(container());
  if (Items.empty()) return nullptr;
  return TakeAt(0);
}

GenerationTile* SpecialTilePool::GetRandomTile() {
  if (Items.empty()) TilePool::Initialize(container());
  if (Items.empty()) return nullptr;
  return TakeAt(static_cast<size_t>(Random::Range(0, static_cast<int>(Items.size()))));
}

}  // namespace road
