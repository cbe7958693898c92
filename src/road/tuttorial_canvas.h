// The tutorial hand on a canvas: when a stop waits for the child, the hand fades in, runs its
// paths one after another (press, drag, lift), repeats the gesture until Deactivate, and fades
// out. Missions move the paths' start points to screen points known only at run time.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class Image;
class RectTransform;
class Transform;
}  // namespace platform

namespace road {

class TuttorialPath;

class TuttorialCanvas : public platform::Component {
 public:
  static constexpr float TweenTime = 0.3f;  // fade in and out

  platform::Ref<platform::GameObject> pathContainer;  // its children carry the paths, in order
  platform::Ref<platform::RectTransform> tuttorialPointer;
  int pathsModified = 0;  // leading paths moved by SetFirstPoint; SetLastPoint moves the rest
  bool deactivated = false;
  platform::Ref<platform::Image> pointerImage;
  std::vector<platform::Ref<TuttorialPath>> tuttorialPaths;

  // Hides the hand and collects the paths (when it wakes).
  void Initialize();
  void Awake() override { Initialize(); }
  void OnEnable() override;

  // Fades in and starts the gesture (nothing without paths).
  void Activate();
  // Fades out and stops after the running path; only while the canvas is active.
  void Deactivate();
  void SetFirstPoint(platform::Vector2 screenPoint);
  void SetLastPoint(platform::Vector2 screenPoint);
  // The gesture once from the first point; called again after the last path.
  void RunTuttorial();

  // Fades the hand's alpha to alpha over tweenTime seconds of frame time, then calls callback.
  void TweenColor(float alpha, float tweenTime, std::function<void()> callback);
  float PointerAlpha() const;

 private:
  platform::Routine Fade(float alpha, float tweenTime, std::function<void()> callback);
  void RunPath(size_t index);
  void PlaceOnStart();
  bool ScreenToCanvas(platform::Vector2 screen, platform::Vector3& out) const;
  platform::RoutineId fade_ = 0;
};

}  // namespace road
