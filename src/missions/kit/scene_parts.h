// Small parts a mission's templates are made of: a picture in the world, and a count badge (a
// number on a round plate that hides itself at zero).
#pragma once

#include <array>
#include <string>

#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
class Image;
class SpriteRenderer;
class Transform;
}  // namespace platform
namespace shell {
class CountPanel;
}

namespace missions::kit {

// The three colours that also carry a symbol (yellow circle, blue square, green triangle), in the
// order of a counted order's kinds (0, 1, 2), so colour is never the only difference.
const std::array<std::string, 3>& MarkedColors();
// The kind for a colour name; -1 for a name that is none of the three.
int MarkedColorIndex(const std::string& color);
// The colour name of a kind; "none" outside the three.
const char* MarkedColorName(int kind);

// A picture from file (assets path, 100 pixels a world unit) on a child of parent named name, its
// pivot at pivot (0..1 of its size), at local position at, drawn at order, scaled by scale.
platform::SpriteRenderer* AddPicture(platform::GameObject& parent, const char* name, const std::string& file,
                                     platform::Vector2 pivot, platform::Vector3 at, int order, float scale = 1.0f);

// An 84-pixel badge with a count on a canvas under parent, at x pixels from its middle; slot gets
// its CountPanel (hidden at zero). With an icon (assets path), the slot is the icon (120 pixels)
// with the badge at its upper right, and both hide together.
platform::Image* AddCountBadge(platform::Transform* parent, float x, platform::Ref<shell::CountPanel>& slot,
                               const std::string& icon = "");

}  // namespace missions::kit
