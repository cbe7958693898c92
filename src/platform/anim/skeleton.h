// A pose of one skeleton: every bone's local values and its transform in skeleton space, and every
// slot's colour and attachment. Many skeletons share one SkeletonData.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton_data.h"
#include "platform/core/transform.h"

namespace platform {

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  // Local values, relative to the parent bone (the skeleton's origin for a root bone).
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  // Skeleton space, as of the last UpdateWorldTransform.
  Affine2 world;

  std::string_view name() const { return data->name; }
  Vector2 WorldPosition() const { return {world.tx, world.ty}; }
  // Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
  float WorldRotation() const;
  Vector2 WorldScale() const;
  // A point given in the bone's own space, in skeleton space.
  Vector2 LocalToWorld(Vector2 p) const { return world.Apply(p); }
  void SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
  }
};

struct Slot {
  const SlotData* data = nullptr;
  int bone = 0;
  Color color = Color::white();
  int attachmentName = -1;                     // name id, -1 for none
  const AttachmentData* attachment = nullptr;  // resolved through the skin

  std::string_view name() const { return data->name; }
};

// The local values of every bone and the colour of every slot, kept to blend two poses.
struct SkeletonPose {
  struct BonePose {
    float x, y, rotation, scaleX, scaleY;
  };
  std::vector<BonePose> bones;
  std::vector<Color> slotColors;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }  // in draw order
  const std::vector<Slot>& slots() const { return slots_; }

  Bone* FindBone(std::string_view name);
  const Bone* FindBone(std::string_view name) const;
  Slot* FindSlot(std::string_view name);
  int FindSlotIndex(std::string_view name) const { return data_->FindSlot(name); }

  void SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
  }
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Recomputes every bone's skeleton-space transform, parents first.
  void UpdateWorldTransform();

  // Wears the skin of that name; an unknown name changes nothing and returns false.
  bool SetSkin(std::string_view name);
  const SkinData* skin() const { return skin_; }
  std::string_view SkinName() const { return skin_ ? std::string_view(skin_->name) : std::string_view(); }
  // Shows the attachment of that name id in the slot (-1: none), looked up through the skin. An
  // animation state poses from the setup pose each time it applies, so an attachment set here
  // lasts until then; key it in an animation to keep it.
  void SetAttachment(int slot, int nameId);
  bool SetAttachment(std::string_view slot, std::string_view attachmentName);

  // Poses the skeleton as the animation at time seconds, mixed with the current local pose by
  // alpha (1: the animation's pose). Bones and slots the animation does not key keep their pose.
  void Apply(const Animation& animation, float time, float alpha = 1.0f);
  void SavePose(SkeletonPose& out) const;
  // Moves the current local pose towards `from` by (1 - alpha): alpha 1 keeps the current pose.
  void BlendFrom(const SkeletonPose& from, float alpha);

  // A tint over every slot.
  Color color = Color::white();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const SkinData* skin_ = nullptr;
};

}  // namespace platform
