/*
 * Carries a broken car from pick-up to delivery. The pick-up job lowers the car behind the truck,
 * turns its physics on and has the truck connect it; the delivery job takes it off the rope and
 * slides it into the garage. Both jobs move the car with TweenTo, which switches physics off and
 * leaves it off. The jobs are coroutines, so they hold the truck and car through Ref and check
 * these again after waiting, as either may be destroyed meanwhile.
 */
#include "missions/tow/tow_stops.h"

#include <algorithm>
#include <cmath>

#include "missions/tow/tow_truck.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tween/tween.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::tow {

namespace {
shell::AudioController* Audio() { return shell::AudioController::Instance(); }
}  // namespace

// --- DamagedCar ----------------------------------------------------------------------------------

Rigidbody2D* DamagedCar::Body() const { return body.Get(); }

Vector2 DamagedCar::EyePosition() const {
  Rigidbody2D* b = Body();
  return b ? b->GetRelativePoint(eyeLocal) : transform().position().xy();
}

// Ties the car's eye to a point on the hook. An earlier hinge is dropped first, so the car hangs
// on one joint at most; without a body it ends up untied.
void DamagedCar::ConnectToRope(Rigidbody2D& hook, Vector2 hookLocal) {
  DisconectHinge();
  Rigidbody2D* b = Body();
  if (!b) return;
  auto* hinge = b->gameObject().AddComponent<HingeJoint2D>();
  hinge->SetAnchor(eyeLocal);
  // Must be off, or the joint would work out its own connected anchor in place of hookLocal.
  hinge->SetAutoConfigureConnectedAnchor(false);
  hinge->SetConnectedAnchor(hookLocal);
  hinge->SetConnectedBody(&hook);
  hinge_ = hinge;
}

void DamagedCar::DisconectHinge() {
  if (HingeJoint2D* h = hinge_.Get()) {
    // Disabling first stops the joint pulling at once, even if the destruction takes effect later.
    h->SetEnabled(false);
    world().Destroy(h);
  }
  hinge_ = nullptr;
}

void DamagedCar::SetPhysics(bool on) {
  auto set = [on](Rigidbody2D* rb) {
    if (!rb) return;
    // Speeds are cleared in both directions, so a car whose physics comes back on starts from
    // rest, not with the motion it had before.
    rb->SetVelocity({});
    rb->SetAngularVelocity(0.0f);
    rb->SetSimulated(on);
  };
  set(Body());
  for (auto& w : wheels) set(w.Get());
}

void DamagedCar::Lose() {
  for (auto& w : wheels) {
    if (Rigidbody2D* rb = w.Get()) rb->SetAngularDrag(10.0f);
  }
  // Raises a low drag to 1 but never lowers a higher one: a drag of 3.2 stays 3.2.
  if (Rigidbody2D* b = Body()) b->SetDrag(std::max(b->drag(), 1.0f));
}

Routine DamagedCar::TweenTo(Vector2 to) {
  Rigidbody2D* carBody = Body();
  if (!carBody) co_return;
  // Simulation would fight the positions written below. It is not turned back on here, so a caller
  // that wants the car to roll again must call SetPhysics(true).
  SetPhysics(false);
  Vector2 from = carBody->position();
  float fromRotation = carBody->rotation();
  // The wheels keep their places on the upright car.
  Vector2 offsets[2];
  for (int i = 0; i < 2; ++i) {
    Rigidbody2D* w = wheels[i].Get();
    // Stored in the body's own frame, so a car that starts tilted still gets its wheels back in
    // the right places as it is turned upright.
    offsets[i] = w ? carBody->GetPoint(w->position()) : Vector2{};
  }
  Ref<DamagedCar> self = this;
  for (float t = 0.0f; t < tweenTime;) {
    co_await Wait::Frames(1);
    if (!self) co_return;
    t += world().time().deltaTime;
    float f = std::min(1.0f, t / tweenTime);
    // Eases in and out: a quarter of the time gives 0.0625 * 2.5, about 0.16 of the way, and half
    // the time gives 0.5. Clamping f to 1 makes the last step land exactly on the target, with
    // rotation 0.
    float e = f * f * (3.0f - 2.0f * f);
    Vector2 at = from + (to - from) * e;
    float rotation = fromRotation * (1.0f - e);
    if (Rigidbody2D* b = Body()) {
      b->SetPosition(at);
      b->SetRotation(rotation);
      float r = rotation * 3.14159265f / 180.0f;
      for (int i = 0; i < 2; ++i) {
        if (Rigidbody2D* w = wheels[i].Get()) {
          Vector2 o = offsets[i];
          // Turns the stored offset by the current angle, since the hinges are not simulated and
          // cannot carry the wheels along.
          w->SetPosition(at + Vector2{o.x * std::cos(r) - o.y * std::sin(r), o.x * std::sin(r) + o.y * std::cos(r)});
        }
      }
    }
  }
}

// --- pick-up ---------------------------------------------------------------------------------------

bool EvacuatorStopTrigger::Serves(vehicles::Vehicle& vehicle) {
  auto* truck = dynamic_cast<Evacuator*>(&vehicle);
  // A truck that already tows a car is turned down here, while the delivery trigger turns down one
  // that tows none.
  if (!truck || truck->CarAttached()) return false;
  CurrentEvacuator = truck;
  return true;
}

Routine EvacuatorStopTrigger::Job() {
  Evacuator* truck = CurrentEvacuator.Get();
  DamagedCar* car = brokenCar.Get();
  if (!truck || !car || !car->Body()) {
    Log::Error("EvacuatorStopTrigger: ", gameObject().name, " lacks its truck or car; the stop ends at once");
    co_return;
  }
  truck->PrepareJob();
  truck->SetPedalVisible(false);
  Ref<Evacuator> truckRef = truck;
  Ref<DamagedCar> carRef = car;
  // The car comes down onto the road behind the truck; from now on it belongs to no tile (a tile
  // left behind may be switched off while the car is towed on).
  float ground = transform().position().y - 0.75f;
  Vector2 down{truck->transform().position().x - behind, ground};
  car->transform().SetParent(nullptr);
  car->transform().SetPosition({down.x, down.y + 2.5f, 0.0f});
  car->gameObject().SetActive(true);
  car->SetPhysics(false);
  // Stops 0.02 above the road so the wheels do not start inside it; the half second after physics
  // comes on lets the car settle before it is hooked.
  co_await car->TweenTo(down + Vector2{0.0f, 0.02f});
  if (!carRef || !truckRef) co_return;
  carRef->SetPhysics(true);
  co_await Wait::Seconds(0.5f);
  if (!carRef || !truckRef) co_return;
  co_await truckRef->ConnectCar(*carRef.Get(), StopIndex());
  if (Evacuator* t = truckRef.Get()) t->SetPedalVisible(true);
}

// --- delivery --------------------------------------------------------------------------------------

bool EvacuatorDeliveryTrigger::Serves(vehicles::Vehicle& vehicle) {
  auto* truck = dynamic_cast<Evacuator*>(&vehicle);
  if (!truck || !truck->CarAttached()) return false;
  CurrentEvacuator = truck;
  return true;
}

Routine EvacuatorDeliveryTrigger::Job() {
  Evacuator* truck = CurrentEvacuator.Get();
  DamagedCar* car = truck ? truck->CurrentDamagedCar.Get() : nullptr;
  if (!truck || !car || !movePoint) co_return;  // the car was lost on the way
  truck->SetPedalVisible(false);
  Ref<DamagedCar> carRef = car;
  Ref<Evacuator> truckRef = truck;
  // Read before DisconectCar, so the reported peak does not depend on what letting go does to the
  // truck's tension; 41.6 is reported as 42.
  int peak = static_cast<int>(std::lround(truck->PeakTension()));
  truck->DisconectCar();
  Report::Event("car_delivered", {{"stop", StopIndex()}, {"deliveries", ++truck->DeliveryCount}, {"peak", peak}});
  // Into its garage, on the road where it stands.
  Vector2 park = movePoint->transform().position().xy();
  // Keeping the body's own height makes the slide purely horizontal.
  if (Rigidbody2D* b = car->Body()) park.y = b->position().y;
  co_await car->TweenTo(park);
  if (!carRef) co_return;
  if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::FireworksWin);
  if (GameObject* mark = checkmark.Get()) {
    mark->SetActive(true);
    mark->transform().SetLocalScale({0.2f, 0.2f, 1.0f});
    Tween::Scale(mark->transform(), Vector3{1.0f, 1.0f, 1.0f}, 0.4f).SetEase(Ease::OutBack);
  }
  co_await Wait::Seconds(1.5f);
  if (Evacuator* t = truckRef.Get()) t->SetPedalVisible(true);
}

}  // namespace missions::tow
