/*
 * Draws a skeleton on a UI canvas by turning its quads into indexed triangles. DrawGraphic sends
 * the slots' quads through a sink that borrows the component's index list, so the list carries
 * over from one draw to the next.
 */
#include "platform/anim/skeleton_graphic.h"

#include "platform/core/transform.h"

namespace platform {

namespace {
class UiSink final : public QuadSink {
 public:
  UiSink(const UiDrawContext& ui, std::vector<int>& indices) : ui_(ui), indices_(indices) {}
  void Submit(Texture* texture, const Vertex* vertices, int quadCount) override {
    // Two triangles per quad, indices grown once and reused.
    size_t need = static_cast<size_t>(quadCount) * 6;
    // Quad q uses vertices 4q to 4q + 3, so quad 1 adds 4, 5, 6, 4, 6, 7. The list never shrinks;
    // a smaller draw uses only its front part.
    for (size_t q = indices_.size() / 6; indices_.size() < need; ++q) {
      int b = static_cast<int>(q * 4);
      for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(b + k);
    }
    ui_.Triangles(texture, vertices, quadCount * 4, indices_.data(), quadCount * 6);
  }

 private:
  const UiDrawContext& ui_;
  std::vector<int>& indices_;
};
}  // namespace

Affine2 SkeletonGraphic::SkeletonToWorld() const {
  return transform().WorldMatrix() * Affine2{scale, 0, 0, scale, 0, 0};
}

void SkeletonGraphic::Awake() {
  Graphic::Awake();
  if (skeletonData) Initialize(false);
}

void SkeletonGraphic::Update() { StepFrame(); }

void SkeletonGraphic::DrawGraphic(UiDrawContext& ui) {
  Color c = color * stateTint;
  c.a *= ui.alpha;
  // Nothing is emitted once the combined alpha reaches zero.
  if (c.a <= 0.0f) return;
  // Draw-space units to output pixels: 1 for an overlay canvas, the camera's for the others.
  float ppu = ui.ctx ? ui.ctx->pixelsPerUnit() : 1.0f;
  UiSink sink(ui, indices_);
  EmitQuads(0, SlotCount(), c, ppu, sink);
}

bool SkeletonGraphic::HitTest(Vector2 drawPoint) { return valid() && SlotBounds(0, SlotCount()).Contains(drawPoint); }

}  // namespace platform
