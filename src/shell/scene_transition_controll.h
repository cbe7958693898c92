// The scene switcher: a persistent singleton through which every change of scene goes. It resets
// the time scale, stops sounds and voices (music plays on), may show an interstitial, shows the
// load screen, blocks gameplay sound while loading and loads the scene by name. The new scene's
// handler hides the load screen when it is ready.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/world.h"
#include "shell/game_enums.h"

namespace shell {

class SceneTransitionControll : public platform::Component {
 public:
  // The singleton; created from the "SceneTransition" template and initialised when missing.
  static SceneTransitionControll* Instance();

  platform::Event<> OnLoadStart;
  // Invoked once when a load has finished; its listeners are removed right after.
  platform::Event<> OnLoadComplete;
  // One-shot hook run when a switch to CarScene is asked for.
  platform::Action<> carClearAction;
  platform::Ref<platform::GameObject> loadScreen;
  bool loadIsComplete = true;
  std::string currentScene = "Start";

  void Initialize();
  void SwitchScene(GameScene menuScene);
  void SwitchScene(CarType carType);
  void SwitchScene(const std::string& sceneName);
  void Restart();
  void NoCheckSwitch(const std::string& sceneName);
  void SwitchSceneDelayed(GameScene menuScene, float time);
  void SwitchSceneDelayed(CarType carType, float time);
  void SwitchSceneDelayed(const std::string& sceneName, float time);
  void ShowLoadScreen();
  void HideLoadScreen();

  void Awake() override;

 private:
  void StartLoad(const std::string& sceneName);
  platform::Routine LoadRoutine(std::shared_ptr<platform::AsyncOperation> op);
  platform::Routine SwitchDelayRoutine(std::string sceneName, float time);
  bool initialized_ = false;
};

// Registers the "SceneTransition" template (the switcher and its load screen).
void RegisterSceneTransitionTemplate();

}  // namespace shell
