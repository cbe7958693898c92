#include "missions/fire/fire_auto_player.h"

#include <cmath>

#include "missions/fire/fire_stop.h"
#include "missions/fire/fire_truck.h"
#include "missions/kit/mission_setup.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

using namespace platform;

namespace missions::fire {

namespace {
constexpr float kFingerSpeed = 9.0f;  // units per second a finger carries the nozzle
constexpr float kAimBack = 2.4f;      // how far in front of a flame the nozzle is held
}  // namespace

void FireAutoPlayer::Update() {
  double now = world().time().time;
  if (!truck_) truck_ = kit::PlayerVehicle<FireTruck>();
  FireTruck* truck = truck_.Get();
  FireStopTrigger* stop = truck ? truck->FireStop.Get() : nullptr;
  if (!stop) {
    phase_ = Phase::Idle;
    holding_ = false;
    drag_.Cancel();
    return;
  }
  if (phase_ == Phase::Idle) {
    phase_ = Phase::Hydrant;
    next_ = now + firstLook;
    shortFirst_ = kit::ChanceOneIn(3);
    letGoOnce_ = kit::ChanceOneIn(3);
  }
  if (phase_ == Phase::Hydrant) PlayHydrant(*truck, now);
  else PlayNozzle(*truck, now);
}

void FireAutoPlayer::PlayHydrant(FireTruck& truck, double now) {
  RearNozle* rear = truck.rearDragHandle.Get();
  FireStopTrigger* stop = truck.FireStop.Get();
  Hydrant* hydrant = stop ? stop->hydrant.Get() : nullptr;
  if (!rear || !hydrant) return;
  if (rear->Attached()) {
    phase_ = Phase::Nozzle;
    next_ = now + 0.8;
    return;
  }
  if (drag_.Active()) {
    if (drag_.Step()) next_ = now + 0.8;
    return;
  }
  if (now < next_ || rear->DragBlocked) return;
  Vector2 end = rear->transform().position().xy();
  Vector2 from = end - rear->offset;
  Vector2 to = hydrant->AttachmentPoint() - rear->offset;
  if (shortFirst_) {
    // Let go half way: the hose winds back and is taken again.
    shortFirst_ = false;
    to = (from + to) * 0.5f + Vector2{0.0f, 1.2f};
  }
  drag_.Begin(rear, from, to, 36, 8);
}

void FireAutoPlayer::PlayNozzle(FireTruck& truck, double now) {
  FrontNozzle* front = truck.frontDragHandle.Get();
  FireStopTrigger* stop = truck.FireStop.Get();
  House* house = stop ? stop->house.Get() : nullptr;
  if (!front || !house) return;
  if (truck.MissionComplete) {
    if (holding_) front->OnDrop(finger_, nullptr);
    holding_ = false;
    return;
  }
  if (!holding_) {
    if (now < next_ || front->DragBlocked) return;
    finger_ = front->transform().position().xy() - front->offset;
    front->OnClickStarted(finger_);
    holding_ = front->IsDragging;
    heldSince_ = now;
    return;
  }
  // In front of the first flame still burning, sweeping up and down over it.
  Fire* aim = nullptr;
  for (auto& f : house->Flames) {
    if (Fire* fire = f.Get(); fire && fire->Burning()) {
      aim = fire;
      break;
    }
  }
  if (!aim) return;
  sweep_ += Time::deltaTime() * 3.0f;
  Vector2 flame = aim->transform().position().xy();
  Vector2 want = Vector2{flame.x - kAimBack, flame.y + 0.35f + 0.55f * std::sin(sweep_)} - front->offset;
  Vector2 d = want - finger_;
  float m = std::sqrt(d.x * d.x + d.y * d.y);
  float step = kFingerSpeed * Time::deltaTime();
  finger_ = m <= step ? want : finger_ + d * (step / m);
  front->OnDrag(finger_);
  if (letGoOnce_ && now - heldSince_ > 3.0) {
    // A child lets go once: the nozzle winds back, the flames burn on down, it is taken again.
    letGoOnce_ = false;
    front->OnDrop(finger_, nullptr);
    holding_ = false;
    next_ = now + 1.5;
  }
}

}  // namespace missions::fire
