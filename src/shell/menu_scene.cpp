/*
 * Runs the menu scene and the small components that buttons, labels and turning objects carry.
 * Every sound here goes through the AudioController singleton and every change of scene through
 * SceneTransitionControll. Components look up their button, text or canvas on their own object
 * when they wake or start.
 */
#include "shell/menu_scene.h"

#include "platform/app/app_module.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/audio_controller.h"
#include "shell/scene_transition_controll.h"

namespace shell {

void MenuSceneHandler::Start() {
  AudioController* audio = AudioController::Instance();
  if (!audio->MusicIsPlaying(MusicType::Menu)) audio->PlayMusic(MusicType::Menu);
  SceneTransitionControll::Instance()->HideLoadScreen();
  // The automatic player goes on to the choice of driver after a look at the menu.
  if (platform::CurrentAppOptions().autoplay) {
    // The handler may be gone when the delay ends, so the callback holds a Ref and tests it
    // instead of using a bare pointer.
    platform::Ref<MenuSceneHandler> self = this;
    Invoke(
        [self] {
          if (MenuSceneHandler* m = self.Get()) m->Play();
        },
        1.5f);
  }
}

void MenuSceneHandler::Play() {
  AudioController::Instance()->PlaySound(SoundType::MenuBtn);
  SceneTransitionControll::Instance()->SwitchScene(GameScene::CharacterSelection);
}

void MenuSceneHandler::OpenParents() {
  AudioController::Instance()->PlaySound(SoundType::MenuBtn);
  platform::Report::Event("parents_button", {});
  // Calling an empty std::function throws, so the hook is tested first.
  if (openParents) openParents();
}

void SceneNavigation::Awake() {
  button = GetComponent<platform::Button>();
  if (platform::Button* b = button.Get()) {
    platform::Ref<SceneNavigation> self = this;
    b->onClick += [self] {
      if (SceneNavigation* s = self.Get()) s->GoToScene();
    };
  }
}

void SceneNavigation::GoToScene() {
  AudioController::Instance()->PlaySound(sound);
  GameScene target = scene == GameScene::CarScene ? GameScene::CharacterSelection : scene;
  SceneTransitionControll::Instance()->SwitchScene(target);
}

void MainCanvas::Awake() { canvas_ = GetComponent<platform::Canvas>(); }

void VersionDrawer::Start() {
  if (auto* text = GetComponent<platform::Text>()) text->SetText(std::string("v. ") + BUSYROAD_VERSION);
}

void ButtonSound::Start() {
  auto* b = GetComponent<platform::Button>();
  if (!b) return;
  // The virtual call picks the derived class's sound once, and the copy in s lets the click
  // handler run without touching this component.
  SoundType s = Sound();
  b->onClick += [s] { AudioController::Instance()->PlaySound(s); };
}

void Rotate::Update() { transform().Rotate(speed * platform::Time::deltaTime()); }

}  // namespace shell
