// The camera that follows the player's car: it widens the view as the car speeds up and lets the
// car sink towards the bottom of the screen as it flies up, so the road ahead stays in sight.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class CameraFraming;
class VirtualCamera;
}  // namespace platform
namespace vehicles {
class BaseCarModel;
}

namespace road {

class CameraController : public platform::Component {
 public:
  platform::Ref<vehicles::BaseCarModel> car;
  platform::Ref<platform::VirtualCamera> virtualCam;
  platform::Ref<platform::CameraFraming> transposer;
  float maxZoomSpeed = 50.0f;
  float minZoomSpeed = 10.0f;
  float minZoom = 15.0f;
  float maxZoom = 20.0f;
  float zoomSmooth = 0.05f;

  // The view size aimed at for a speed.
  float ZoomTarget(float speed) const;
  // How far up the screen the car is framed (0..1 from the bottom) for its height above the road:
  // 0.3 on the road, rising to 0.8 as the car climbs to maxHeight. A car without a height range
  // stays framed as on the road.
  static float FramingY(float carHeight, float maxHeight);

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace road
