/*
 * Applies the app-wide settings, requests the optional data files, pulses the logo and asks for
 * the menu straight away. StartSettings registers one instance in g_startSettings, while the logo
 * animation is a chain in which a finished tween starts the opposite one. The tween callbacks hold
 * a Ref to their component, so the chain ends once that component is destroyed.
 */
#include "shell/start_scene.h"

#include <vector>

#include "platform/app/app_settings.h"
#include "platform/assets/assets.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/services.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_ui.h"
#include "platform/ui/image.h"
#include "shell/scene_transition_controll.h"

namespace shell {

namespace {
platform::Ref<StartSettings> g_startSettings;
}  // namespace

StartSettings* StartSettings::Instance() { return g_startSettings.Get(); }

void StartSettings::Awake() {
  if (StartSettings* existing = g_startSettings.Get(); existing && existing != this) {
    world().Destroy(&gameObject());
  } else {
    g_startSettings = this;
  }
  Initialize();
}

void StartSettings::Initialize() {
  platform::AppSettings::SetTargetFrameRate(kTargetFrameRate);
  platform::AppSettings::SetSleepTimeout(-1);
  platform::Input::Current().SetMultiTouchEnabled(false);
  platform::Tween::SetCapacity(kTweenCapacity);
  platform::Services::Analytics().SetEngineUsageReporting(false);
  CheckGameData();
}

void StartSettings::CheckGameData() {
  // Data the game plays on without (with its built-in defaults): a missing or broken file is
  // still one error line naming it, from the loader, and nothing more. Loaded off the main thread.
  static std::vector<platform::AssetHandle> handles;
  // The static vector also marks the work as done: a later call, such as one from a second
  // StartSettings, requests nothing again.
  if (!handles.empty()) return;
  for (const char* file : {"art.json", "ui/ui.json", "garage/garage.json", "road/background/layers.json"}) {
    handles.push_back(platform::Assets::LoadAsync(platform::AssetRef::Json(file)));
  }
}

void StartSceneHandler::Start() { SceneTransitionControll::Instance()->SwitchScene(GameScene::Menu); }

void StartCanvas::Start() { ScaleDown(); }

void StartCanvas::ScaleDown() {
  platform::GameObject* logo = image.Get();
  // Disabling the component lets the running tween finish, and this check then ends the chain.
  // With the default loopInterval of 1, shrinking and growing take 0.5 s each.
  if (!enabled() || !logo) return;
  platform::Ref<StartCanvas> self = this;
  platform::Tween::Scale(logo->transform(), minScaleFactor, loopInterval * 0.5f).OnComplete([self] {
    if (StartCanvas* s = self.Get()) s->ScaleUp();
  });
}

void StartCanvas::ScaleUp() {
  platform::GameObject* logo = image.Get();
  if (!enabled() || !logo) return;
  platform::Ref<StartCanvas> self = this;
  platform::Tween::Scale(logo->transform(), maxScaleFactor, loopInterval * 0.5f).OnComplete([self] {
    if (StartCanvas* s = self.Get()) s->ScaleDown();
  });
}

void StartCanvas::Fade() {
  platform::GameObject* logo = image.Get();
  if (!logo) return;
  platform::Ref<StartCanvas> self = this;
  auto* img = logo->GetComponent<platform::Image>();
  if (!img) return;
  // The target is white with alpha 0. At the end the component's own object is switched off, which
  // in the start scene is the whole canvas and not just the logo.
  platform::Tween::Tint(*img, platform::Color(1, 1, 1, 0), fadeTime).OnComplete([self] {
    if (StartCanvas* s = self.Get()) s->gameObject().SetActive(false);
  });
}

}  // namespace shell
