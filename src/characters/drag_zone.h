// A box slightly smaller than the visible screen: a dragged character flung out of it bounces
// back at a third of its horizontal speed and stops following the finger until pressed again.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class BoxCollider2D;
class Camera;
class Collider2D;
}  // namespace platform

namespace characters {

class DragZone : public platform::Component {
 public:
  platform::Ref<platform::BoxCollider2D> dragZone;  // a trigger box on this object when unset
  platform::Ref<platform::Camera> cam;              // the main camera when unset
  float padding = 0.05f;                            // of the view left out on each axis

  void Awake() override;
  void Update() override;
  void OnTriggerExit2D(platform::Collider2D* other) override;

  // Sizes the box to the camera's view less the padding.
  void FitToView();
};

}  // namespace characters
