// A thing handed to a character: a picture that flies from where it is made to the character's
// hand and then rides on the hand bone (an ice cream, a burger, a bottle of milk), drawn in front of
// the character. The picture goes with the character when the character is destroyed.
#pragma once

#include <memory>

#include "platform/core/routine.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
class Sprite;
}  // namespace platform
namespace characters {
class RoadCharacter;
}

namespace missions::kit {

struct HandItemLook {
  float scale = 0.3f;       // of the picture (the wish pictures are 1.8 units square)
  int order = 500;          // drawing order in the hand
  float flightTime = 0.5f;  // from where it is made to the hand
};

// Makes the picture at from (world) and flies it to the character's hand bone (the character's
// own position without a skeleton or that bone); it then rides on the bone. Returns the picture's
// object (null without a picture).
platform::GameObject* HandTo(characters::RoadCharacter& who, std::shared_ptr<platform::Sprite> picture,
                             platform::Vector3 from, HandItemLook look = {});
// The world point of the character's hand (its position without one).
platform::Vector3 HandPoint(characters::RoadCharacter& who);
// Waits until the item is in the hand (at once when it or its character is gone).
platform::Routine UntilInHand(platform::GameObject* item);

}  // namespace missions::kit
