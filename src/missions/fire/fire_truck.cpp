/*
 * Turns finger drags into the two-hose sequence of a fire stop and draws the hoses.
 * EnableRearHoseDrag frees the rear end; dropped on the stop's hydrant, it attaches and its
 * AttachAction frees the front nozzle. Pulling that one out far enough starts the water and the
 * burning down of the flames. After the fire ReturnFrontHose winds in the front hose, then the
 * rear one, then tells the stop. DragBlocked gates each handle, while MissionComplete decides
 * whether a released front nozzle may be used again. Initialize has to run before any drag, as it
 * gives the handles their truck.
 */
#include "missions/fire/fire_truck.h"

#include <cmath>

#include "characters/curve_follower.h"
#include "missions/fire/fire_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_shape.h"
#include "platform/tween/tween.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"

using namespace platform;

namespace missions::fire {

namespace {

shell::AudioController* Audio() { return shell::AudioController::Instance(); }

Vector2 Normalized(Vector2 v) {
  float m = std::sqrt(v.x * v.x + v.y * v.y);
  // A vector of almost no length gives zero instead of a division by zero.
  return m > 1e-6f ? Vector2{v.x / m, v.y / m} : Vector2{0.0f, 0.0f};
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

road::TuttorialCanvas* HintNamed(World& w, const char* name) {
  // Inactive objects are searched too, so a hint that is still hidden can be found.
  for (road::TuttorialCanvas* t : w.FindObjectsOfType<road::TuttorialCanvas>(true)) {
    if (t->gameObject().name == name) return t;
  }
  return nullptr;
}

bool ScreenOf(Vector2 world, Vector2& screen) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  screen = cam->WorldToScreenPoint({world.x, world.y, 0.0f}).xy();
  return true;
}

}  // namespace

// --- NozzleHandle ----------------------------------------------------------------------------

void NozzleHandle::Awake() { initialPosition = transform().localPosition().xy(); }

// The blend starts at 0.2 and is complete 0.16 units out. At rest, with the default tangents, it
// gives (0.2, 0.8), about (0.24, 0.97) once normalized.
void NozzleHandle::Update() {
  // The end turns from pointing up to pointing along endTangent while it is pulled out.
  float k = Mathf::Clamp01(DistanceOut() * 5.0f + 0.2f);
  Vector2 from{-startTangent.x, -startTangent.y};
  EndTangent = Normalized({from.x + (endTangent.x - from.x) * k, from.y + (endTangent.y - from.y) * k});
}

float NozzleHandle::DistanceOut() const {
  Vector2 p = transform().localPosition().xy();
  return Length({p.x - initialPosition.x, p.y - initialPosition.y});
}

Vector2 NozzleHandle::Clamp(Vector2 local) const {
  return {Mathf::Clamp(local.x, leftBorder, rightBorder), Mathf::Clamp(local.y, bottomBorder, upperBorder)};
}

void NozzleHandle::OnClickStarted(Vector2) {
  if (DragBlocked) return;
  // A second click during a drag neither repeats the sound nor reports the hose again.
  if (!IsDragging) {
    if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::HoseTake);
    Report::Event("hose_taken", {{"hose", kind}});
  }
  IsDragging = true;
}

// The step is taken in world space and clamped afterwards in local space, where the borders are
// defined. With the handle at x 0, the finger at 3 and an offset of 1, the target is 4, so the
// handle goes to 2 and on the next drag to 3, unless a border holds it.
void NozzleHandle::MoveTowardsFinger(Vector2 position) {
  Vector3 at = transform().position();
  Vector2 target{position.x + offset.x, position.y + offset.y};
  transform().SetPosition({at.x + (target.x - at.x) * 0.5f, at.y + (target.y - at.y) * 0.5f, 0.0f});
  Vector2 local = Clamp(transform().localPosition().xy());
  transform().SetLocalPosition({local.x, local.y, 0.0f});
}

void NozzleHandle::OnDrag(Vector2 position) {
  if (DragBlocked || !IsDragging) return;
  MoveTowardsFinger(position);
}

void NozzleHandle::OnDrop(Vector2, characters::IDropTarget*) {
  if (!IsDragging) return;
  IsDragging = false;
  ReturnToStart();
}

// Leaves the handle blocked; only the callback may free it. Eight units out take 0.2 seconds at
// ReturnSpeed. Closer than 0.04 units the handle snaps home and the callback runs before this
// method returns, so callers must have their state ready first.
void NozzleHandle::MoveBack(std::function<void()> then) {
  DragBlocked = true;
  IsDragging = false;
  if (shell::AudioController* a = Audio()) a->PlaySoundIfNotPlaying(shell::SoundType::HoseReduce);
  // An earlier tween on the handle would pull against the way back.
  Tween::Kill(transform());
  float time = DistanceOut() / ReturnSpeed;
  if (time < 1e-3f) {
    transform().SetLocalPosition({initialPosition.x, initialPosition.y, 0.0f});
    if (then) then();
    return;
  }
  Tween::LocalMove(transform(), {initialPosition.x, initialPosition.y, 0.0f}, time)
      .SetEase(Ease::Linear)
      .OnComplete(std::move(then));
}

void NozzleHandle::ReturnToStart() {
  // A weak handle instead of this, since the nozzle may be gone when the tween ends.
  Ref<NozzleHandle> self = this;
  MoveBack([self] {
    NozzleHandle* h = self.Get();
    if (!h) return;
    FireTruck* t = h->Truck.Get();
    // Decided on arrival, not at the drop: the last flame may go out while the hose is still
    // winding in.
    h->DragBlocked = t && t->MissionComplete;
  });
}

void NozzleHandle::ReturnToInitPoint(std::function<void()> callback) {
  if (FireHose* hose = Hose.Get()) hose->StopWaterMove();
  MoveBack(std::move(callback));
}

// --- RearNozle -------------------------------------------------------------------------------

void RearNozle::OnClickStarted(Vector2 position) {
  // The base makes the same check, but without this one a touch on a blocked hose would still
  // dismiss the hint.
  if (DragBlocked) return;
  NozzleHandle::OnClickStarted(position);
  if (FireTruck* t = Truck.Get()) t->DeactivateTutorial(this);
}

void RearNozle::OnDrop(Vector2 position, characters::IDropTarget*) {
  if (!IsDragging) return;
  IsDragging = false;
  FireTruck* truck = Truck.Get();
  FireStopTrigger* stop = truck ? truck->FireStop.Get() : nullptr;
  Hydrant* hydrant = nullptr;
  // Tests the point the handle was heading for, not its own position, which lags behind the finger
  // and is held by the borders.
  Vector2 at{position.x + offset.x, position.y + offset.y};
  for (Collider2D* c : Physics2D::OverlapPointAll(at, DropLayer)) {
    Hydrant* h = c ? c->gameObject().GetComponentInParent<Hydrant>() : nullptr;
    // The hydrant of another stop doesn't count. A match also proves that truck is set, so it is
    // used below without a check.
    if (h && stop && stop->hydrant.Get() == h) hydrant = h;
  }
  if (!hydrant) {
    ReturnToStart();
    return;
  }
  truck->InputDetectedHydrant = true;
  AttachHose(hydrant->AttachmentPoint());
}

void RearNozle::AttachHose(Vector2 point) {
  // AttachAction must run once per connection. The flag is raised before the tween, so the hint
  // routine already sees the hose as attached while it slides into place.
  if (attached_) return;
  attached_ = true;
  if (FireHose* hose = Hose.Get()) hose->StartReverseWaterMove();
  DragBlocked = true;
  Tween::Kill(transform());
  Ref<RearNozle> self = this;
  Tween::Move(transform(), {point.x, point.y, 0.0f}, TweenTime).OnComplete([self] {
    RearNozle* h = self.Get();
    if (!h) return;
    if (shell::AudioController* a = Audio()) a->PlaySound(shell::SoundType::HoseConnect);
    FireTruck* t = h->Truck.Get();
    FireStopTrigger* s = t ? t->FireStop.Get() : nullptr;
    Report::Event("hose_connected", {{"stop", s ? s->StopIndex() : -1}});
    // Initialize points this at EnableFrontHoseDrag, so the front nozzle comes free only once the
    // rear end sits on the hydrant.
    if (h->AttachAction) h->AttachAction();
  });
}

// --- FrontNozzle -----------------------------------------------------------------------------

void FrontNozzle::OnClickStarted(Vector2 position) {
  if (DragBlocked) return;
  NozzleHandle::OnClickStarted(position);
  if (FireTruck* t = Truck.Get()) {
    t->DeactivateTutorial(this);
    t->InputDetectedHose = true;
  }
}

void FrontNozzle::OnDrag(Vector2 position) {
  if (DragBlocked || !IsDragging) return;
  MoveTowardsFinger(position);
  // Without a real range there is no spray, and the division below can't be by zero.
  if (!(minEmissionDistance < maxEmissionDistance)) return;
  FireTruck* truck = Truck.Get();
  float x = transform().localPosition().x;
  if (truck && !truck->MissionComplete && x > minEmissionDistance) {
    ParticleSystem* water = waterParticles.Get();
    // Starting happens once per spray, while the speed below follows each drag. Pulling out again
    // after a pause restarts the water, but the house ignores the repeated call.
    if (!spraying_) {
      spraying_ = true;
      FireStopTrigger* stop = truck->FireStop.Get();
      if (House* h = stop ? stop->house.Get() : nullptr) h->StartFlamesFading();
      if (water) water->Play();
      if (shell::AudioController* a = Audio()) a->PlaySoundIfNotPlaying(shell::SoundType::FireExtinguish, true);
      if (FireHose* hose = Hose.Get()) hose->StartWaterMove();
    }
    if (water) {
      // With limits 2 and 10, a nozzle at x 6 gives 0.5 and a speed of 7.5; from 10 on it stays at
      // 15.
      float k = Mathf::Clamp01((x - minEmissionDistance) / (maxEmissionDistance - minEmissionDistance));
      water->main.startSpeed = maxParticleSpeed * k;
    }
  } else {
    StopWater();
  }
}

void FrontNozzle::StopWater() {
  // Drag, drop, the stop and the way back all call this, often when the water is already off.
  if (!spraying_) return;
  spraying_ = false;
  // Only emission ends; the drops in the air finish their flight.
  if (ParticleSystem* water = waterParticles.Get()) water->Stop(true, ParticleStopBehavior::StopEmitting);
  if (shell::AudioController* a = Audio()) a->StopSoundIfPlaying(shell::SoundType::FireExtinguish);
  if (FireHose* hose = Hose.Get()) hose->StopWaterMove();
}

void FrontNozzle::OnDrop(Vector2, characters::IDropTarget*) {
  if (!IsDragging) return;
  IsDragging = false;
  StopWater();
  FireTruck* truck = Truck.Get();
  // With the fire out, letting go starts the return of both hoses; otherwise only this nozzle goes
  // back and can be pulled again.
  if (truck && truck->MissionComplete) truck->ReturnFrontHose();
  else ReturnToStart();
}

// --- FireHose --------------------------------------------------------------------------------

void FireHose::Awake() {
  if (NozzleHandle* h = dragHandle.Get()) h->Hose = this;
  if (SpriteShapeRenderer* shape = controller.Get()) {
    ShapeSpline& s = shape->spline;
    s.Clear();
    const Vector2 at[Points] = {{0.0f, 0.0f}, {-0.1f, 0.0f}, {-0.2f, 0.0f}};
    // Shape does nothing unless the spline has exactly these three points, so they must exist
    // before its first call.
    for (int i = 0; i < Points; ++i) {
      s.InsertPointAt(i, at[i]);
      s.SetTangentMode(i, ShapeTangentMode::Continuous);
    }
    Shape();
  }
}

void FireHose::FixedUpdate() { Shape(); }

void FireHose::Shape() {
  SpriteShapeRenderer* shape = controller.Get();
  NozzleHandle* handle = dragHandle.Get();
  if (!shape || !handle || shape->spline.GetPointCount() != Points) return;
  ShapeSpline& s = shape->spline;
  Vector2 p0 = s.GetPosition(0);
  Vector2 h = transform().InverseTransformPoint(handle->transform().position().xy());
  Vector2 v{h.x - p0.x, h.y - p0.y};
  // A handle within 0.2 units of the reel would leave the spline no usable direction, so the end
  // is drawn 0.2 below the reel instead, without sag.
  bool apart = Length(v) > 2.0f * Epsilon;
  if (!apart) {
    h = {p0.x, p0.y - 2.0f * Epsilon};
    v = {h.x - p0.x, h.y - p0.y};
  }
  float m = Length(v);
  Vector2 mid{(p0.x + h.x) * 0.5f, (p0.y + h.y) * 0.5f};
  // With gravity 10, a hose 4 units long sags by 2 + 0.16 = 2.16 at its middle.
  if (apart) mid.y -= 0.05f * gravity * m + 0.01f * m * m;  // the sag
  Vector2 start = Normalized(handle->startTangent);
  Vector2 end = handle->EndTangent;
  s.SetPosition(1, mid);
  s.SetPosition(2, h);
  s.SetRightTangent(0, {start.x * m * 0.2f, start.y * m * 0.2f});
  s.SetRightTangent(1, {v.x * 0.2f, v.y * 0.2f});
  // The hose arrives at its end running along the end's direction.
  s.SetRightTangent(2, {end.x * m * 0.2f, end.y * m * 0.2f});
  if (GameObject* visuals = nozzleVisuals.Get()) {
    Transform* nv = &visuals->transform();
    nv->SetLocalPosition({h.x, h.y, 0.0f});
    // The picture points up when unrotated: an end direction of (0, 1) is 90 degrees, minus 90
    // gives 0.
    nv->SetLocalRotation(std::atan2(end.y, end.x) * Mathf::Rad2Deg - 90.0f);
  }
  for (auto& ref : curveFollows) {
    // The drops get the new path each time, so they stay on the hose while it is dragged.
    if (characters::CurveFollower* f = ref.Get()) f->SetPath(s);
  }
}

float FireHose::DropStart(int i, int n) {
  if (n <= 0) return 0.0f;
  // Four drops start at 0, 0.5, 1 and 1.5. The end of the path, 2, stays free.
  return static_cast<float>(Points - 1) * static_cast<float>(i) / static_cast<float>(n);
}

void FireHose::StartDrops(bool forward) {
  moving_ = true;
  if (shell::AudioController* a = Audio()) a->PlaySoundIfNotPlaying(shell::SoundType::WaterInHose, true);
  // Missing followers still count, so the others keep their places and a gap is left.
  int n = static_cast<int>(curveFollows.size());
  for (int i = 0; i < n; ++i) {
    characters::CurveFollower* f = curveFollows[static_cast<size_t>(i)].Get();
    if (!f) continue;
    if (forward) f->StartPathMovement(DropStart(i, n));
    else f->StartReverseMovement(DropStart(i, n));
  }
}

void FireHose::StartWaterMove() { StartDrops(true); }
void FireHose::StartReverseWaterMove() { StartDrops(false); }

void FireHose::StopWaterMove() {
  if (!moving_) return;
  moving_ = false;
  if (shell::AudioController* a = Audio()) a->StopSoundIfPlaying(shell::SoundType::WaterInHose);
  for (auto& ref : curveFollows) {
    if (characters::CurveFollower* f = ref.Get()) f->StopPathMovement();
  }
}

// --- FireTruck -------------------------------------------------------------------------------

void FireTruck::Initialize() {
  Vehicle::Initialize();
  Ref<FireTruck> self = this;
  if (RearNozle* rear = rearDragHandle.Get()) {
    rear->Truck = this;
    // The action lives in the nozzle, so it holds a weak handle and does nothing once the truck is
    // gone.
    rear->AttachAction = [self] {
      if (FireTruck* t = self.Get()) t->EnableFrontHoseDrag();
    };
  }
  if (FrontNozzle* front = frontDragHandle.Get()) front->Truck = this;
  // Places the rig at once instead of leaving it behind until the first LateUpdate.
  FollowBody();
}

void FireTruck::FollowBody() {
  if (GameObject* r = rig.Get()) r->transform().SetPositionAndRotation(transform().position(), transform().rotation());
}

void FireTruck::LateUpdate() { FollowBody(); }

void FireTruck::EnableRearHoseDrag() {
  // Left set from the last stop, this would keep the nozzle blocked after a missed drop, and the
  // front nozzle would not spray.
  MissionComplete = false;
  if (RearNozle* rear = rearDragHandle.Get()) {
    // AttachHose returns early while the hose still counts as attached.
    rear->Detach();
    rear->DragBlocked = false;
    Report::Event("hose_offered", {{"hose", rear->kind}});
  }
  if (!TuttorialHydrant) TuttorialHydrant = HintNamed(world(), "FireHydrantHint");
  if (!TuttorialHose) TuttorialHose = HintNamed(world(), "FireHoseHint");
  StartRoutine(HydrantHint());
}

Routine FireTruck::HydrantHint() {
  co_await Wait::Seconds(1.0f);
  road::TuttorialCanvas* t = TuttorialHydrant.Get();
  RearNozle* rear = rearDragHandle.Get();
  FireStopTrigger* stop = FireStop.Get();
  Hydrant* hydrant = stop ? stop->hydrant.Get() : nullptr;
  // Checked after the wait, since the child may have acted meanwhile. One successful connection
  // sets InputDetectedHydrant, and nothing here clears it, so later stops show no hint.
  if (InputDetectedHydrant || !t || !rear || !hydrant || rear->IsDragging || rear->Attached()) co_return;
  Vector2 from, to;
  if (!ScreenOf(rear->transform().position().xy(), from) || !ScreenOf(hydrant->AttachmentPoint(), to)) co_return;
  t->gameObject().SetActive(true);
  t->SetFirstPoint(from);
  t->SetLastPoint(to);
  t->Activate();
}

void FireTruck::EnableFrontHoseDrag() {
  FrontNozzle* front = frontDragHandle.Get();
  if (!front) return;
  front->DragBlocked = false;
  Report::Event("hose_offered", {{"hose", front->kind}});
  road::TuttorialCanvas* t = TuttorialHose.Get();
  // The nozzle is already free by now; leaving here only skips the hint.
  if (InputDetectedHose || !t) return;
  Vector2 from, to;
  FireStopTrigger* stop = FireStop.Get();
  House* house = stop ? stop->house.Get() : nullptr;
  if (!ScreenOf(front->transform().position().xy(), from)) return;
  // Out towards the house, level with the nozzle.
  Vector3 h = house ? house->transform().position() : transform().position() + Vector3{6.0f, 0.0f, 0.0f};
  Vector3 n = front->transform().position();
  // The hand stops 3 units short of the house and 0.6 above the nozzle: house x 10 and nozzle y 1
  // give (7, 1.6). Without a house it ends 3 units ahead of the truck.
  if (!ScreenOf({h.x - 3.0f, n.y + 0.6f}, to)) return;
  t->gameObject().SetActive(true);
  t->SetFirstPoint(from);
  t->SetLastPoint(to);
  t->Activate();
}

void FireTruck::DeactivateTutorial(NozzleHandle* handle) {
  road::TuttorialCanvas* t =
      handle == static_cast<NozzleHandle*>(rearDragHandle.Get()) ? TuttorialHydrant.Get() : TuttorialHose.Get();
  if (t && t->gameObject().activeInHierarchy()) t->Deactivate();
}

void FireTruck::ReturnFrontHose() {
  FrontNozzle* front = frontDragHandle.Get();
  Ref<FireTruck> self = this;
  auto next = [self] {
    if (FireTruck* t = self.Get()) t->ReturnRearHose();
  };
  // A missing nozzle must not break the chain, or the stop would never hear that the hoses are
  // back.
  if (!front) {
    next();
    return;
  }
  // ReturnToInitPoint ends only the drops in the hose; the spray and its sound have to be stopped
  // here.
  front->StopWater();
  front->ReturnToInitPoint(next);
}

void FireTruck::ReturnRearHose() {
  RearNozle* rear = rearDragHandle.Get();
  Ref<FireTruck> self = this;
  auto done = [self] {
    FireTruck* t = self.Get();
    if (!t) return;
    // Detached before the stop is told, so the hose is ready when the next one offers it.
    if (RearNozle* r = t->rearDragHandle.Get()) r->Detach();
    if (FireStopTrigger* s = t->FireStop.Get()) s->HosesBack();
  };
  if (!rear) {
    done();
    return;
  }
  rear->ReturnToInitPoint(done);
}

}  // namespace missions::fire
