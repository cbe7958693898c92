/*
 * Eases the camera's zoom towards a speed-based target and sets the car's screen height directly,
 * each physics step.
 */
#include "road/camera_controller.h"

#include "platform/camera/virtual_camera.h"
#include "platform/math/mathf.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace road {

// maxZoomSpeed is the width of the range above minZoomSpeed, not its end: with the defaults, speed
// 35 gives 17.5 and the full 20 comes at 60.
float CameraController::ZoomTarget(float speed) const {
  float range = maxZoomSpeed != 0.0f ? maxZoomSpeed : 1.0f;
  return Mathf::Lerp(minZoom, maxZoom, Mathf::Clamp((speed - minZoomSpeed) / range, 0.0f, 1.0f));
}

float CameraController::FramingY(float carHeight, float maxHeight) {
  float t = maxHeight > 0.0f ? Mathf::Clamp((maxHeight - carHeight) / maxHeight, 0.0f, 1.0f) : 1.0f;
  // The framing counts from the bottom of the screen: 0.7 from the top is 0.3 from the bottom.
  return 1.0f - Mathf::Lerp(0.2f, 0.7f, t);
}

void CameraController::Start() {
  if (!transposer) {
    if (VirtualCamera* v = virtualCam.Get()) transposer = v->framing();
  }
}

void CameraController::FixedUpdate() {
  vehicles::BaseCarModel* c = car.Get();
  VirtualCamera* v = virtualCam.Get();
  if (!c || !v) return;
  // Closes 5% of the remaining gap per step, so 15 moves to 15.25 when the target is 20.
  v->lens.orthographicSize = Mathf::Lerp(v->lens.orthographicSize, ZoomTarget(c->Speed()), zoomSmooth);
  if (CameraFraming* f = transposer.Get()) f->screenY = FramingY(c->CarHeight(), c->MaxHeight());
}

}  // namespace road
