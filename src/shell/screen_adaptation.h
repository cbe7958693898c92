// Fitting the interface to the screen. One UIScalerController per canvas watches the screen size,
// orientation and safe area; when one changes, safe-area panels shrink to the safe area and the
// scalers switch between a narrow layout (aspect ratio up to 1.7: tablets) and a wide one (phones).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

namespace shell {

enum class ScreenOrientation { AutoRotation, Portrait, Landscape };

class UIBaseScaler : public platform::Component {
 public:
  virtual void Initialize();
  virtual void Refresh(bool isLow) {}

 protected:
  platform::Ref<platform::RectTransform> thisTRansform;
};

class UIPos : public UIBaseScaler {
 public:
  platform::Vector2 lowPos, largePos;
  void Refresh(bool isLow) override;
};

class UISize : public UIBaseScaler {
 public:
  platform::Vector2 lowSize, largeSize;
  void Refresh(bool isLow) override;
};

class UIScaler : public UIBaseScaler {
 public:
  float lowScale = 0.625f;
  float largeScale = 1.0f;
  void Refresh(bool isLow) override;
};

// Keeps its aspect ratio while covering the whole canvas.
class UISizeRatio : public UIBaseScaler {
 public:
  platform::Ref<platform::RectTransform> canvasTransform;
  float ratio = 1.0f;  // height / width
  platform::Vector2 size;
  void Initialize() override;
  void Refresh(bool isLow) override;
};

// Sets a camera's orthographic size and height for the narrow or the wide layout.
class UICameraScaler : public UIBaseScaler {
 public:
  float lowCamSize = 5.0f, largeCamSize = 5.0f;
  float lowPosY = 0.0f, largePosY = 0.0f;
  platform::Ref<platform::Camera> cam;
  void Initialize() override;
  void Refresh(bool isLow) override;
};

class UISafeArea : public platform::Component {
 public:
  bool isConformX = true;
  bool isConformY = true;
  void Initialize();
  void Refresh(const platform::Rect& safeArea, platform::Vector2 screen);

 private:
  platform::Ref<platform::RectTransform> thisTRansform;
};

class UIScalerController : public platform::Component {
 public:
  static constexpr float minScreenRatio = 1.7f;

  platform::Ref<UIBaseScaler> cameraScaler;
  platform::Rect lastSafeArea{0, 0, 0, 0};
  int lastScreenWidth = 0, lastScreenHeight = 0;
  ScreenOrientation lastOrientation = ScreenOrientation::AutoRotation;
  float screenRatio = 0.0f;
  bool isLowScale = false;
  int refreshCount = 0;  // how many times the view was updated

  void Start() override;
  void Update() override;
  // Updates the view when the screen changed; true when it did.
  bool Refresh();

 private:
  std::vector<platform::Ref<UISafeArea>> safeAreas;
  std::vector<platform::Ref<UIBaseScaler>> scalers;
};

// Keeps a world-space canvas as large as the camera's view.
class WorldCanvasScaler : public platform::Component {
 public:
  platform::Ref<platform::Camera> cam;
  float camSize = 0.0f, camAspect = 0.0f;
  void Awake() override;
  void LateUpdate() override;

 private:
  void Fit();
};

}  // namespace shell
