/*
 * Links road tiles into a doubly linked chain, sets each new one against an end and switches tiles
 * on or off by their distance in links from a centre node. A rule drives the laying by calling the
 * attach methods, which refresh the end positions and path length that the rule's loops and the
 * stepping code read. The derived generators reuse the same attach and detach steps to add a left
 * boundary, recycle tiles or rotate them. Culling idles until InitializeCulling has found a
 * centre.
 */
#include "road/level_generator.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "road/generator_rule.h"

using namespace platform;

namespace road {

// --- the chain -----------------------------------------------------------------------------------

TileNode* TileChain::NewNode(GenerationTile* tile) {
  // Nodes are held by unique_ptr, so growing storage_ moves only the pointers and the node
  // addresses kept in the chain and the cull centres stay valid.
  TileNode* n = free_;
  if (n) {
    free_ = n->next;
  } else {
    storage_.push_back(std::make_unique<TileNode>());
    n = storage_.back().get();
  }
  n->tile = tile;
  n->previous = n->next = nullptr;
  return n;
}

TileNode* TileChain::AddLast(GenerationTile* tile) {
  TileNode* n = NewNode(tile);
  n->previous = last_;
  if (last_) last_->next = n;
  else first_ = n;
  last_ = n;
  ++count_;
  return n;
}

TileNode* TileChain::AddFirst(GenerationTile* tile) {
  TileNode* n = NewNode(tile);
  n->next = first_;
  if (first_) first_->previous = n;
  else last_ = n;
  first_ = n;
  ++count_;
  return n;
}

void TileChain::Remove(TileNode* n) {
  if (!n) return;
  if (n->previous) n->previous->next = n->next;
  else first_ = n->next;
  if (n->next) n->next->previous = n->previous;
  else last_ = n->previous;
  n->tile = nullptr;
  n->previous = nullptr;
  // From here next threads the free list and the following NewNode hands this node out again, so
  // callers must read its tile and neighbours before removing it.
  n->next = free_;
  free_ = n;
  --count_;
}

void TileChain::Clear() {
  while (first_) Remove(first_);
}

TileNode* TileChain::At(int i) const {
  TileNode* n = first_;
  while (n && i-- > 0) n = n->next;
  // At(2) on three nodes steps twice and leaves i at -1 on the third; on two nodes the walk runs
  // out with i at 0 and gives null.
  return i < 0 ? n : nullptr;
}

// --- the generator -------------------------------------------------------------------------------

void LevelGenerator::UnpackPools() {
  if (!poolSet) return;
  Pool = poolSet->Pool();
  SpecialPool = poolSet->SpecialPool();
  SpecialSpawnChance = poolSet->SpecialSpawnChance();
}

void LevelGenerator::Initialize() {
  if (!isActiveAndEnabled()) return;
  UnpackPools();
  SpecialPool.Initialize(&transform());
  Pool.RandomInitialize(&transform(), -1);
  // The rule needs its generator and filled pools before Generate, since its laying methods return
  // early without a generator.
  if (GeneratorRule* rule = generatorRule.Get()) rule->Initialize(this);
  Generate();
  // Both walks start from CullCenter, so they change nothing unless a centre was set while the
  // level was being laid.
  CullRight();
  CullLeft();
}

void LevelGenerator::Generate() {
  if (GeneratorRule* rule = generatorRule.Get()) {
    rule->GenerateTilesByRule();
  } else {
    Log::Error("road: generator '", gameObject().name, "' has no generation rule; nothing laid");
  }
}

void LevelGenerator::UpdateEnds() {
  if (GeneratedTiles.Empty()) {
    LeftmostPosition = RightmostPosition = {};
    return;
  }
  GenerationTile* left = GeneratedTiles.First()->tile;
  GenerationTile* right = GeneratedTiles.Last()->tile;
  LeftmostPosition = left->transform().position() + left->LocalStartPosition;
  RightmostPosition = right->transform().position() + right->LocalEndPosition;
}

void LevelGenerator::PlaceTile(GenerationTile* tile, Vector3 position) {
  tile->transform().SetPosition(position);
  if (!tile->gameObject().activeInHierarchy()) return;  // built where it stands when activated
  colliderScratch_.clear();
  tile->gameObject().GetComponentsInChildren(colliderScratch_);
  for (Collider2D* c : colliderScratch_) {
    if (c->IsInWorld()) c->Refresh();
  }
}

void LevelGenerator::AttachTileToRight(GenerationTile* tile) {
  if (!tile) return;
  if (GeneratedTiles.Empty()) {
    PlaceTile(tile, {basePosition.x, basePosition.y, 0.0f});
  } else {
    GenerationTile* last = GeneratedTiles.Last()->tile;
    // With the last tile at x 100 ending at local 20 and a new tile starting at local -10, the new
    // one goes to 130 and its start meets the end at 120.
    PlaceTile(tile, last->transform().position() + last->LocalEndPosition - tile->LocalStartPosition);
  }
  // The tile must be in the chain before UpdateEnds reads the last node. Activation comes last, so
  // an inactive tile's colliders are built at its final place.
  GeneratedTiles.AddLast(tile);
  UpdateEnds();
  TotalPathLength += tile->PathLength;
  tile->gameObject().SetActive(true);
}

void LevelGenerator::AttachTileToLeft(GenerationTile* tile) {
  if (!tile) return;
  if (GeneratedTiles.Empty()) {
    PlaceTile(tile, {basePosition.x, basePosition.y, 0.0f});
  } else {
    GenerationTile* first = GeneratedTiles.First()->tile;
    PlaceTile(tile, first->transform().position() + first->LocalStartPosition - tile->LocalEndPosition);
  }
  GeneratedTiles.AddFirst(tile);
  UpdateEnds();
  TotalPathLength += tile->PathLength;
  tile->gameObject().SetActive(true);
}

GenerationTile* LevelGenerator::DetachTileFromLeft() { return DetachEnd(true); }
GenerationTile* LevelGenerator::DetachTileFromRight() { return DetachEnd(false); }

GenerationTile* LevelGenerator::DetachEnd(bool left) {
  if (GeneratedTiles.Count() < 2) {
    // With one tile left there is no end to measure the chain from.
    Log::Error("road: refused to detach the last tile of the road");
    return nullptr;
  }
  TileNode* n = left ? GeneratedTiles.First() : GeneratedTiles.Last();
  TileNode* neighbour = left ? n->next : n->previous;
  GenerationTile* tile = n->tile;
  // Both centres step to the neighbour before the node is freed; otherwise they would point at a
  // recycled link whose tile is null, which CullFromCenter dereferences.
  if (CullCenter == n) CullCenter = neighbour;
  if (lastCullCenter == n) lastCullCenter = neighbour;
  GeneratedTiles.Remove(n);
  UpdateEnds();
  TotalPathLength -= tile->PathLength;
  tile->gameObject().SetActive(false);
  return tile;
}

TileNode* LevelGenerator::FindSpawnTile() const {
  for (TileNode* n = GeneratedTiles.First(); n; n = n->next) {
    if (dynamic_cast<SpawnTile*>(n->tile)) return n;
  }
  return nullptr;
}

TileNode* LevelGenerator::FindTile(const GenerationTile* tile) const {
  if (!tile) return nullptr;
  for (TileNode* n = GeneratedTiles.First(); n; n = n->next) {
    if (n->tile == tile) return n;
  }
  return nullptr;
}

// --- culling -------------------------------------------------------------------------------------

void LevelGenerator::InitializeCulling(IRoadFollower* baseCar, GenerationTile* tile) {
  car = baseCar;
  // A null tile falls back to the spawn tile, but a tile that is not in the chain leaves the
  // centre null, and Cull then returns early.
  TileNode* centre = tile ? FindTile(tile) : FindSpawnTile();
  CullCenter = lastCullCenter = centre;
  CullRight();
  CullLeft();
}

void LevelGenerator::ReenableCulling() {
  IRoadFollower* follower = car.Get();
  // Cull follows moves of one tile only, so after a pause the centre is looked up afresh under the
  // car, or at the spawn tile when no tile is found there.
  InitializeCulling(follower, follower ? follower->GetCurrentTile() : nullptr);
  CullingEnabled = true;
}

void LevelGenerator::CullRight() { CullFromCenter(&TileNode::next); }

void LevelGenerator::CullLeft() { CullFromCenter(&TileNode::previous); }

void LevelGenerator::CullFromCenter(TileNode* TileNode::*towards) {
  // Tiles within cullDistance of the centre are on; beyond, the first run of active ones goes off
  // (the ones past it were switched off before).
  int step = 0;
  for (TileNode* n = CullCenter; n; n = n->*towards, ++step) {
    GameObject& go = n->tile->gameObject();
    // The centre is step 0, so a cullDistance of 4 keeps up to nine tiles on: the centre and four
    // each way.
    if (step <= cullDistance) {
      go.SetActive(true);
    } else if (go.activeSelf()) {
      go.SetActive(false);
    } else {
      break;
    }
  }
}

void LevelGenerator::Cull() {
  IRoadFollower* follower = car.Get();
  if (!follower || !CullCenter || !lastCullCenter) return;
  GenerationTile* current = follower->GetCurrentTile();
  if (!current || current == lastCullCenter->tile) return;
  TileNode* next = nullptr;
  if (lastCullCenter->next && lastCullCenter->next->tile == current) next = lastCullCenter->next;
  else if (lastCullCenter->previous && lastCullCenter->previous->tile == current) next = lastCullCenter->previous;
  if (!next) return;  // more than one tile away (a jump): wait until it is next to the centre
  // With cullDistance 4, moving the centre from index 10 to 11 turns tile 15 on and tile 6 off;
  // the leftward walk then stops at tile 5, which is already off.
  CullCenter = next;
  CullRight();
  CullLeft();
  lastCullCenter = next;
  ++cullShifts;
}

void LevelGenerator::Step() {
  if (CullingEnabled) Cull();
}

// --- finite ----------------------------------------------------------------------------------------

void FiniteGenerator::MoveBoundary() {
  if (GameObject* b = leftColl.Get()) b->transform().SetPosition(LeftmostPosition);
}

void FiniteGenerator::Generate() {
  LevelGenerator::Generate();
  // The boundary is made after the laying, when LeftmostPosition is known, and an existing one is
  // kept rather than doubled.
  if (!leftColl && !leftBoundaryTemplate.empty()) {
    leftColl = world().Instantiate(leftBoundaryTemplate, LeftmostPosition, 0.0f);
  }
  if (GameObject* b = leftColl.Get()) b->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void FiniteGenerator::AttachTileToLeft(GenerationTile* tile) {
  LevelGenerator::AttachTileToLeft(tile);
  MoveBoundary();
}

GenerationTile* FiniteGenerator::DetachTileFromLeft() {
  GenerationTile* tile = LevelGenerator::DetachTileFromLeft();
  MoveBoundary();
  return tile;
}

// --- infinite --------------------------------------------------------------------------------------

void InfiniteGenerator::Generate() {
  if (Camera* cam = Camera::main()) generationInitiator = &cam->gameObject();
  LevelGenerator::Generate();
  if (!leftBoundaryTemplate.empty()) {
    leftCollider = world().Instantiate(leftBoundaryTemplate, LeftmostPosition, 0.0f);
    if (GameObject* b = leftCollider.Get()) b->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  }
}

void InfiniteGenerator::Step() {
  if (CullingEnabled) Cull();
  GameObject* initiator = generationInitiator.Get();
  // At most one tile shifts per step: with the right end at x 200 and a triggerDistance of 20,
  // shifting starts once the initiator passes 180.
  if (initiator && initiator->transform().position().x > RightmostPosition.x - triggerDistance) ShiftRight();
}

void InfiniteGenerator::ShiftRight() {
  GenerationTile* old = DetachTileFromLeft();
  if (!old) return;
  // The old tile returns to its pool before the rule draws, so the same instance can be laid again
  // on the right.
  TilePool::PoolTileToPool(old);
  if (GeneratorRule* rule = generatorRule.Get()) rule->GenerateRight();
  // Detaching does not move the boundary in this generator, so it is set to the new left end here.
  if (GameObject* b = leftCollider.Get()) b->transform().SetPosition(LeftmostPosition);
  ++shifts;
}

// --- periodical ------------------------------------------------------------------------------------

void PeriodicalGenerator::Step() {
  if (CullingEnabled) Cull();
  GameObject* initiator = generationInitiator.Get();
  // DetachEnd refuses a chain of fewer than two tiles, so this guard avoids an error line on each
  // step and a null tile below.
  if (!initiator || GeneratedTiles.Count() < 2) return;
  float x = initiator->transform().position().x;
  // The detach runs first, as the argument, so the tile has left the right end before it is placed
  // on the left. TotalPathLength loses and regains the same length, and the next test reads the
  // updated right end.
  if (x < LeftmostPosition.x + triggerDistance) AttachTileToLeft(DetachTileFromRight());
  if (x > RightmostPosition.x - triggerDistance) AttachTileToRight(DetachTileFromLeft());
}

}  // namespace road
