// An ice-cream stop: a road tile with a shelter where two or three buyers queue, each wanting one
// ice cream of the assortment, and the stop's trigger, whose job is the kit's serving stop.
#pragma once

#include "missions/kit/serving_stop.h"
#include "platform/core/object.h"
#include "road/generation_tile.h"

namespace missions::kit {
class CharacterQueue;
}

namespace missions::icecream {

class IcecreamTile : public road::GenerationTile {
 public:
  platform::Ref<kit::CharacterQueue> queue;

  // Queues two or three buyers (uniformly), each with a wish drawn from kinds kinds; returns how
  // many now wait (none without buyer templates).
  int SpawnBuyers(int kinds);
};

class IcecreamStopActionTrigger : public kit::ServingStop {};

}  // namespace missions::icecream
