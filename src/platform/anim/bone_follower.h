// Keeps its object on a bone of a skeleton (an ice cream in a hand, a bag on a back), after the
// skeleton has been posed each frame.
#pragma once

#include <string>
#include <string_view>

#include "platform/anim/skeleton_player.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {

class BoneFollower : public Component {
 public:
  Ref<SkeletonPlayer> skeletonPlayer;
  std::string boneName;
  bool followRotation = false;
  Vector2 offset;  // in the bone's space

  void SetBone(SkeletonPlayer* player, std::string_view bone) {
    skeletonPlayer = player;
    boneName = std::string(bone);
  }
  // True when the skeleton has that bone.
  bool valid() const;
  void LateUpdate() override;
};

}  // namespace platform
