// The cloud over a character's head that shows a wish as a picture (an ice cream, a seat's
// number, a landmark): it pops up and logs "wish_shown"; once the wish is served it goes and
// "wish_served" is logged. The cloud is the character's own speech cloud (CharacterCloud).
#pragma once

#include <memory>
#include <string>

#include "platform/math/vector.h"

namespace platform {
class Sprite;
}
namespace characters {
class RoadCharacter;
}

namespace missions::kit {

struct WishLook {
  platform::Vector2 offset{0.25f, 1.3f};  // world units above the character's origin
  float scale = 1.0f;
};

// Shows picture in the character's cloud (no text, no button) with a pop, and logs "wish_shown"
// with the character and the wish's name.
void ShowWish(characters::RoadCharacter& who, std::shared_ptr<platform::Sprite> picture, const std::string& wish,
              WishLook look = {});
// Hides the cloud (a character without one is left as it is).
void HideWish(characters::RoadCharacter& who);
// Hides the cloud and logs "wish_served" with the character and the wish's name.
void WishServed(characters::RoadCharacter& who, const std::string& wish);
// Whether the character's cloud is showing.
bool WishShowing(characters::RoadCharacter& who);

}  // namespace missions::kit
