// An alternative generator shell that works from an index sequence: a sequence rule decides the
// order of tile indices up front and an attachment rule joins the tiles. No sequence or
// attachment rule exists yet and the tile sets carry no data; the shell only wires them together.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "road/level_generator.h"

namespace road {

class OptimizedGenerator;

// A set of tiles chosen by index (no data yet).
class IndexedTileSet {};

class TileSetContainer {
 public:
  std::shared_ptr<IndexedTileSet> startSet, spawnSet, baseSet, finishSet;
  std::vector<std::shared_ptr<IndexedTileSet>> specialSets;

  const IndexedTileSet* StartSet() const { return startSet.get(); }
  const IndexedTileSet* SpawnSet() const { return spawnSet.get(); }
  const IndexedTileSet* BaseSet() const { return baseSet.get(); }
  const std::vector<std::shared_ptr<IndexedTileSet>>& SpecialSets() const { return specialSets; }
  const IndexedTileSet* FinishSet() const { return finishSet.get(); }
};

class SequenceRule : public platform::Component {
 public:
  OptimizedGenerator* Generator = nullptr;
  void Initialize(OptimizedGenerator* generator) { Generator = generator; }
  virtual std::vector<int> GetSequence() = 0;
};

class AttachmentRule : public platform::Component {
 public:
  OptimizedGenerator* Generator = nullptr;
  void Initialize(OptimizedGenerator* generator) { Generator = generator; }
  virtual void AttachTileToRight(GenerationTile* tile) = 0;
  virtual void AttachTileToLeft(GenerationTile* tile) = 0;
  virtual GenerationTile* DetachTileToRight() = 0;
  virtual GenerationTile* DetachTileToLeft() = 0;
};

class OptimizedGenerator : public AbstractGenerator {
 public:
  std::shared_ptr<TileSetContainer> tileSuperset;
  SequenceRule* sequenceRule = nullptr;
  AttachmentRule* attachmentRule = nullptr;
  std::vector<int> indexSequence;

  const TileSetContainer* TileSuperset() const { return tileSuperset.get(); }

  // Takes the sequence and attachment rules on this object, initialises both with this generator
  // and appends the sequence rule's sequence. Lays no tiles.
  void Initialize() override;
};

}  // namespace road
