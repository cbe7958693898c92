/*
 * Runs scene changes one at a time. A request by enum or by name becomes a scene name, passes the
 * loadIsComplete gate, is checked against the registry, and then a coroutine drives the
 * asynchronous load to its end. That flag works as the lock: it is cleared when a switch is
 * accepted and set again when the load is done or fails to begin. Delayed switches wait in a
 * coroutine of their own and give up if another load takes the lock. After a successful load
 * nothing here hides the load screen.
 */
#include "shell/scene_transition_controll.h"

#include "platform/core/log.h"
#include "platform/core/report.h"
#include "shell/ads_controller.h"
#include "shell/audio_controller.h"

namespace shell {

namespace {
platform::Ref<SceneTransitionControll> g_instance;
}  // namespace

void RegisterSceneTransitionTemplate() {
  platform::Registry::RegisterTemplate("SceneTransition", [](platform::GameObject& root) {
    auto* controll = root.AddComponent<SceneTransitionControll>();
    platform::GameObject* screen = platform::GameObject::Create("LoadScreen", &root.transform());
    controll->loadScreen = screen;
  });
}

SceneTransitionControll* SceneTransitionControll::Instance() {
  if (SceneTransitionControll* s = g_instance.Get()) return s;
  platform::World* world = platform::World::Current();
  // The plain template is a fallback: one already registered under this name is kept and used.
  if (!platform::Registry::HasTemplate("SceneTransition")) RegisterSceneTransitionTemplate();
  platform::GameObject* go = world->Instantiate("SceneTransition");
  SceneTransitionControll* s = go ? go->GetComponent<SceneTransitionControll>() : nullptr;
  if (s) s->Initialize();
  return s;
}

void SceneTransitionControll::Awake() {
  if (SceneTransitionControll* existing = g_instance.Get(); existing && existing != this) {
    world().Destroy(&gameObject());
    return;
  }
  g_instance = this;
}

void SceneTransitionControll::Initialize() {
  // Without this guard a second call during a load would mark it complete and hide its screen.
  if (initialized_) return;
  initialized_ = true;
  loadIsComplete = true;
  world().DontDestroyOnLoad(&gameObject());
  HideLoadScreen();
}

void SceneTransitionControll::SwitchScene(GameScene menuScene) {
  // Restart names no scene of its own; it stands for whichever scene is active.
  if (menuScene == GameScene::Restart) {
    Restart();
    return;
  }
  SwitchScene(std::string(Name(menuScene)));
}

void SceneTransitionControll::SwitchScene(CarType carType) { SwitchScene(std::string(Name(carType))); }

void SceneTransitionControll::Restart() { SwitchScene(world().ActiveSceneName()); }

void SceneTransitionControll::SwitchScene(const std::string& sceneName) {
  if (sceneName == Name(GameScene::CarScene)) {
    // The hook is moved out and the member cleared before the call, so it runs once, and a hook
    // that stores a new carClearAction does not have it wiped afterwards.
    platform::Action<> hook = std::move(carClearAction);
    carClearAction.Clear();
    hook();
  }
  platform::Time::SetTimeScale(1.0f);
  if (!loadIsComplete) return;  // a load is under way: the request is dropped
  NoCheckSwitch(sceneName);
}

void SceneTransitionControll::NoCheckSwitch(const std::string& sceneName) {
  // A name outside the catalogue would never finish loading; it is refused and nothing changes.
  if (!platform::Registry::HasScene(sceneName)) {
    platform::Log::Error("SceneTransition: there is no scene '", sceneName, "'; staying in '",
                         world().ActiveSceneName(), "'");
    platform::Report::Event("scene_switch_refused", {{"scene", sceneName}});
    return;
  }
  platform::Report::Event("scene_switch", {{"scene", sceneName}});
  loadIsComplete = false;
  if (AudioController* audio = AudioController::Instance()) {
    audio->StopAllSounds();
    audio->StopAllVoices();
  }
  StartLoad(sceneName);
}

void SceneTransitionControll::StartLoad(const std::string& sceneName) {
  // Must be read before currentScene is overwritten below: it tells the ad call whether the scene
  // being left carries a car type's name.
  bool leavingRoad = ParseCarType(currentScene).has_value();
  if (AdsController* ads = AdsController::Instance()) ads->ShowInterstitialAd(leavingRoad);
  ShowLoadScreen();
  AudioController* audio = AudioController::Instance();
  if (audio) audio->GameplaySoundBlocked = true;
  std::string previous = currentScene;
  currentScene = sceneName;
  std::shared_ptr<platform::AsyncOperation> op = world().LoadSceneAsync(sceneName);
  if (!op) {
    // The load could not begin: the current scene stays and the switcher takes requests again.
    currentScene = previous;
    if (audio) audio->GameplaySoundBlocked = false;
    HideLoadScreen();
    loadIsComplete = true;
    return;
  }
  platform::Ref<AudioController> audioRef = audio;
  op->completed.AddListener([audioRef] {
    if (AudioController* a = audioRef.Get()) a->GameplaySoundBlocked = false;
  });
  StartRoutine(LoadRoutine(op));
}

platform::Routine SceneTransitionControll::LoadRoutine(std::shared_ptr<platform::AsyncOperation> op) {
  OnLoadStart.Invoke();
  // Activation is held back until a fixed step sees progress of at least 0.9. At 0.5, for example,
  // the loop only waits for another step; at 0.9 it lets the scene activate and keeps looping
  // until isDone.
  op->allowSceneActivation = false;
  for (;;) {
    if (op->isDone) {
      // The flag is set before the listeners run, so a listener that asks for another switch is
      // not turned away.
      loadIsComplete = true;
      OnLoadComplete.InvokeOnce();
      co_return;
    }
    co_await platform::Wait::FixedStep();
    if (op->progress >= 0.9f) op->allowSceneActivation = true;
  }
}

void SceneTransitionControll::SwitchSceneDelayed(GameScene menuScene, float time) {
  SwitchSceneDelayed(std::string(Name(menuScene)), time);
}
void SceneTransitionControll::SwitchSceneDelayed(CarType carType, float time) {
  SwitchSceneDelayed(std::string(Name(carType)), time);
}
void SceneTransitionControll::SwitchSceneDelayed(const std::string& sceneName, float time) {
  StartRoutine(SwitchDelayRoutine(sceneName, time));
}

// The name is taken by value because the coroutine outlives the call that started it.
platform::Routine SceneTransitionControll::SwitchDelayRoutine(std::string sceneName, float time) {
  platform::Time::SetTimeScale(1.0f);
  float elapsed = 0.0f;
  // A zero or negative time skips the loop and switches at once. With time 1.0 and frames of 0.4
  // the sum goes 0.4, 0.8, 1.2, so the switch comes after three frames.
  while (elapsed < time) {
    elapsed += platform::Time::deltaTime();
    co_await platform::Wait::EndOfFrame();
    if (!loadIsComplete) co_return;  // another load started meanwhile
  }
  if (loadIsComplete) NoCheckSwitch(sceneName);
}

void SceneTransitionControll::ShowLoadScreen() {
  if (auto* s = loadScreen.Get()) s->SetActive(true);
}
void SceneTransitionControll::HideLoadScreen() {
  if (auto* s = loadScreen.Get()) s->SetActive(false);
}

}  // namespace shell
