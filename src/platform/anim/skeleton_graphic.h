// A skeleton on a UI canvas (the selection screens' animated drivers). It is a Graphic of the
// canvas: drawn in hierarchy order with the canvas's alpha, clipping and sorting. The skeleton's
// origin stands at its RectTransform's pivot and one skeleton unit is `scale` canvas units.
//
//   RectTransform* rt = CreateUIElement("driver", canvasTransform);
//   auto* g = rt->gameObject().AddComponent<SkeletonGraphic>();
//   g->scale = 120.0f;
//   g->startingAnimation = "idle";
//   g->Initialize(data);
#pragma once

#include "platform/anim/skeleton_player.h"
#include "platform/ui/canvas.h"

namespace platform {

class SkeletonGraphic : public Graphic, public SkeletonPlayer {
 public:
  SkeletonGraphic() : SkeletonPlayer(static_cast<Component&>(*this)) {}

  float scale = 100.0f;  // canvas units per skeleton unit

  Affine2 SkeletonToWorld() const override;
  void DrawGraphic(UiDrawContext& ui) override;
  // Inside the pictures' box (when raycastTarget is set).
  bool HitTest(Vector2 drawPoint) override;

  void Awake() override;
  void Update() override;

 private:
  std::vector<int> indices_;
};

}  // namespace platform
