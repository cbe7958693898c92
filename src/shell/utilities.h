// Small components and helpers shared across the game: a camera shake, a sprite sizer, looping
// pulses and swings, a scrollbar stepper, an explosion push, a check mark, counters and fades.
#pragma once

#include <functional>
#include <string>

#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/color.h"
#include "platform/math/easing.h"
#include "platform/physics/physics_types.h"

namespace platform {
class BoxCollider2D;
class Button;
class Camera;
class Canvas;
class TrailRenderer;
class Rigidbody2D;
class Scrollbar;
class SpriteRenderer;
class Text;
}  // namespace platform

namespace shell {

// Shakes the live virtual camera: the amplitude rises to shakeAmplitude at half time and falls
// back to nothing at shakeTime.
class ScreenShakeManager : public platform::Component {
 public:
  static ScreenShakeManager* Instance();
  platform::NoiseProfile noiseSettings = platform::NoiseProfile::Shake();
  float shakeFequency = 1.0f;
  float shakeAmplitude = 1.0f;
  float shakeTime = 0.2f;

  void ScreenShake();
  void Awake() override;
  // How many shakes were asked for (with or without a live camera to shake).
  int ShakeCount() const { return shakeCount_; }

 private:
  int shakeCount_ = 0;
  platform::Routine ShakeRoutine(platform::Ref<platform::CameraNoise> noise);
};

// Sizes a sprite to exactly desiredHeight in its parent's units (and its box collider with it).
class SpriteScaler : public platform::Component {
 public:
  float desiredHeight = 1.0f;
  platform::Ref<platform::SpriteRenderer> sr;
  platform::Ref<platform::BoxCollider2D> box;
  float unscaledBoundSize = 0.0f;

  void Awake() override;
  void UdjustSize();
  void TweenScale(float scaleFactor, float time);

 private:
  platform::Routine TweenRoutine(float from, float to, float time);
};

// Scales its object between two sizes for ever.
class PulseUI : public platform::Component {
 public:
  platform::Vector3 maxUpScale{1.1f, 1.1f, 1.0f};
  platform::Vector3 minUpScale{1.0f, 1.0f, 1.0f};
  platform::Ease easeType = platform::Ease::InOutSine;
  float pulsePeriod = 1.0f;
  void Start() override;

 private:
  void Pulse(bool up);
};

// Two buttons that step a scrollbar, repeating while held.
class ScrollbarIncrementer : public platform::Component {
 public:
  platform::Ref<platform::Scrollbar> scrollbar;
  platform::Ref<platform::Button> incrementButton;
  platform::Ref<platform::Button> decrementButton;
  float Step = 0.1f;
  float HoldFrequency = 0.1f;

  void LateUpdate() override;
  void Increment();
  void Decrement();
  void OnPointerDown(bool increment);
  void OnPointerUp();

 private:
  void UpdateButtons();
  platform::RoutineId repeat_ = 0;
};

namespace Rigidbody2DExt {
// Pushes body away from explosionPosition when within explosionRadius; the push grows with the
// distance vector (not normalised) times how far inside the radius the body is.
void AddExplosionForce(platform::Rigidbody2D& body, float explosionForce, platform::Vector2 explosionPosition,
                       float explosionRadius, bool addRotatingForce = false,
                       platform::ForceMode2D mode = platform::ForceMode2D::Force);
}  // namespace Rigidbody2DExt

// Swings its object about its starting angle (a wing, a flag).
class WingRotator : public platform::Component {
 public:
  float amplitude = 20.0f;  // degrees
  float frequency = 10.0f;  // radians per second
  float initAngle = 0.0f;
  void Start() override;
  void Update() override;
};

// Applies a skin by name to the skeleton on its object, checking every second until it takes.
class SkinSwitcher : public platform::Component {
 public:
  std::string skin;
  void Start() override;

 private:
  platform::Routine Apply();
};

// Pops in from large, then fades away.
class Checkmark : public platform::Component {
 public:
  void Start() override;
};

// Shows a time rounded to whole seconds.
class TimerDisplay : public platform::Component {
 public:
  void SetTime(float time);
};

// Shows a count, and only while it is above zero.
class CountPanel : public platform::Component {
 public:
  platform::Ref<platform::Text> text;
  void SetPanel(int count);
};

// Fades a sprite's colour to color linearly over tweenTime, a step each frame, then calls back.
platform::Routine TweenSpriteColor(platform::Ref<platform::SpriteRenderer> sprite, platform::Color color,
                                   float tweenTime, std::function<void()> callback);
// The same for a trail's start colour (its first colour key and alpha key).
platform::Routine TweenTrailStartColor(platform::Ref<platform::TrailRenderer> trail, platform::Color color,
                                       float tweenTime, std::function<void()> callback);
// The same for every colour key and alpha key of a trail, rebuilt each frame from its first keys.
platform::Routine TweenTrailColor(platform::Ref<platform::TrailRenderer> trail, platform::Color color, float tweenTime,
                                  std::function<void()> callback);

// A second camera that draws particles: it keeps the main camera's lens and scales its first child
// (the drawer) to cover the view.
class ParticleCamera : public platform::Component {
 public:
  platform::Ref<platform::Camera> mainCamera;
  void Awake() override;
  void FixedUpdate() override;

 private:
  void Copy();
  platform::Ref<platform::Camera> currentCamera;
  platform::Ref<platform::GameObject> particleDrawer;
};

namespace Extensions {
// A world point as a position relative to the centre of a canvas, through camera (the main
// camera when none is given).
platform::Vector3 WorldToCanvasPosition(platform::Canvas& canvas, platform::Vector3 worldPosition,
                                        platform::Camera* camera = nullptr);
// The first component of type T on the colliders at a world point, or null.
template <typename T>
T* RaycastForObjectWorld(platform::Vector2 worldPosition);
platform::GameObject* FirstColliderObjectAt(platform::Vector2 worldPosition,
                                            const std::function<bool(platform::GameObject&)>& accept);
}  // namespace Extensions

template <typename T>
T* Extensions::RaycastForObjectWorld(platform::Vector2 worldPosition) {
  T* found = nullptr;
  FirstColliderObjectAt(worldPosition, [&](platform::GameObject& go) {
    found = go.GetComponent<T>();
    return found != nullptr;
  });
  return found;
}

}  // namespace shell
