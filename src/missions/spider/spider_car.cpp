/*
 * Turns taps into aimed shots while holding the car still. A stop's job calls Begin, which
 * switches the controller's own object on; each tap then goes through OnPointerDown to the stop's
 * Shoot, which calls back AimAt and Muzzle on the car. End switches the object off again and hands
 * the car back.
 */
#include "missions/spider/spider_car.h"

#include <algorithm>
#include <cmath>

#include "missions/spider/spider_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace missions::spider {

namespace {
constexpr float kDegrees = 57.2957795f;
}

// The clamp works on atan2's -180..180 range: with limits -15..85 a target straight up gives 85,
// one behind and slightly above also 85, but one behind and slightly below gives -15. Equal points
// have no direction and count as 0.
float AimAngle(Vector2 from, Vector2 to, float minAngle, float maxAngle) {
  Vector2 d = to - from;
  if (d.x == 0.0f && d.y == 0.0f) return std::clamp(0.0f, minAngle, maxAngle);
  return std::clamp(std::atan2(d.y, d.x) * kDegrees, minAngle, maxAngle);
}

// --- SpiderCar ---------------------------------------------------------------------------------------

void SpiderCar::AimAt(Vector2 world) {
  GameObject* g = gun.Get();
  if (!g) return;
  float bodyTurn = transform().rotation();
  // The limits belong to the body, so they turn with it. With the body at 10 degrees, -15..85
  // becomes -5..95 in the world, and taking 10 off again gives the gun's local angle.
  aim_ = AimAngle(g->transform().position().xy(), world, minAim + bodyTurn, maxAim + bodyTurn) - bodyTurn;
  g->transform().SetLocalRotation(aim_);
}

Vector2 SpiderCar::Muzzle() const {
  if (GameObject* g = gun.Get()) return g->transform().TransformPoint(Vector2{muzzle, 0.0f});
  return transform().TransformPoint(Vector2{1.0f, 1.8f});
}

// --- WebController ----------------------------------------------------------------------------------

void WebController::Begin(SpiderStop& at, SpiderCar& vehicle) {
  stop = &at;
  car = &vehicle;
  Car = vehicle.Model;
  Active = true;
  if (vehicles::CarControlManager* m = vehicle.CarControll.Get()) m->DisableAutopilot();
  gameObject().SetActive(true);
}

void WebController::End() {
  Active = false;
  if (vehicles::CarModel* m = Car.Get()) m->Move(0.0f);
  stop = nullptr;
  gameObject().SetActive(false);
}

bool WebController::OnPointerDown(PointerEventData& e) {
  SpiderStop* s = stop.Get();
  SpiderCar* c = car.Get();
  Camera* cam = Camera::main();
  if (!Active || !s || !c || !cam) return true;
  // Must come before Shoot: a miss without a strand object lands inside Shoot and clears the
  // touched flag so that the hint can return.
  s->Touched();
  s->Shoot(*c, cam->ScreenToWorldPoint({e.position.x, e.position.y, 0.0f}).xy());
  return true;
}

void WebController::FixedUpdate() {
  vehicles::CarModel* m = Car.Get();
  if (!Active || !m) return;
  // The car stands still while it shoots.
  m->InitialDirection = 0.0f;
  m->AutoBalance(m->AutopilotOrientation());
  m->Move(0.0f);
  m->Brake();
}

}  // namespace missions::spider
