/*
 * Holds and changes one skeleton's pose. Apply, BlendFrom and the setup methods write local bone
 * values; world transforms stay as they were until UpdateWorldTransform, so call it after posing
 * and before reading positions. A slot's attachment is kept as a name id plus the result of
 * looking it up in the current skin, and the two must change together.
 */
#include "platform/anim/skeleton.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace platform {

float Bone::WorldRotation() const { return std::atan2(world.b, world.a) * Mathf::Rad2Deg; }

// These are the lengths of the two axes, so a mirrored bone still reports a positive scale.
Vector2 Bone::WorldScale() const {
  return {std::sqrt(world.a * world.a + world.b * world.b), std::sqrt(world.c * world.c + world.d * world.d)};
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) data_ = std::make_shared<SkeletonData>();
  bones_.resize(data_->bones.size());
  // Bones and slots point into the shared data, which data_ keeps alive as long as the skeleton.
  for (size_t i = 0; i < bones_.size(); ++i) {
    bones_[i].data = &data_->bones[i];
    bones_[i].parent = data_->bones[i].parent;
  }
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data = &data_->slots[i];
    slots_[i].bone = data_->slots[i].bone;
  }
  skin_ = data_->DefaultSkin();
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  int i = data_->FindBone(name);
  return i >= 0 ? &bones_[static_cast<size_t>(i)] : nullptr;
}
const Bone* Skeleton::FindBone(std::string_view name) const {
  int i = data_->FindBone(name);
  return i >= 0 ? &bones_[static_cast<size_t>(i)] : nullptr;
}
Slot* Skeleton::FindSlot(std::string_view name) {
  int i = data_->FindSlot(name);
  return i >= 0 ? &slots_[static_cast<size_t>(i)] : nullptr;
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = slots_[i].data->color;
    SetAttachment(static_cast<int>(i), slots_[i].data->attachment);
  }
}

// One pass is enough only if each parent stands before its children in bones_; a child placed
// earlier would use its parent's old transform.
void Skeleton::UpdateWorldTransform() {
  for (Bone& b : bones_) {
    Affine2 local = Affine2::TRS({b.x, b.y}, b.rotation, {b.scaleX, b.scaleY});
    b.world = b.parent >= 0 ? bones_[static_cast<size_t>(b.parent)].world * local : local;
  }
}

bool Skeleton::SetSkin(std::string_view name) {
  const SkinData* s = data_->FindSkin(name);
  if (!s) return false;
  skin_ = s;
  // The name ids stay and only their attachments are looked up again, so a slot goes on showing
  // the same name in the new skin.
  for (Slot& slot : slots_) {
    slot.attachment = data_->ResolveAttachment(skin_, slot.data->index, slot.attachmentName);
  }
  return true;
}

void Skeleton::SetAttachment(int slot, int nameId) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
  Slot& s = slots_[static_cast<size_t>(slot)];
  // Skipping the lookup is right because SetSkin resolves the slots again itself. A name that
  // found no attachment is looked up each time.
  if (s.attachmentName == nameId && (s.attachment || nameId < 0)) return;
  s.attachmentName = nameId;
  s.attachment = data_->ResolveAttachment(skin_, slot, nameId);
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachmentName) {
  int s = data_->FindSlot(slot);
  if (s < 0) return false;
  if (attachmentName.empty()) {
    SetAttachment(s, -1);
    return true;
  }
  int id = data_->FindAttachmentName(attachmentName);
  if (id < 0) return false;
  SetAttachment(s, id);
  return true;
}

// Rotate, translate and scale keys are relative to the setup pose, while colours are absolute.
// With a setup rotation of 30, a key of 20, the bone at 30 and alpha 0.5, the result is 40. Scale
// keys multiply: setup 2 and key 1.5 aim at 3.
void Skeleton::Apply(const Animation& animation, float time, float alpha) {
  float v[4];
  for (const Timeline& tl : animation.timelines) {
    if (!tl.Sample(time, v)) continue;
    switch (tl.kind) {
      case TimelineKind::Rotate: {
        Bone& b = bones_[static_cast<size_t>(tl.target)];
        b.rotation += (b.data->rotation + v[0] - b.rotation) * alpha;
        break;
      }
      case TimelineKind::Translate: {
        Bone& b = bones_[static_cast<size_t>(tl.target)];
        b.x += (b.data->x + v[0] - b.x) * alpha;
        b.y += (b.data->y + v[1] - b.y) * alpha;
        break;
      }
      case TimelineKind::Scale: {
        Bone& b = bones_[static_cast<size_t>(tl.target)];
        b.scaleX += (b.data->scaleX * v[0] - b.scaleX) * alpha;
        b.scaleY += (b.data->scaleY * v[1] - b.scaleY) * alpha;
        break;
      }
      case TimelineKind::Attachment:
        // A name cannot be blended, so it switches at half weight; v[0] carries the name id.
        if (alpha >= 0.5f) SetAttachment(tl.target, static_cast<int>(v[0]));
        break;
      case TimelineKind::Color: {
        Slot& s = slots_[static_cast<size_t>(tl.target)];
        s.color = Color::Lerp(s.color, Color(v[0], v[1], v[2], v[3]), alpha);
        break;
      }
    }
  }
}

void Skeleton::SavePose(SkeletonPose& out) const {
  out.bones.resize(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    const Bone& b = bones_[i];
    out.bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  out.slotColors.resize(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) out.slotColors[i] = slots_[i].color;
}

void Skeleton::BlendFrom(const SkeletonPose& from, float alpha) {
  // The poses are matched by index, so one with other counts is ignored. At alpha 0.25, a saved x
  // of 10 and a current x of 20 give 12.5.
  if (from.bones.size() != bones_.size() || from.slotColors.size() != slots_.size()) return;
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    const SkeletonPose::BonePose& f = from.bones[i];
    b.x = f.x + (b.x - f.x) * alpha;
    b.y = f.y + (b.y - f.y) * alpha;
    b.rotation = f.rotation + (b.rotation - f.rotation) * alpha;
    b.scaleX = f.scaleX + (b.scaleX - f.scaleX) * alpha;
    b.scaleY = f.scaleY + (b.scaleY - f.scaleY) * alpha;
  }
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = Color::Lerp(from.slotColors[i], slots_[i].color, alpha);
  }
}

}  // namespace platform
