/*
 * Puts wheel designs on a vehicle's wheels and animates the change. AttachWheelsManager() prepares
 * the wheel objects and fills the manager's ordered list; WheelsManager::Initialize() then picks a
 * design for each list position, and CarWheel turns it into a picture, a scale and a collider
 * radius. The scales recorded when a wheel is first initialised are the base for later designs, so
 * resizing the wheel object itself has to come before that.
 */
#include "garage/car_wheel.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "shell/session_data.h"

namespace garage {

using namespace platform;

void CarWheel::Initialize(WheelsManager*) {
  go = &gameObject();
  // Recorded once: on a repeated call the scale may already include a design's ratio, and taking
  // it as the base would multiply the ratios.
  if (!initialized) {
    startLocalScale = transform().localScale();
    startScale = transform().lossyScale();
  }
  rend = gameObject().GetComponent<SpriteRenderer>();
  colls.clear();
  std::vector<CircleCollider2D*> found;
  gameObject().GetComponentsInChildren(found, true);
  for (CircleCollider2D* c : found) colls.emplace_back(c);
  initialized = true;
}

void CarWheel::SetWheel(WheelDataPtr wheelData) {
  if (!initialized) Initialize(nullptr);
  if (!wheelData) return;
  // The bounce's kill callback puts back the scale from before the bounce, so it has to run before
  // the new scale is set, or it would overwrite it.
  bounce.Kill();
  data = std::move(wheelData);
  float k = data->scaleRatio;
  // Works from the recorded base, not the current value: with a base of 0.5, a ratio of 1.2 gives
  // 0.6, and a following ratio of 1 gives 0.5 again.
  transform().SetLocalScale({startLocalScale.x * k, startLocalScale.y * k, startLocalScale.z});
  if (SpriteRenderer* r = rend.Get()) r->sprite = data->sprite;
  float radius = data->CollRadiuse();
  if (radius > 0.0f) {
    for (auto& c : colls)
      if (CircleCollider2D* cc = c.Get()) cc->SetRadius(radius);
  }
}

void CarWheel::SetSpriteAlpha(float val) {
  if (SpriteRenderer* r = rend.Get()) r->color = Color(1.0f, 1.0f, 1.0f, val);
}

float CarWheel::SpriteAlpha() const {
  SpriteRenderer* r = rend.Get();
  return r ? r->color.a : 1.0f;
}

void CarWheel::FadeTo(float alpha) {
  fadeId.Kill();
  if (!rend) return;
  Ref<CarWheel> self = this;
  // Starting at the current alpha lets a fade reversed halfway go on without a jump; it still
  // takes the full fadeTime.
  fadeId = Tween::Value(SpriteAlpha(), alpha, fadeTime,
                        [self](float a) {
                          if (CarWheel* w = self.Get()) w->SetSpriteAlpha(a);
                        })
               .SetEase(Ease::Linear)
               .SetTarget(&gameObject());
}

void CarWheel::FadeIn() { FadeTo(1.0f); }

void CarWheel::Bounce() {
  // Ending a running bounce first restores its resting scale, so k is not read in mid-swing and
  // repeated bounces do not make the wheel drift.
  bounce.Kill();
  Vector3 k = transform().localScale();
  bounce = Tween::PunchScale(transform(), {k.x * 0.18f, k.y * 0.18f, 0}, 0.35f, 6, 0.5f)
               .OnKill([self = Ref<CarWheel>(this), k] {
                 if (CarWheel* w = self.Get()) w->transform().SetLocalScale(k);
               });
}
void CarWheel::FadeOut() { FadeTo(0.0f); }

float CarWheel::GetDist(Vector3 pos) const {
  Vector3 p = transform().position();
  return std::hypot(p.x - pos.x, p.y - pos.y);
}

float CarWheel::WorldRadius() const {
  // A mirrored wheel has a negative x scale, but its radius stays positive: a collider radius of
  // 0.5 at scale -0.8 gives 0.4.
  float scale = std::fabs(transform().lossyScale().x);
  for (auto& c : colls)
    if (CircleCollider2D* cc = c.Get()) return cc->radius() * scale;
  if (SpriteRenderer* r = rend.Get())
    if (r->sprite) return 0.5f * r->sprite->size().x * scale;
  return 0.5f * scale;
}

void WheelsManager::Start() {
  if (!initialized) Initialize();
}

void WheelsManager::Initialize() {
  initialized = true;
  const auto& candidate = shell::SessionData::Car().WheelsData;
  std::vector<WheelDataPtr> use;
  // The session's list is taken whole or not at all: two designs for three wheels, or one null
  // entry, reject it. Either way use ends up as long as wheels, which the indexing below relies
  // on.
  if (IsWheelsDataIncorrect(candidate)) {
    if (!data || !data->DefaultWheel()) {
      for (auto& w : wheels)
        if (CarWheel* cw = w.Get()) cw->Initialize(this);
      return;  // no set: the wheels keep their own looks
    }
    use = GetDefaultWheelsData();
  } else {
    use = candidate;
  }
  for (size_t i = 0; i < wheels.size(); ++i) {
    CarWheel* w = wheels[i].Get();
    if (!w) continue;
    w->Initialize(this);
    w->SetWheel(use[i]);
  }
  Report::Event("wheels_on", {{"vehicle", gameObject().name}, {"wheels", DescribeWheels()}});
}

bool WheelsManager::IsWheelsDataIncorrect(const std::vector<WheelDataPtr>& wheelsData) const {
  if (wheelsData.empty() || wheelsData.size() != wheels.size()) return true;
  for (auto& d : wheelsData)
    if (!d) return true;
  return false;
}

std::vector<WheelDataPtr> WheelsManager::GetDefaultWheelsData() const {
  WheelDataPtr def = data ? data->DefaultWheel() : nullptr;
  return std::vector<WheelDataPtr>(wheels.size(), def);
}

std::vector<WheelDataPtr> WheelsManager::GetCurrentWheelsData() const {
  std::vector<WheelDataPtr> out;
  out.reserve(wheels.size());
  for (auto& w : wheels) out.push_back(w ? w->GetData() : nullptr);
  return out;
}

std::string WheelsManager::DescribeWheels() const {
  std::string s;
  for (auto& w : wheels) {
    if (!s.empty()) s += ",";
    const WheelDataPtr& d = w ? w->GetData() : WheelDataPtr();
    s += d ? d->name : std::string("-");
  }
  return s;
}

WheelsManager* AttachWheelsManager(GameObject& holder, shell::CarType type,
                                   const std::vector<GameObject*>& wheelObjects, float wheelRadius) {
  WheelsManager* m = holder.AddComponent<WheelsManager>();
  m->data = WheelSets::ForVehicle(type, wheelRadius);
  WheelDataPtr own = m->data ? m->data->DefaultWheel() : nullptr;
  for (GameObject* w : wheelObjects) {
    if (!w) continue;
    // A wheel of another size than the set's (a tractor's small front wheel) is brought to the
    // set's radius and keeps its own size through its scale, so every design fits it alike.
    if (auto* circle = w->GetComponent<CircleCollider2D>(); circle && wheelRadius > 0.0f) {
      // Differences up to 1% are left alone. With an own radius of 0.3 and a set radius of 0.5, k
      // is 0.6, and a collider of 0.5 at scale 0.6 still measures 0.3. The default design's
      // picture replaces the old one, which would otherwise shrink by k.
      float ownRadius = circle->radius();
      if (std::fabs(ownRadius - wheelRadius) > 0.01f * wheelRadius) {
        float k = ownRadius / wheelRadius;
        Vector3 s = w->transform().localScale();
        w->transform().SetLocalScale({s.x * k, s.y * k, s.z});
        circle->SetRadius(wheelRadius);
        if (auto* sr = w->GetComponent<SpriteRenderer>(); sr && own && own->sprite) sr->sprite = own->sprite;
      }
    }
    CarWheel* cw = w->GetComponent<CarWheel>();
    if (!cw) cw = w->AddComponent<CarWheel>();
    m->wheels.emplace_back(cw);
  }
  return m;
}

}  // namespace garage
