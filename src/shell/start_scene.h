// The first scene: the start-up settings, the logo pulse, and straight on to the menu.
#pragma once

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "shell/base_scene_handler.h"

namespace shell {

class StartSettings : public platform::Component {
 public:
  static StartSettings* Instance();
  static constexpr int kTargetFrameRate = 60;
  static constexpr int kTweenCapacity = 2500;

  void Awake() override;
  // Frame rate, no screen sleep, one touch at a time, tween capacity, engine reporting off.
  void Initialize();
  // Asks for the data files the game can do without, so a broken one is named in the log.
  static void CheckGameData();
};

class StartSceneHandler : public BaseSceneHandler {
 public:
  void Start() override;
};

// The start screen's logo: pulses between two scales until disabled; Fade fades it out.
class StartCanvas : public platform::Component {
 public:
  platform::Ref<platform::GameObject> image;
  float fadeTime = 1.0f;
  float loopInterval = 1.0f;
  float minScaleFactor = 0.8f;
  float maxScaleFactor = 1.0f;

  void Start() override;
  void ScaleDown();
  void ScaleUp();
  void Fade();
};

}  // namespace shell
