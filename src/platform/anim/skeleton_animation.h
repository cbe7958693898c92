// A skeleton in the world: plays its animation state each frame, poses its skeleton and draws
// every slot's attachment as a textured quad on its bone, tinted by the slot colour, in one Draw
// call with one sorting layer and order.
//
// Split drawing: Split(slot) hands the drawing to two part renderers on child objects, the slots
// before that slot in `back`, the slot and the rest in `front`, each with its own sorting order (a
// rider's far leg behind the motorbike, the rest of the rider in front of it).
//
//   auto* anim = go->AddComponent<SkeletonAnimation>();
//   anim->Initialize(LoadSkeletonNow("skeletons/test_figure/test_figure.skeleton.json"));
//   anim->SetAnimation("walk", true)->timeScale = 5.0f / 3.0f;
//   anim->state().onComplete += [](TrackEntry& e) { ... };
#pragma once

#include "platform/anim/skeleton_player.h"
#include "platform/render/drawable.h"

namespace platform {

class SkeletonPartRenderer;

struct SkeletonSplit {
  SkeletonPartRenderer* back = nullptr;
  SkeletonPartRenderer* front = nullptr;
  explicit operator bool() const { return back && front; }
};

class SkeletonAnimation : public Drawable, public SkeletonPlayer {
 public:
  SkeletonAnimation() : SkeletonPlayer(static_cast<Component&>(*this)) {}

  Affine2 SkeletonToWorld() const override { return transform().WorldMatrix(); }

  // Splits the drawing at a slot; an unknown slot logs an error and leaves it whole. Replacing
  // the data undoes the split (its slots belong to the old data).
  SkeletonSplit Split(std::string_view slotName);
  void Unsplit();
  const SkeletonSplit& split() const { return split_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;
  // Draws slots [first, end): the part renderers use it.
  void DrawSlots(DrawContext& ctx, int first, int end);

 protected:
  void OnInitialized() override;

 private:
  SkeletonSplit split_;
};

// One part of a split skeleton, on a child object of the skeleton's.
class SkeletonPartRenderer : public Drawable {
 public:
  Ref<SkeletonAnimation> source;
  int firstSlot = 0;
  int endSlot = 0;
  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;
};

}  // namespace platform
