// The autopilot: drives the player's car to a stop's position and holds it there while the stop
// runs. The control manager switches it on (ActivateAutopilot) and off (ActivatePlayerControll);
// it works in the physics step.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "vehicles/vehicle_controller.h"

namespace vehicles {
class BaseCarModel;
class CarModel;
}  // namespace vehicles

namespace road {

class Autopilot : public platform::Component, public vehicles::IAutopilot {
 public:
  static constexpr float autopilotDrag = 10.0f;
  float stopingSpeed = 10.0f;
  float stopDistance = 5.0f;
  float fullDistance = 15.0f;
  platform::Vector2 destination{0.0f, 0.0f};
  platform::Ref<vehicles::CarModel> Car;

  // Takes the model when it is a wheel-driven car; any other model is not driven (Car stays).
  void Initialize(vehicles::BaseCarModel* model) override;
  void SetDestination(platform::Vector3 d) override { destination = {d.x, d.y}; }
  // The car's x minus the destination's: negative while the car is left of it.
  float DistanceToDestination() const;
  // The drive input this step would give at a signed distance and speed (-1, 0 or +1).
  float InputFor(float distance, float speed) const;
  void MoveToDestination();
  void FixedUpdate() override { MoveToDestination(); }
};

}  // namespace road
