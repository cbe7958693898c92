// A person or animal on a road level: a skeleton with an optional rigid body and collider, a
// speech cloud on the scene's main canvas, and a few movements (walk straight or along a curve,
// jump on a parabola, be pulled towards a finger). Other components decide what it does; the
// character carries it out and reports the end through callbacks.
//
//   character->MoveTo(point, [] { ... }, 0.8f);        // walks at MoveSpeed, shrinking to 0.8
//   character->RunAnimation("hi", false, [] { ... });  // the callback runs once, at the end
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace platform {
class Collider2D;
class Drawable;
class Rigidbody2D;
class SkeletonAnimation;
class SkeletonData;
class Sprite;
class TrackEntry;
}  // namespace platform

namespace characters {

class CharacterCloud;

// A component on a character's object that wants to hear of its drawing order (a motorbike rider
// whose legs are drawn apart from the rest).
class ILayerListener {
 public:
  virtual ~ILayerListener() = default;
  virtual void OnCharacterLayer(int layer) = 0;
};

class RoadCharacter : public platform::Component {
 public:
  static constexpr float MagnetPover = 120.0f;  // speed and speed change per second of the drag pull
  static constexpr float MoveSpeed = 6.0f;      // world units per second of walking moves
  // A jump on a skeleton without a "jump" animation lasts this long.
  static constexpr float DefaultJumpTime = 1.0f;

  float animationScale = 5.0f / 3.0f;  // time scale of the "walk" animation
  float jumpDelay = 0.2f;              // from the start of the jump animation to take-off
  float jumpTime = 1.0f;               // the whole jump animation
  float jumpGravity = 10.0f;           // of the jump parabola, units per second squared
  float cupScale = 0.5f;
  float cupRotation = 30.0f;
  std::string handBoneName = "hand_r";
  platform::Ref<platform::SkeletonAnimation> skeletonAnimation;  // the skeleton on this object when unset
  platform::Ref<platform::Drawable> meshRenderer;                // draws it; the skeleton when unset
  // Called once when the current one-shot animation completes; cleared before it runs.
  std::function<void()> animationEndAction;
  std::string cloudPrefab = "CharacterCloud";  // template of the speech cloud; empty: no cloud
  platform::Ref<platform::Collider2D> characterCollider;
  platform::Vector2 placeOffset;

  bool PhysicsIsActive = false;
  bool ColliderIsActive = false;
  platform::Ref<platform::Rigidbody2D> Body;
  std::function<void()> CloudAction;
  std::string SkinName;
  std::string CloudText;
  std::shared_ptr<platform::Sprite> CloudSprite;
  platform::Ref<CharacterCloud> Cloud;

  float CupScale() const { return cupScale; }
  float CupRotation() const { return cupRotation; }
  const std::string& HandBoneName() const { return handBoneName; }
  platform::Vector2 PlaceOffset() const { return placeOffset; }

  // Takes the body and the skeleton, listens for completed animations, switches the collider and
  // the physics off. Runs when the object wakes.
  virtual void Initialize();

  // Plays an animation on track 0. The callback runs once when it completes, or at once when
  // there is no skeleton or no animation of that name. The animation already playing only
  // changes its loop flag.
  void RunAnimation(const std::string& trackName, bool loop, std::function<void()> callback);
  // Jumps on a parabola to finalPoint: takes off jumpDelay after the jump animation starts (when
  // onTakeOff runs) and lands jumpTime later (when calback runs), on finalPoint with z = 0.
  void JumpTo(platform::Vector3 finalPoint, std::function<void()> calback, std::function<void()> onTakeOff = nullptr);
  // Walks straight to point at MoveSpeed while scaling to scaleFactor, facing its way.
  void MoveTo(platform::Vector3 point, std::function<void()> callback, float scaleFactor);
  // Walks along a smooth curve; the first and last points are the curve's end control points
  // (pass [a, a, ..., z, z] to run from a to z). The time is the summed segment lengths / MoveSpeed.
  void MoveTo(const std::vector<platform::Vector3>& path, std::function<void()> callback, float scaleFactor);
  // One step of the drag pull: the body's velocity moves towards the point (physics on only).
  void MagnetTowards(platform::Vector2 point);

  void ActivatePhysics();
  void DeactivatePhysics();
  void ActivateCollider();
  void DeactivateCollider();

  void SetSkin(const std::string& skinName);
  void SetSkeletonData(std::shared_ptr<const platform::SkeletonData> data);
  void SetLayer(int layer);
  int GetLayer() const;
  // Faces left (its right axis points to world left) or right, keeping the size.
  void FaceLeft(bool left);
  bool FacingLeft() const;

  virtual void ActivateCloud();
  virtual void DeactivateCloud();
  void SetCloudOffsetAndScale(platform::Vector2 offset, float scaleFactor);
  void SetCloudTint(platform::Color color);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Routine JumpRoutine(platform::Vector3 start, platform::Vector3 final, float flightTime,
                                std::function<void()> callback, std::function<void()> onTakeOff);
  void Subscribe();
  void OnAnimationComplete(platform::TrackEntry& entry);
  platform::Drawable* Renderer() const;
  bool subscribed_ = false;
  std::vector<platform::Vector3> splinePoints_;
};

}  // namespace characters
