// The menu and the small interface components every screen uses.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "shell/base_scene_handler.h"
#include "shell/game_enums.h"

namespace platform {
class Button;
class Canvas;
class Transform;
}  // namespace platform

namespace shell {

class MenuSceneHandler : public BaseSceneHandler {
 public:
  void Start() override;
  // The play button: on to the choice of driver.
  void Play();
  // The parents' button: runs openParents (the parents' area sets it), else only logs.
  void OpenParents();
  static inline std::function<void()> openParents;
  // Adds the outside services' parts of the menu (the video banner) to its canvas, when set.
  static inline std::function<void(platform::Transform*)> addServices;
};

// A button that switches scene. A target of CarScene leads to CharacterSelection.
class SceneNavigation : public platform::Component {
 public:
  GameScene scene = GameScene::Menu;
  SoundType sound = SoundType::BackBtn;
  void Awake() override;
  void GoToScene();

 private:
  platform::Ref<platform::Button> button;
};

// Marks the scene's main interface canvas.
class MainCanvas : public platform::Component {
 public:
  platform::Canvas* CanvasComponent() const { return canvas_.Get(); }
  void Awake() override;

 private:
  platform::Ref<platform::Canvas> canvas_;
};

// Shows "v. <version>" in the text on its object.
class VersionDrawer : public platform::Component {
 public:
  void Start() override;
};

// Plays MenuBtn (ButtonSound) or BackBtn (BackBtnSound) on each click of the button on its object.
class ButtonSound : public platform::Component {
 public:
  void Start() override;

 protected:
  virtual SoundType Sound() const { return SoundType::MenuBtn; }
};
class BackBtnSound : public ButtonSound {
 protected:
  SoundType Sound() const override { return SoundType::BackBtn; }
};

// Turns its object about z at speed degrees per second.
class Rotate : public platform::Component {
 public:
  float speed = 100.0f;
  void Update() override;
};

}  // namespace shell
