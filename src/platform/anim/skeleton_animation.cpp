/*
 * Steps a skeleton from the frame callbacks and submits its slots as quads, either whole or as two
 * ranges. While split, this component's own Draw does nothing; the two child renderers call back
 * into DrawSlots with their ranges, so no slot is drawn twice. The children hold no pose of their
 * own and read everything from this component.
 */
#include "platform/anim/skeleton_animation.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {

namespace {
class ContextSink final : public QuadSink {
 public:
  explicit ContextSink(DrawContext& ctx) : ctx_(ctx) {}
  void Submit(Texture* texture, const Vertex* vertices, int quadCount) override {
    ctx_.SubmitQuads(texture, vertices, quadCount);
  }

 private:
  DrawContext& ctx_;
};
}  // namespace

void SkeletonAnimation::Awake() {
  if (skeletonData) Initialize(false);
}

void SkeletonAnimation::Update() { StepFrame(); }

// Only forgets the part pointers; the child objects are not destroyed here.
void SkeletonAnimation::OnDestroy() { split_ = {}; }

void SkeletonAnimation::OnInitialized() {
  if (split_) Unsplit();
}

SkeletonSplit SkeletonAnimation::Split(std::string_view slotName) {
  // Removes earlier parts first, so a failed split leaves the skeleton drawn whole even if it was
  // split before.
  Unsplit();
  if (!valid()) return {};
  int at = skeleton().FindSlotIndex(slotName);
  if (at < 0) {
    Log::Error("skeleton ", skeletonData->name, ": cannot split at unknown slot '", slotName, "'");
    return {};
  }
  // Splitting eight slots at index 3 gives the back [0, 3) and the front [3, 8). Sorting values
  // are copied once, so later changes on this component do not reach the parts.
  auto make = [&](const char* suffix, int first, int end) {
    GameObject* go = world().CreateGameObject(gameObject().name + suffix, &transform());
    go->SetLayer(gameObject().layer());
    auto* part = go->AddComponent<SkeletonPartRenderer>();
    part->source = this;
    part->firstSlot = first;
    part->endSlot = end;
    part->sortingLayer = sortingLayer;
    part->sortingOrder = sortingOrder;
    part->space = space;
    return part;
  };
  split_.back = make(" back", 0, at);
  split_.front = make(" front", at, SlotCount());
  return split_;
}

void SkeletonAnimation::Unsplit() {
  if (split_.back) world().Destroy(&split_.back->gameObject());
  if (split_.front) world().Destroy(&split_.front->gameObject());
  split_ = {};
}

Bounds SkeletonAnimation::GetBounds() const { return SlotBounds(0, SlotCount()); }

void SkeletonAnimation::Draw(DrawContext& ctx) {
  if (split_) return;
  DrawSlots(ctx, 0, SlotCount());
}

void SkeletonAnimation::DrawSlots(DrawContext& ctx, int first, int end) {
  ContextSink sink(ctx);
  EmitQuads(first, end, Color::white(), ctx.pixelsPerUnit(), sink);
}

Bounds SkeletonPartRenderer::GetBounds() const {
  SkeletonAnimation* src = source.Get();
  // Without its source the part reports bounds with no extent at its own position.
  if (!src) return {transform().position(), {}};
  return src->SlotBounds(firstSlot, endSlot);
}

void SkeletonPartRenderer::Draw(DrawContext& ctx) {
  if (SkeletonAnimation* src = source.Get()) src->DrawSlots(ctx, firstSlot, endSlot);
}

}  // namespace platform
