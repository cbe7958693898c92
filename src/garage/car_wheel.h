// The wheels of a vehicle, in the garage and on the road.
//
// CarWheel sits on each wheel object (a SpriteRenderer and the circle colliders below it). It
// remembers the wheel's own scales when initialised and can wear a design: picture, scale (its
// own local scale x the design's scaleRatio) and collider radius (the design's CollRadiuse). In
// the garage it also fades while a dragged design hovers over it.
//
// WheelsManager sits on the vehicle and lists its wheels in a fixed order. Initialize() puts the
// session's wheels on (SessionData::Car().WheelsData), or the default design on every wheel when
// the session's list does not fit this vehicle; without a wheel set the wheels keep their looks.
// A road vehicle that wants the garage's wheels:
//
//   auto* m = garage::AttachWheelsManager(body, type, wheelObjects, radius);  // once, when built
//   m->Initialize();              // when it starts (or let it run by itself before its first frame)
#pragma once
#include <memory>
#include <vector>

#include "garage/wheel_data.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "platform/tween/tweener.h"
#include "shell/game_enums.h"

namespace platform {
class CircleCollider2D;
class GameObject;
class SpriteRenderer;
}  // namespace platform

namespace garage {

class WheelsManager;

class CarWheel : public platform::Component {
 public:
  static constexpr float fadeTime = 0.3f;

  void Initialize(WheelsManager* m);
  void SetWheel(WheelDataPtr wheelData);
  const WheelDataPtr& GetData() const { return data; }
  void SetSpriteAlpha(float val);
  float SpriteAlpha() const;
  void FadeIn();
  void FadeOut();
  // A short bounce of the wheel's scale (the garage shows a wheel snapping on).
  void Bounce();
  platform::Vector3 GetStartScale() const { return startScale; }
  platform::Vector3 StartLocalScale() const { return startLocalScale; }
  float GetDist(platform::Vector3 pos) const;
  // The world radius of the wheel as drawn now (its collider, else half its picture's width).
  float WorldRadius() const;
  platform::SpriteRenderer* Renderer() const { return rend.Get(); }
  bool IsInitialized() const { return initialized; }

 private:
  void FadeTo(float alpha);

  platform::Ref<platform::GameObject> go;
  platform::Ref<platform::SpriteRenderer> rend;
  std::vector<platform::Ref<platform::CircleCollider2D>> colls;
  platform::Vector3 startLocalScale{1, 1, 1};
  platform::Vector3 startScale{1, 1, 1};
  WheelDataPtr data;
  platform::TweenHandle fadeId;
  platform::TweenHandle bounce;
  bool initialized = false;
};

class WheelsManager : public platform::Component {
 public:
  std::shared_ptr<const WheelsSetData> data;
  std::vector<platform::Ref<CarWheel>> wheels;

  const std::shared_ptr<const WheelsSetData>& Data() const { return data; }
  // Puts the session's (or the default) designs on the wheels. Safe to call again; runs by itself
  // before the vehicle's first frame when nobody called it.
  void Initialize();
  void Start() override;
  bool IsWheelsDataIncorrect(const std::vector<WheelDataPtr>& wheelsData) const;
  std::vector<WheelDataPtr> GetDefaultWheelsData() const;
  std::vector<WheelDataPtr> GetCurrentWheelsData() const;
  // Each wheel's design name in wheel order ("-" for none): for reports.
  std::string DescribeWheels() const;

 private:
  bool initialized = false;
};

// Adds a CarWheel to each wheel object (in order) and a WheelsManager to holder with the
// vehicle's wheel set for wheels of that radius (the vehicle's mean wheel radius). A wheel whose
// circle collider has another radius is rescaled so that it keeps its size in the world and
// every design fits it. The manager puts the session's wheels on before the vehicle's first
// frame (or when Initialize() is called) and reports them ("wheels_on": the design on each wheel,
// in wheel order).
WheelsManager* AttachWheelsManager(platform::GameObject& holder, shell::CarType type,
                                   const std::vector<platform::GameObject*>& wheelObjects, float wheelRadius);

}  // namespace garage
