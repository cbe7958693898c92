/*
 * Fills the car's shopping list for a stop and keeps the hint hand hidden at the start.
 */
#include "missions/sticker/sticker_car.h"

#include "platform/core/world.h"
#include "road/start_hint.h"
#include "road/tuttorial_canvas.h"
#include "shell/extensions.h"

using namespace platform;

namespace missions::sticker {

void StickerCar::GenerateNewSequence() {
  int n = recipes ? recipes->Count() : 0;
  // The length is capped at the product count: with two products and ingredientCount 3, two
  // entries are asked for.
  IndexSequence =
      n > 0 ? shell::Extensions::GenerateIndexSequence(n - 1, std::min(ingredientCount, n)) : std::vector<int>{};
}

void StickerCar::Start() {
  if (!Tuttorial) Tuttorial = road::FindTaskHint(world());
  if (road::TuttorialCanvas* t = Tuttorial.Get()) t->gameObject().SetActive(false);
}

}  // namespace missions::sticker
