/*
 * Seats a character by making it the seat's child and overwriting its local position, rotation and
 * scale, so its former placement does not carry over.
 */
#include "characters/passenger_point.h"

#include "characters/road_character.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/core/game_object.h"

using namespace platform;

namespace characters {

float HipHeight(const SkeletonData& data) { return data.SetupPosition("hip").y; }

void PassengerPoint::PlacePassanger(RoadCharacter* character) {
  if (!character) return;
  Transform& t = character->transform();
  t.SetParent(&transform(), false);
  float y = 0.0f;
  if (hipOnSeat) {
    SkeletonAnimation* s = character->skeletonAnimation.Get();
    if (!s) s = character->GetComponent<SkeletonAnimation>();
    // Hip height is in the character's units, hence the factor: a hip at 0.9 with scale 0.5 gives
    // y = -0.45. Without skeleton data the feet go on the seat.
    if (s && s->skeletonData) y = -HipHeight(*s->skeletonData) * scaleFactor;
  }
  t.SetLocalPosition({0.0f, y, 0.0f});
  t.SetLocalRotation(0.0f);
  t.SetLocalScale({scaleFactor, scaleFactor, scaleFactor});
  character->SetLayer(sortingLayer);
}

}  // namespace characters
