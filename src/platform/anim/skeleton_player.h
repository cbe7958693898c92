// What every skeleton component shares: the data, the pose (Skeleton), the animation state, and
// turning the pose into textured quads. SkeletonAnimation (in the world) and SkeletonGraphic (on a
// UI canvas) are players; so is anything else that wants to show a skeleton.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton.h"
#include "platform/math/rect.h"
#include "platform/render/drawable.h"

namespace platform {

class Component;
class Texture;

// Receives a player's quads: four vertices per quad in the order lower left, lower right, upper
// right, upper left; one call per run of quads with the same texture.
class QuadSink {
 public:
  virtual void Submit(Texture* texture, const Vertex* vertices, int quadCount) = 0;

 protected:
  ~QuadSink() = default;
};

class SkeletonPlayer {
 public:
  virtual ~SkeletonPlayer();
  SkeletonPlayer(const SkeletonPlayer&) = delete;
  SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

  // Set these before the object wakes (or call Initialize after changing them).
  std::shared_ptr<const SkeletonData> skeletonData;
  std::string initialSkinName = "original";  // an unknown name leaves the default skin
  std::string startingAnimation;             // played on track 0 at initialisation, if set
  bool startingLoop = true;

  float timeScale = 1.0f;       // multiplies the state's and every entry's time scale
  bool unscaledTime = false;    // step with real time instead of game time
  Color tint = Color::white();  // over the whole skeleton

  // Builds the skeleton and starts its state from skeletonData; with overwrite false it does
  // nothing when already built from that data.
  void Initialize(bool overwrite = false);
  // Replaces the data and starts afresh: setup pose, initial skin, starting animation. The
  // state's listeners stay subscribed.
  void Initialize(std::shared_ptr<const SkeletonData> data);
  bool valid() const { return skeleton_ != nullptr; }

  // Only once valid().
  Skeleton& skeleton() { return *skeleton_; }
  const Skeleton& skeleton() const { return *skeleton_; }
  AnimationState& state() { return *state_; }
  const AnimationState& state() const { return *state_; }

  // Shorthands on track 0.
  TrackEntry* SetAnimation(std::string_view name, bool loop);
  TrackEntry* AddAnimation(std::string_view name, bool loop, float delay = 0.0f);
  bool HasAnimation(std::string_view name) const;
  std::string_view CurrentAnimationName() const;
  // Wears a skin by name; an unknown name keeps the current look (and writes a development line).
  bool SetSkin(std::string_view name);
  bool HasSkin(std::string_view name) const;
  std::string_view SkinName() const;

  Bone* FindBone(std::string_view name);
  // A bone's origin (or a point in its space) in this player's space: world units for a
  // SkeletonAnimation, the canvas's draw space for a SkeletonGraphic. The object's position for
  // an unknown bone.
  Vector3 GetBoneWorldPosition(std::string_view boneName, Vector2 local = {}) const;
  // The direction of the bone's x axis in this player's space, degrees counter-clockwise.
  float GetBoneWorldRotation(std::string_view boneName) const;
  Vector2 BoneToWorld(const Bone& bone, Vector2 local = {}) const;
  // Skeleton space to this player's space.
  virtual Affine2 SkeletonToWorld() const = 0;

  // Steps the state by dt seconds (times timeScale) and poses the skeleton. The components do it
  // each frame with the frame's time.
  void Step(float dt);

  // The quads of slots [first, end) in draw order, tinted by color; pixelsPerUnit (output
  // pixels per unit of this player's space) decides when an SVG part asks for a sharper raster.
  void EmitQuads(int first, int end, Color color, float pixelsPerUnit, QuadSink& sink);
  // The box around the attachments of slots [first, end) in this player's space.
  Bounds SlotBounds(int first, int end) const;
  int SlotCount() const { return skeleton_ ? static_cast<int>(skeleton_->slots().size()) : 0; }

 protected:
  explicit SkeletonPlayer(Component& self) : self_(self) {}
  // Steps with the frame's game (or real) time.
  void StepFrame();
  // After Initialize has built a skeleton.
  virtual void OnInitialized() {}

 private:
  void Pose();
  void SharpenParts();

  Component& self_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::vector<Vertex> vertices_;
};

}  // namespace platform
