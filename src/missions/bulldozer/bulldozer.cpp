/*
 * Drives a bulldozer by a finger that holds it, and pushes heaps of sand towards a hole with its
 * blade. BladeController takes the pointer events: a press on the vehicle lowers the blade and
 * sets a target, drags move the target, and the release raises the blade. FixedUpdate turns the
 * distance from blade edge to target into engine power and passes the edge to the stop. Begin must
 * come before any of this, as it supplies the stop, the vehicle and the car model, and End lets go
 * of the stop.
 */
#include "missions/bulldozer/bulldozer.h"

#include <algorithm>

#include "missions/bulldozer/bulldozer_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "shell/audio_controller.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace missions::bulldozer {

// Heaps are listed from the blade outwards. With the edge at 1, halfWidth 0.5 and heaps at 1.2,
// 1.6 and 5, the first moves to 1.5, the second to 2.3 and the third stays. A lip at 2.2 then
// gives 2. The dropped heaps are only counted, from the back of xs, and remain in it.
int PushHeaps(float edgeX, float lipX, float halfWidth, std::vector<float>& xs) {
  float behind = edgeX;
  for (float& x : xs) {
    x = std::max(x, behind + halfWidth);
    behind = x + halfWidth * 0.6f;  // pushed sand closes up a little
  }
  // The front heaps fall in once their middle is over the hole's edge (one may push another in).
  int dropped = 0;
  for (auto it = xs.rbegin(); it != xs.rend() && *it >= lipX; ++it) ++dropped;
  return dropped;
}

// Power grows with distance: 1 unit to go gives 0.4 of maxPower, 2.5 or more gives all of it, and
// short ways get at least a quarter. Within 0.15, or with the target behind the edge, it is zero,
// so the bulldozer never reverses. The limit caps the target however far the finger goes.
float DrivePower(float edgeX, float targetX, float limitX, float maxPower) {
  float to = std::min(targetX, limitX) - edgeX;
  if (to <= 0.15f) return 0.0f;
  return std::clamp(to / 2.5f, 0.25f, 1.0f) * maxPower;
}

// --- Bulldozer ---------------------------------------------------------------------------------------

void Bulldozer::Initialize() {
  vehicles::Vehicle::Initialize();
  if (!blade) {
    // Only direct children are searched, and only when no blade was set beforehand.
    for (Transform* child : transform().children()) {
      if (child->gameObject().name == "blade") blade = &child->gameObject();
    }
    if (!blade) Log::Error("Bulldozer: the vehicle has no part named 'blade'; the edge is its nose");
  }
}

namespace {
void Play(shell::SoundType s) {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(s);
}
}  // namespace

void Bulldozer::LowerBlade() {
  if (lowered_) return;
  lowered_ = true;
  Play(shell::SoundType::BulldozerDown);
  if (GameObject* b = blade.Get()) {
    // Stops a nod still under way before the blade is sent to its new angle.
    Tween::Kill(b);
    Tween::Rotate(b->transform(), bladeDownAngle, bladeTime);
  }
  Report::Event("blade_lowered", {});
}

void Bulldozer::RaiseBlade() {
  if (!lowered_) return;
  lowered_ = false;
  Play(shell::SoundType::BulldozerUp);
  if (GameObject* b = blade.Get()) {
    Tween::Kill(b);
    Tween::Rotate(b->transform(), bladeUpAngle, bladeTime);
  }
}

void Bulldozer::NodBlade() {
  GameObject* b = blade.Get();
  // A nod during another tween would read a passing angle below and come back to that instead of
  // the resting one.
  if (lowered_ || !b || Tween::IsTweening(b)) return;
  Play(shell::SoundType::BulldozerUp);
  float angle = b->transform().localRotation();
  // Two yoyo loops: 10 degrees out in 0.15 s, then back to where it began.
  Tween::Rotate(b->transform(), angle + 10.0f, 0.15f).SetLoops(2, LoopType::Yoyo);
  Report::Event("blade_nodded", {});
}

// The grab area reaches from behind the vehicle's origin to ahead of the blade edge, so it shifts
// as the blade turns.
bool Bulldozer::Under(Vector2 world) const {
  Vector3 at = transform().position();
  return world.x >= at.x - grabBehind && world.x <= BladeEdge().x + grabAhead && world.y >= at.y - 1.0f &&
         world.y <= at.y + grabHeight;
}

Vector2 Bulldozer::BladeEdge() const {
  if (GameObject* b = blade.Get()) return b->transform().TransformPoint(edgeLocal);
  // Without a blade, a point 2 units ahead of the origin in the vehicle's own space stands for the
  // edge.
  return transform().TransformPoint(Vector2{2.0f, 0.0f});
}

// --- BladeController --------------------------------------------------------------------------------

void BladeController::Begin(BulldozerStop& at, Bulldozer& vehicle) {
  stop = &at;
  dozer = &vehicle;
  Car = vehicle.Model;
  finger_ = kNoPointer;
  Active = true;
  // The autopilot would otherwise drive the car against the finger.
  if (vehicles::CarControlManager* m = vehicle.CarControll.Get()) m->DisableAutopilot();
  gameObject().SetActive(true);
  if (GameObject* b = vehicle.blade.Get()) Tween::Rotate(b->transform(), vehicle.bladeUpAngle, vehicle.bladeTime);
}

void BladeController::End() {
  finger_ = kNoPointer;
  Active = false;
  if (Bulldozer* d = dozer.Get()) {
    d->RaiseBlade();
    if (GameObject* b = d->blade.Get()) Tween::Rotate(b->transform(), 0.0f, d->bladeTime);
  }
  if (vehicles::CarModel* car = Car.Get()) car->Move(0.0f);
  stop = nullptr;
  gameObject().SetActive(false);
}

float BladeController::WorldX(Vector2 screen) const {
  Camera* cam = Camera::main();
  return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).x : 0.0f;
}

bool BladeController::OnPointerDown(PointerEventData& e) {
  BulldozerStop* s = stop.Get();
  Bulldozer* d = dozer.Get();
  // A second finger is swallowed while one is tracked.
  if (!Active || !s || !d || finger_ != kNoPointer) return true;
  s->Touched();
  Camera* cam = Camera::main();
  Vector2 at = cam ? cam->ScreenToWorldPoint({e.position.x, e.position.y, 0.0f}).xy() : Vector2{};
  // Heaps are tested before the vehicle, so a touch where both overlap counts as a touch on the
  // sand.
  if (int heap = s->HeapAt(at); heap >= 0) {
    s->RefuseHeap(heap);  // a finger cannot push sand: the blade can
    return true;
  }
  if (!d->Under(at)) {
    d->NodBlade();  // the bulldozer is driven by its blade: the blade nods to say so
    s->ShowHintAgain();
    return true;
  }
  finger_ = e.pointerId;
  targetX_ = at.x;
  d->LowerBlade();
  return true;
}

bool BladeController::OnBeginDrag(PointerEventData& e) { return e.pointerId == finger_; }

bool BladeController::OnDrag(PointerEventData& e) {
  if (e.pointerId != finger_) return false;
  targetX_ = WorldX(e.position);
  return true;
}

bool BladeController::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != finger_) return true;
  finger_ = kNoPointer;
  if (Bulldozer* d = dozer.Get()) d->RaiseBlade();
  return true;
}

void BladeController::FixedUpdate() {
  vehicles::CarModel* car = Car.Get();
  Bulldozer* d = dozer.Get();
  BulldozerStop* s = stop.Get();
  if (!Active || !car || !d || !s) return;
  float edge = d->BladeEdge().x;
  float power = Holding() ? DrivePower(edge, targetX_, s->EdgeLimit(), maxPower) : 0.0f;
  car->InitialDirection = 0.0f;                   // the pedal's last direction does not brake this drive
  car->AutoBalance(car->AutopilotOrientation());  // kept upright, as the autopilot keeps it
  if (power > 0.0f) {
    car->Move(power);
  } else {
    car->Move(0.0f);
    car->Brake();
  }
  // Pushes on every step, even with no finger down, because the car may still be rolling.
  s->Push(edge);
}

}  // namespace missions::bulldozer
