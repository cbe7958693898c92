// The end of every road level: the driver climbs out, walks to the cup on the finish podium and
// lifts it among fireworks; the end panel slides in, the balloon bonus starts, and the game goes
// back to the choice of driver. Also the collectible loot items along the road.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "shell/base_scene_handler.h"
#include "shell/game_enums.h"

namespace platform {
class Bone;
class Collider2D;
class Button;
class GameObject;
class ParticleSystem;
class RectTransform;
class SkeletonAnimation;
class Transform;
}  // namespace platform
namespace characters {
class RouteContainer;
}
namespace vehicles {
class Vehicle;
class VehicleDriver;
}  // namespace vehicles

namespace finish {

class BalloonGenerator;

// The end panel: two halves that slide in, a speed-up button (with its reset) and a continue one.
class FinalCanvas : public platform::Component {
 public:
  static constexpr float speedUpValue = 2.0f;
  platform::Ref<platform::Button> speedUpButton, resetSpeedButton, continueButton;
  platform::Ref<platform::RectTransform> left, right, leftPoint, rightPoint;
  float showUpTime = 0.4f;
  platform::Ref<platform::GameObject> adBanner;

  void Initialize();
  void ShowUp();
  void ShowTimeButton();
  void ShowContinueButton();
  void SpeedUp();
  void ResetTimeSpeed();
  void Continue();

 private:
  void ShowOnly(platform::Button* button);
  bool bound_ = false;
};

// The cup's size and angle in a driver's hand when the driver does not say (a driver that is a
// road character gives its own CupScale and CupRotation).
struct CupHold {
  float scale = 0.5f;
  float rotation = 30.0f;
};

class FinishCup : public platform::Component {
 public:
  platform::Ref<FinalCanvas> finalCanvas;
  platform::Ref<platform::ParticleSystem> fireworks;
  platform::Ref<BalloonGenerator> balloons;
  platform::Ref<platform::GameObject> cup;
  std::string cupBoneName = "hand_r";
  platform::Bone* cupBone = nullptr;
  // The way from the vehicle's exit to the cup: the paths of a route, walked after the vehicle's
  // own exit route.
  platform::Ref<characters::RouteContainer> driverExitRoute;
  float exitDelay = 3.0f;
  float canvasDelay = 1.0f;
  float balloonDelay = 3.0f;
  // The least time from the cup to the driver choice; the balloon bonus may make it longer, up to
  // maxBonusWait.
  float sceneTransitionDelay = 5.0f;
  float maxBonusWait = 45.0f;
  CupHold hold;
  // Walking speed of a driver that is not a road character (straight through the way-points).
  float walkSpeed = 6.0f;

  platform::Ref<vehicles::Vehicle> TargetVehicle;
  platform::Ref<vehicles::VehicleDriver> Driver;

  // The finish triggers' one entry point. A second call (two finish triggers) does nothing.
  void GoToCupDelayed();
  void TakeCup();
  void AttachCup();
  void FinalDelayed();

  // The cup's size and angle in the driver's hand: the driver's own when it is a road character.
  CupHold HoldOfDriver() const;
  // Where the ceremony is (tests and the report).
  bool Started() const { return started_; }
  bool CupTaken() const { return cupTaken_; }
  bool FinalStarted() const { return finalStarted_; }

 private:
  platform::Routine GoToCupRoutine();
  platform::Routine FollowRoutine();
  platform::Routine FinalRoutine();
  platform::SkeletonAnimation* DriverSkeleton() const;
  bool started_ = false;
  bool cupTaken_ = false;
  bool finalStarted_ = false;
};

// A collectible on the road: it rocks until the car's loot area touches it, then grows, bursts and
// is gone until its object is enabled again.
class Loot : public shell::BaseSceneHandler {
 public:
  shell::SoundType sound = shell::SoundType::MenuBtn;
  platform::Ref<platform::GameObject> lootGo;
  platform::Ref<platform::GameObject> particlesGo;
  float lootRotAngle = 20.0f;
  float lootRotTime = 1.0f;
  float lootGrowScale = 1.0f;
  float lootLifeTime = 1.0f;
  float particlesLifeTime = 1.0f;

  void Activate() override;
  void Hit();
  void DeactivateStar();
  void DeactivateParticles();
  void OnEnable() override { Activate(); }
  // Times collected (tests).
  int collected = 0;
};

// The trigger area on the player's vehicle that collects loot.
class LootsHandler : public platform::Component {
 public:
  void OnTriggerEnter2D(platform::Collider2D* other) override;
};

}  // namespace finish
