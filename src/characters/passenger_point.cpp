/*
 * Seats a character by making it a child of this object and overwriting its local position,
 * rotation and scale, so a mirrored x scale from walking left does not survive.
 */
#include "characters/passenger_point.h"

#include "characters/road_character.h"
#include "platform/core/game_object.h"

using namespace platform;

namespace characters {

void PassengerPoint::PlacePassanger(RoadCharacter* character) {
  if (!character) return;
  Transform& t = character->transform();
  t.SetParent(&transform(), false);
  t.SetLocalPosition({0.0f, 0.0f, 0.0f});
  t.SetLocalRotation(0.0f);
  t.SetLocalScale({scaleFactor, scaleFactor, scaleFactor});
  character->SetLayer(sortingLayer);
}

}  // namespace characters
