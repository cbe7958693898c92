/*
 * Finds the bone by name on each call and keeps no pointer, so a changed bone name or replaced
 * skeleton data takes effect at the next LateUpdate.
 */
#include "platform/anim/bone_follower.h"

#include "platform/core/transform.h"

namespace platform {

bool BoneFollower::valid() const {
  SkeletonPlayer* p = skeletonPlayer.Get();
  return p && p->valid() && p->skeleton().FindBone(boneName);
}

void BoneFollower::LateUpdate() {
  SkeletonPlayer* p = skeletonPlayer.Get();
  if (!p || !p->valid()) return;
  const Bone* b = p->skeleton().FindBone(boneName);
  if (!b) return;
  Vector2 at = p->BoneToWorld(*b, offset);
  // Bones are two-dimensional, so the object keeps its own depth.
  float z = transform().position().z;
  if (followRotation) {
    transform().SetPositionAndRotation({at.x, at.y, z}, p->GetBoneWorldRotation(boneName));
  } else {
    transform().SetPosition({at.x, at.y, z});
  }
}

}  // namespace platform
