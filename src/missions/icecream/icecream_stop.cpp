/*
 * Draws two or three buyers for the tile's queue (Range leaves out its upper bound, 4).
 */
#include "missions/icecream/icecream_stop.h"

#include "missions/kit/character_queue.h"
#include "platform/core/random.h"

using namespace platform;

namespace missions::icecream {

int IcecreamTile::SpawnBuyers(int kinds) {
  kit::CharacterQueue* q = queue.Get();
  if (!q) return 0;
  q->Fill(Random::Range(2, 4), kinds);
  return q->Waiting();
}

}  // namespace missions::icecream
