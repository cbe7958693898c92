// Skeletons on scene objects. SkeletonAnimation stands in the world (positions in world units);
// SkeletonGraphic stands on the screen (its transform in screen pixels, like the UI). Both play
// their AnimationState each frame, pose their Skeleton and draw every slot's attachment as a
// textured quad on its bone, tinted by the slot colour, in one Draw call with one sorting order.
//
// Split drawing: Split(slot) hands the drawing to two part renderers on child objects, the slots
// before that slot in `back`, the slot and the rest in `front`, each with its own sorting order (a
// rider's far leg behind the motorbike, the rest of the rider in front of it).
//
//   auto* anim = go->AddComponent<SkeletonAnimation>();
//   anim->Initialize(LoadSkeletonNow("skeletons/test_figure/test_figure.json"));
//   anim->SetAnimation("walk", true)->timeScale = 5.0f / 3.0f;
//   anim->state().onComplete += [](TrackEntry& e) { ... };
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton.h"
#include "platform/render/drawable.h"

namespace platform {

class SkeletonPartRenderer;

struct SkeletonSplit {
  SkeletonPartRenderer* back = nullptr;
  SkeletonPartRenderer* front = nullptr;
  explicit operator bool() const { return back && front; }
};

class SkeletonRenderer : public Drawable {
 public:
  SkeletonRenderer();
  ~SkeletonRenderer() override;

  // Set these before the object wakes (or call Initialize after changing them).
  std::shared_ptr<const SkeletonData> skeletonData;
  std::string initialSkinName = "original";  // an unknown name leaves the default skin
  std::string startingAnimation;             // played on track 0 at initialisation, if set
  bool startingLoop = true;

  float timeScale = 1.0f;     // multiplies the state's and every entry's time scale
  bool unscaledTime = false;  // step with real time instead of game time
  Color color = Color::white();  // tint over the whole skeleton

  // Builds the skeleton and starts its state from skeletonData; with overwrite false it does
  // nothing when already built from that data.
  void Initialize(bool overwrite = false);
  // Replaces the data and starts afresh: setup pose, initial skin, starting animation; the
  // state's listeners stay subscribed.
  void Initialize(std::shared_ptr<const SkeletonData> data);
  bool valid() const { return skeleton_ != nullptr; }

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
  // A bone's origin (or a point in its space) in this component's space: world units for a
  // SkeletonAnimation, screen pixels for a SkeletonGraphic. The object's position for an
  // unknown bone.
  Vector3 GetBoneWorldPosition(std::string_view boneName, Vector2 local = {}) const;
  // The direction of the bone's x axis in this component's space, degrees counter-clockwise.
  float GetBoneWorldRotation(std::string_view boneName) const;
  Vector2 BoneToWorld(const Bone& bone, Vector2 local = {}) const;
  // Skeleton space to this component's space.
  virtual Affine2 SkeletonToWorld() const = 0;

  // Steps the state by dt seconds and poses the skeleton (Update does it with the frame's time).
  void Step(float dt);

  SkeletonSplit Split(std::string_view slotName);
  void Unsplit();
  const SkeletonSplit& split() const { return split_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;

  // Draws slots [first, end) of the draw order: the part renderers use it.
  void DrawSlots(DrawContext& ctx, int first, int end);
  Bounds SlotBounds(int first, int end) const;

 private:
  void Pose();

  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::vector<Vertex> vertices_;
  SkeletonSplit split_;
};

class SkeletonAnimation : public SkeletonRenderer {
 public:
  Affine2 SkeletonToWorld() const override;
};

// A skeleton drawn on the screen: its transform's position is in screen pixels (origin lower
// left) and one skeleton unit is pixelsPerUnit pixels.
class SkeletonGraphic : public SkeletonRenderer {
 public:
  SkeletonGraphic();
  float pixelsPerUnit = 100.0f;
  Affine2 SkeletonToWorld() const override;
};

// One part of a split skeleton.
class SkeletonPartRenderer : public Drawable {
 public:
  Ref<SkeletonRenderer> source;
  int firstSlot = 0;
  int endSlot = 0;
  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;
};

// Keeps its object on a bone of a skeleton (an ice cream in a hand, a bag on a back), after the
// skeleton has been posed each frame.
class BoneFollower : public Component {
 public:
  Ref<SkeletonRenderer> skeletonRenderer;
  std::string boneName;
  bool followRotation = false;
  Vector2 offset;  // in the bone's space

  void SetBone(SkeletonRenderer* renderer, std::string_view bone) {
    skeletonRenderer = renderer;
    boneName = std::string(bone);
  }
  // True when the renderer has that bone.
  bool valid() const;
  void LateUpdate() override;
};

}  // namespace platform
