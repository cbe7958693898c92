/*
 * Runs a vehicle's life around its driver: a character dropped on it slides into the seat, the
 * player's controls wake on arrival, and from then on the measured acceleration picks the driver's
 * animations and voices. Physics switching and tweened moves act on the container, so they reach
 * whatever hangs under it. A tweened move needs physics switched off first. Trailers keep their
 * own lists of bodies and colliders, gathered once at set-up, and join a towing vehicle through a
 * hinge that is enabled only on attaching.
 */
#include "vehicles/vehicle.h"

#include <cmath>

#include "characters/character_drag_handler.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tween/tween.h"
#include "shell/session_data.h"
#include "vehicles/car_audio.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle_controller.h"

using namespace platform;

namespace vehicles {

// --- drivers and seats --------------------------------------------------------------------------

void SkeletonDriver::PlayAnimation(std::string_view name, bool loop, std::function<void()> onComplete) {
  // Recorded before the rig is looked up, so the request counts even when there is no rig to play
  // it.
  lastAnimation = std::string(name);
  ++animationsStarted;
  auto* anim = GetComponentInChildren<SkeletonAnimation>(true);
  if (!anim || !anim->valid() || !anim->HasAnimation(name)) {
    // Without a rig (or that animation) the reaction still ends, a moment later.
    if (onComplete && !loop) Invoke(std::move(onComplete), 0.5f);
    return;
  }
  TrackEntry* entry = anim->SetAnimation(name, loop);
  if (entry && onComplete && !loop) {
    entry->onComplete += [fn = std::move(onComplete)](TrackEntry&) { fn(); };
  }
}

// Covers the character's whole hierarchy, so limbs with bodies of their own stop as well.
void SkeletonDriver::DeactivatePhysics() {
  for (auto* rb : gameObject().GetComponentsInChildren<Rigidbody2D>(true)) rb->SetSimulated(false);
  for (auto* c : gameObject().GetComponentsInChildren<Collider2D>(true)) c->SetEnabled(false);
}

void SkeletonDriver::SetSortingOrder(int order) {
  if (auto* anim = GetComponentInChildren<SkeletonAnimation>(true)) anim->sortingOrder = order;
}

// Characters without a seat of their own give null, which leaves the vehicle without a driver
// point, and a dropped driver is then refused.
characters::PassengerPoint* DriverPlaces::GetPlace(shell::CharacterType character) const {
  switch (character) {
    case shell::CharacterType::Brom: return placeBrom.Get();
    case shell::CharacterType::Pellin: return placePellin.Get();
    case shell::CharacterType::Mother: return placeMother.Get();
    case shell::CharacterType::Oska: return placeOska.Get();
    default: return nullptr;
  }
}

// --- Vehicle ------------------------------------------------------------------------------------

GameObject& Vehicle::Container() const {
  Transform* parent = gameObject().transform().parent();
  return parent ? parent->gameObject() : gameObject();
}

// A control manager or seat assigned beforehand is kept; only empty references are looked up. The
// model must be found before the start sound, because it decides which audio plays it.
void Vehicle::Initialize() {
  // Outside a road level (the garage) there is no control manager, and the vehicle does without.
  if (!CarControll) CarControll = world().FindObjectOfType<CarControlManager>();
  Model = GetComponent<CarModel>();
  if (!driverPoint) {
    if (DriverPlaces* places = driverPlaces.Get()) {
      driverPoint = places->GetPlace(shell::SessionData::Character().CharacterType);
    }
  }
  (Model ? Model->Audio() : CarAudio::Get()).PlaySound(shell::SoundType::CarStart, false);
}

void Vehicle::Update() {
  if (Driver && Model) AccelerationReaction();
}

// Turns the model's acceleration into one request per frame. The tests run from weakest to
// strongest and a later match overwrites an earlier one, so a hard landing wins over a start or a
// stop. Values between the thresholds request nothing: with a = (-10, 0) the magnitude passes 5
// but x is not below -18, so the current animation goes on.
void Vehicle::AccelerationReaction() {
  // A one-shot reaction holds off all others until its completion callback sets this flag again.
  if (!driverStateComplete) return;
  CarModel* model = Model.Get();
  if (!model) return;
  Vector2 a = model->Acceleration();
  if (a.Magnitude() < startTreshold) {
    RequestDriverState("idle_car", true);
    return;
  }
  Rigidbody2D* rb = model->Body();
  // Without a body the vertical speed counts as 0, which rules out both the rising and the landing
  // reaction.
  float vy = rb ? rb->velocity().y : 0.0f;
  const char* request = nullptr;
  if (a.x > startTreshold) request = "idle_start";
  if (a.x < -accelerationTresholdX) request = "idle_stop";
  // With the model's default maximum height of 20, the car must be above about 6.67 or be
  // levitating.
  if (a.y > accelerationTresholdY && vy > 0.0f && (model->CarHeight() > model->MaxHeight() / 3.0f || model->Levitate)) {
    request = "idle_up";
  }
  // A landing needs a jolt above 10 while still falling faster than 20, near the ground: with the
  // default levitation height of 3, below 6.
  if (std::fabs(a.y) > fallTreshold && vy < -fallVelocity && model->Grounded &&
      model->CarHeight() < 2.0f * model->MinLevitationHeight()) {
    request = "hit";
  }
  if (request) RequestDriverState(request, false);
}

void Vehicle::RequestDriverState(const char* name, bool looped) {
  VehicleDriver* driver = Driver.Get();
  if (!driver) return;
  std::string_view state(name);
  if (state == driverStateName) return;
  // Looped states can be replaced at any time; a one-shot blocks new reactions until it ends.
  driverStateComplete = looped;
  if (looped) {
    driver->PlayAnimation(state, true, nullptr);
    driverStateName = state;
    return;
  }
  Ref<Vehicle> self(this);
  // Returns the driver to the idle loop but leaves driverStateName on the finished one-shot. Under
  // a steady a.x of 8 the start animation therefore plays once, and can play again only after
  // another state has been recorded.
  auto done = [self] {
    Vehicle* v = self.Get();
    if (!v) return;
    if (VehicleDriver* d = v->Driver.Get()) d->PlayAnimation("idle_car", true, nullptr);
    v->driverStateComplete = true;
  };
  shell::CharacterType who = shell::SessionData::Character().CharacterType;
  ICarAudio& audio = Model ? Model->Audio() : CarAudio::Get();
  // A hit borrows the stop animation and returns without recording its name, so a second landing
  // is not ignored as a repeat.
  if (state == "hit") {
    if (!audio.CharVoiceIsPlaying(shell::CharVoiceType::FallHit))
      audio.PlayCharVoice(who, shell::CharVoiceType::FallHit);
    driver->PlayAnimation("idle_stop", false, done);
    return;
  }
  if (state == "idle_up") {
    if (!audio.CharVoiceIsPlaying(shell::CharVoiceType::FlyUp)) audio.PlayCharVoice(who, shell::CharVoiceType::FlyUp);
  }
  driver->PlayAnimation(state, false, done);
  driverStateName = state;
}

void Vehicle::DisablePhysics() {
  GameObject& c = Container();
  for (auto* rb : c.GetComponentsInChildren<Rigidbody2D>(true)) rb->SetSimulated(false);
  for (auto* col : c.GetComponentsInChildren<Collider2D>(true)) col->SetEnabled(false);
  PhysicsEnabled = false;
}

void Vehicle::EnablePhysics() {
  GameObject& c = Container();
  for (auto* rb : c.GetComponentsInChildren<Rigidbody2D>(true)) rb->SetSimulated(true);
  for (auto* col : c.GetComponentsInChildren<Collider2D>(true)) col->SetEnabled(true);
  PhysicsEnabled = true;
  // The driver sits under the container too, and rides without physics of its own.
  if (VehicleDriver* d = Driver.Get()) d->DeactivatePhysics();
}

// Moves the container's origin to the vehicle's bottom without moving the vehicle, so that later
// moves and scaling work from that point. The children are detached first, or they would be
// dragged along.
void Vehicle::RetargetVehicleContainer() {
  Transform* container = gameObject().transform().parent();
  if (!container) return;  // nothing to re-centre
  VirtualCamera* rig = container->gameObject().GetComponentInChildren<VirtualCamera>(true);
  // A copy is needed because detaching changes the container's own child list during the loop.
  std::vector<Transform*> children(container->children().begin(), container->children().end());
  for (Transform* child : children) child->SetParent(nullptr, true);
  container->SetRotation(0.0f);
  Transform& target = vehicleBottom ? vehicleBottom->transform() : gameObject().transform();
  container->SetPosition(target.position());
  for (Transform* child : children) child->SetParent(container, true);
  if (rig) rig->transform().SetRotation(0.0f);
}

// With physics on, the callback runs before this method returns; otherwise it runs when the move
// tween ends, with the scaling timed to match.
void Vehicle::MoveToPoint(Vector3 point, float moveTime, float scaleFactor, std::function<void()> callback) {
  RetargetVehicleContainer();
  if (PhysicsEnabled) {
    // Physics moves this vehicle; the move is over as soon as it is asked for.
    if (callback) callback();
    return;
  }
  Transform& container = Container().transform();
  auto move = Tween::Move(container, point, moveTime);
  if (callback) move.OnComplete(std::move(callback));
  Tween::Scale(container, scaleFactor, moveTime);
}

// Anything but a character with a driver handler, or a drop with no seat to fill, leaves
// everything unchanged.
void Vehicle::DropCallBack(characters::IDragTarget* dragTarget) {
  auto* handler = dynamic_cast<characters::DriverDragHandler*>(dragTarget);
  if (!handler) return;
  characters::PassengerPoint* seat = driverPoint.Get();
  auto* character = handler->gameObject().GetComponent<VehicleDriver>();
  if (!seat || !character) return;
  handler->isDragable = false;
  character->DeactivatePhysics();
  Transform& ct = character->transform();
  ct.SetParent(&seat->transform(), true);
  ct.SetLocalRotation(0.0f);
  // Constant speed rather than constant time: a drop 6 units from the seat takes 6 / 12 = 0.5 s.
  float t = Vector3::Distance(ct.position(), seat->transform().position()) / driverMagnetSpeed;
  // The references are checked again on arrival, since either object may be gone by then.
  Ref<Vehicle> self(this);
  Ref<VehicleDriver> who(character);
  Tween::Move(ct, seat->transform().position(), t).OnComplete([self, who] {
    if (self && who) self->DriverPlaceCallback(who.Get());
  });
  Tween::Scale(ct, seat->scaleFactor, t);
  // Set at once, so reactions can begin during the slide, while the controls wait for its end.
  Driver = character;
  Container().transform().SetParent(nullptr, true);
}

void Vehicle::DriverPlaceCallback(VehicleDriver* character) {
  if (CarControlManager* m = CarControll.Get()) m->ActivatePlayerControll();
  if (character) {
    if (characters::PassengerPoint* seat = driverPoint.Get()) character->SetSortingOrder(seat->sortingLayer);
  }
}

// --- trailers -----------------------------------------------------------------------------------

Vector2 TrailerVehicle::AttachmentPoint() const {
  GameObject* p = attachmentPoint.Get();
  return p ? p->transform().position().xy() : transform().position().xy();
}

void TrailerVehicle::Initialize() {
  Vehicle::Initialize();
  Body = GetComponent<Rigidbody2D>();
}

// Rebuilds both lists from scratch, so calling it again adds no duplicates. The offset between
// body and hinge bar is taken from their current placing, which MoveToPoint later reproduces.
void Trailer::Initialize() {
  rbs.clear();
  colliders.clear();
  if (body) rbs.push_back(body);
  if (hingeBody) rbs.push_back(hingeBody);
  for (auto& w : wheels) {
    if (w) rbs.push_back(w);
  }
  for (auto& rb : rbs) {
    for (Collider2D* c : rb->attachedColliders()) colliders.push_back(c);
  }
  if (body && hingeBody) hingeOffset = body->transform().position().xy() - hingeBody->transform().position().xy();
  DisablePhysics();
}

void Trailer::DisablePhysics() {
  for (auto& c : colliders) {
    if (c) c->SetEnabled(false);
  }
  for (auto& rb : rbs) {
    if (rb) rb->SetSimulated(false);
  }
  if (HingeJoint2D* h = hinge.Get()) h->SetEnabled(false);
}

// Leaves the hinge alone; attaching to a vehicle is what enables it.
void Trailer::EnablePhysics() {
  EnableColliders();
  EnableRigidbodies();
}

void Trailer::EnableColliders() {
  for (auto& c : colliders) {
    if (c) c->SetEnabled(true);
  }
}

void Trailer::EnableRigidbodies() {
  for (auto& rb : rbs) {
    if (rb) rb->SetSimulated(true);
  }
}

// The vehicle must have been initialized, since that fills its Body. The hinge gets its new body
// before it is enabled, so it never pulls towards the previous one. Reparenting puts the trailer
// under the vehicle's container, where the vehicle's own physics switch reaches it too.
void Trailer::AttachToTrailerVehicle(TrailerVehicle* vehicle) {
  if (!vehicle) return;
  if (HingeJoint2D* h = hinge.Get()) {
    h->SetConnectedBody(vehicle->Body.Get());
    h->SetEnabled(true);
  }
  vehicle->ConnectedTrailer = this;
  EnableColliders();
  EnableRigidbodies();
  if (Transform* mine = transform().parent()) mine->SetParent(&vehicle->Container().transform(), true);
}

void Trailer::DetachFromTrailerVehicle(TrailerVehicle* vehicle) {
  if (HingeJoint2D* h = hinge.Get()) {
    h->SetEnabled(false);
    h->SetConnectedBody(nullptr);
  }
  if (vehicle) vehicle->ConnectedTrailer = nullptr;
}

// Brings the hinge anchor, not the body's centre, to the point. With point (10, 2), anchor (1, 0)
// and hingeOffset (-3, 0), the bar goes to (9, 2) and the body to (6, 2).
void Trailer::MoveToPoint(Vector2 point, std::function<void()> callback) {
  Rigidbody2D* b = body.Get();
  if (!b) {
    if (callback) callback();
    return;
  }
  Vector2 c = hinge ? hinge->anchor() : Vector2{};
  Vector2 bodyTarget = point + hingeOffset - c;
  Vector2 barTarget = point - c;
  Vector2 origin = transform().position().xy();
  // All parts share this duration and so arrive together; a speed of zero or less falls back to
  // 10.
  float t = Vector2::Distance(origin, bodyTarget) / (tweenSpeed > 0.0f ? tweenSpeed : 10.0f);
  auto move = Tween::Move(b->transform(), {bodyTarget.x, bodyTarget.y, 0.0f}, t);
  if (callback) move.OnComplete(std::move(callback));
  if (Rigidbody2D* bar = hingeBody.Get()) Tween::Move(bar->transform(), {barTarget.x, barTarget.y, 0.0f}, t);
  for (auto& w : wheels) {
    if (!w) continue;
    // Each wheel keeps its present offset from the trailer's own position.
    Vector2 target = bodyTarget + (w->transform().position().xy() - origin);
    Tween::Move(w->transform(), {target.x, target.y, 0.0f}, t);
  }
}

}  // namespace vehicles

namespace vehicles {

// Looks the manager up when none is stored, so it also works before Initialize; without a manager
// or controller it does nothing.
void Vehicle::SetPedalVisible(bool on) {
  CarControlManager* m = CarControll.Get();
  if (!m) m = world().FindObjectOfType<CarControlManager>();
  if (VehicleController* c = m ? m->Controller() : nullptr) c->gameObject().SetActive(on);
}

}  // namespace vehicles
