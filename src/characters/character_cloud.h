// The speech cloud of a road character: a picture on the scene's main canvas that follows its
// character on the screen and shows a text, a picture (what a buyer wants) or a tappable button.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace platform {
class Button;
class Canvas;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
class World;
}  // namespace platform

namespace characters {

class CharacterCloud : public platform::Component {
 public:
  platform::Vector2 offset{0.0f, 1.0f};  // world units above the character's origin
  platform::Ref<platform::Image> cloudImage;
  platform::Ref<platform::Text> cloudText;
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Image> background;  // the cloud picture itself (tinted by SetCloudTint)

  // The transform the cloud follows, or none.
  platform::Transform* LinkedCharacter() const;
  void SetLinkedCharacter(platform::Transform* character);

  // Places the cloud at the main camera's screen position of the linked character + offset.
  void SetCloudPosition();
  void SetOffset(platform::Vector2 o) { offset = o; }
  // Empty hides the text.
  void SetCloudText(const std::string& text);
  // None hides the picture.
  void SetCloudImage(std::shared_ptr<platform::Sprite> sprite);
  void SetImageTint(platform::Color color);
  // None disables the button; otherwise a tap runs the action and plays the button sound.
  void SetCloudClickAction(std::function<void()> action);
  void DisableCloudBtn();

  void OnEnable() override;
  void LateUpdate() override;

 private:
  platform::Ref<platform::GameObject> linked_;
  bool hasLink_ = false;
};

// The scene's main canvas: the object tagged "MainCanvas", else the first screen canvas; none
// outside scenes that have one.
platform::Canvas* FindMainCanvas(platform::World& world);

// Registers the default cloud template "CharacterCloud" (the speech-cloud picture with a text,
// a picture and a button). Safe to call again.
void RegisterCloudTemplate();

}  // namespace characters
