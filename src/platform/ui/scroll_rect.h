// A scroll view: the content (a child of the viewport) follows the finger, glides on after release
// and slows down (inertia), and springs back when pulled past its edges (elasticity).
//
// Motion runs each frame on real time, so a paused game still scrolls. While the content is in
// bounds and gliding, its velocity decays by decelerationRate per second (0.135: about 86 % of the
// speed gone after one second); out of bounds, it is pulled back with a critically damped spring
// that settles in about `elasticity` seconds.
#pragma once

#include "platform/core/events.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace platform {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component {
 public:
  enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // its own rectangle when unset
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Event<Vector2> onValueChanged;  // the normalised position

  // Canvas units per second.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  // 0 at the left or bottom edge of the content, 1 at the right or top edge.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 p);

  bool OnPointerDown(PointerEventData& e) override;
  bool OnBeginDrag(PointerEventData& e) override;
  bool OnDrag(PointerEventData& e) override;
  bool OnEndDrag(PointerEventData& e) override;
  void Awake() override;
  void LateUpdate() override;

  // Advances the motion by dt seconds (LateUpdate calls it with the real frame time).
  void Step(float dt);

 private:
  RectTransform* View();
  // Content and view rectangles in the viewport's local space, for the content's current
  // anchored position.
  bool Rects(Rect& contentRect, Rect& viewRect);
  // How far the content must move to be back in bounds (zero when in bounds).
  Vector2 Offset(Vector2 delta = {});
  bool PointerInView(Vector2 screen, Vector2& local);
  void UpdateScrollbars();

  bool dragging_ = false;
  Vector2 velocity_;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 prevPosition_;
  Vector2 lastNormalized_{-1, -1};
};

}  // namespace platform
