// Small trigger areas on road tiles: the loop-the-loop's colliders, a camera that looks at a
// character walking by, and the areas the motorbike and bulldozer missions fill in (a crash, a
// respawn point, putting the bulldozer back).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Collider2D;
class GameObject;
class VirtualCamera;
}  // namespace platform

namespace road {

// Entering the loop swaps its front collider for its end collider, once.
class RoadLoopTrigger : public platform::Component {
 public:
  platform::Ref<platform::Collider2D> frontPart;
  platform::Ref<platform::Collider2D> endPart;
  void Awake() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
};

// A road character walking in raises this camera over the car's; leaving the area lowers it again
// to the priority it had, so it never stays above the follow camera.
class CharacterCameraTrigger : public platform::Component {
 public:
  platform::Ref<platform::VirtualCamera> virtualCamera;
  int camPriority = 30;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
  void OnTriggerExit2D(platform::Collider2D* other) override;

 private:
  int inside_ = 0;
  int restorePriority_ = 0;
};

// What the motorbike mission gives these areas.
class IBikeCrash {
 public:
  virtual ~IBikeCrash() = default;
  virtual bool IsAlive() const = 0;
  virtual void Crash() = 0;
};
class IBikeRespawn {
 public:
  virtual ~IBikeRespawn() = default;
  virtual void SetRespawnTile(platform::GameObject* tile) = 0;
};
// What the bulldozer's stop gives its fail area.
class IDozerStop {
 public:
  virtual ~IDozerStop() = default;
  virtual platform::GameObject* Dozer() const = 0;
  virtual void ResetDozerPosition() = 0;
};

// Anything entering crashes the living bike.
class DeathTrigger : public platform::Component {
 public:
  platform::Ref<IBikeCrash> bike;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
};

// The bike passing sets its respawn tile.
class RespawnTrigger : public platform::Component {
 public:
  platform::Ref<platform::GameObject> respawnTile;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
};

// The bulldozer falling in is put back by its stop.
class FailTrigger : public platform::Component {
 public:
  platform::Ref<IDozerStop> stop;
  platform::Ref<platform::GameObject> dozer;
  void Initialize(IDozerStop* dozerStop);
  void OnTriggerEnter2D(platform::Collider2D* other) override;
};

}  // namespace road
