/*
 * Steers a car along x towards a destination, one decision per physics step. The signed distance
 * selects full drive, speed control or braking, and a magnet pull helps when the car is too high,
 * too fast or nearly there.
 */
#include "road/autopilot.h"

#include <cmath>

#include "vehicles/car_model.h"

namespace road {

namespace {
float SignOf(float x) { return x >= 0.0f ? 1.0f : -1.0f; }
}  // namespace

void Autopilot::Initialize(vehicles::BaseCarModel* model) {
  if (auto* car = dynamic_cast<vehicles::CarModel*>(model)) Car = car;
}

// Without a car this returns 0, the same value as having arrived.
float Autopilot::DistanceToDestination() const {
  vehicles::CarModel* car = Car.Get();
  return car ? car->transform().position().x - destination.x : 0.0f;
}

float Autopilot::InputFor(float d, float speed) const {
  if (std::fabs(d) <= stopDistance) return 0.0f;
  if (std::fabs(d) > fullDistance) return SignOf(-d);
  // Between 5 and 15 units out, speed decides: at d -8, speed 12 gives -1 to slow down, while
  // speed 6 gives +1 to keep approaching.
  if (speed > stopingSpeed) return SignOf(d);
  return -SignOf(d);
}

void Autopilot::MoveToDestination() {
  vehicles::CarModel* car = Car.Get();
  if (!car) return;
  float d = DistanceToDestination();
  car->AutoBalance(car->AutopilotOrientation());
  car->InitialDirection = 0.0f;
  if (car->CarHeight() > 10.0f && !car->Grounded && std::fabs(d) > stopDistance) {
    car->MagnetTowards(destination);
    car->ConfineRotationAngles();
  }
  if (car->Speed() > car->MagnetSpeed() * 1.1f) {
    car->MagnetTowards(destination);
    car->ConfineRotationAngles();
  }
  if (std::fabs(d) > stopDistance) {
    car->Move(InputFor(d, car->Speed()));
  } else {
    car->Brake();
    car->Move(0.0f);
    if (std::fabs(d) < stopDistance * 0.5f) car->MagnetTowards(destination);
  }
  car->SetWheelDrag(autopilotDrag);
}

}  // namespace road
