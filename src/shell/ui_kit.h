// Helpers that build the game's interface from its art: sprites from assets/, images, big round
// buttons and a canvas that scales with the screen from the 1920 x 1080 reference.
#pragma once

#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace platform {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
class World;
}  // namespace platform

namespace shell::UiKit {

// A sprite of a picture under assets/ ("ui/btn_play.svg"), cached by the renderer.
std::shared_ptr<platform::Sprite> LoadSprite(const std::string& assetPath);

// A screen-space canvas with a scaler for the reference resolution.
platform::Canvas* CreateCanvas(platform::World& world, const std::string& name, int sortingOrder = 0);

// An image anchored at anchor (0..1 of the parent), its pivot at pivot, at pos from the anchor.
platform::Image* AddImage(platform::Transform* parent, const std::string& name, const std::string& art,
                          platform::Vector2 anchor, platform::Vector2 pos, platform::Vector2 size,
                          platform::Vector2 pivot = {0.5f, 0.5f});
// An image that fills its parent.
platform::Image* AddFullImage(platform::Transform* parent, const std::string& name, const std::string& art);
// A round icon button.
platform::Button* AddButton(platform::Transform* parent, const std::string& name, const std::string& art,
                            platform::Vector2 anchor, platform::Vector2 pos, float diameter);

// A vehicle drawn from its data (assets/vehicles/<name>/vehicle.json): shadow, body, glass and
// wheels, its chassis origin at pos from anchor, unitPixels canvas units per world unit. Returns the
// holder object (null, with an error line, when the data is missing).
platform::RectTransform* AddVehicle(platform::Transform* parent, const std::string& vehicleName,
                                    platform::Vector2 anchor, platform::Vector2 pos, float unitPixels);

}  // namespace shell::UiKit
