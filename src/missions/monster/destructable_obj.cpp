/*
 * Wears an obstacle down through its stages. Contact with a wheel pushes the body and turns the
 * contact's speed into damage; when the hit points run out, GetDamage moves stageIndex on and
 * UpdateStage fits the visible object and the collider to it. Reaching the last stage switches off
 * the collider and the body.
 */
#include "missions/monster/destructable_obj.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody2d.h"
#include "shell/audio_controller.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace missions::monster {

void DestructableObj::Start() {
  if (!rb) rb = GetComponent<Rigidbody2D>();
  if (!box) box = GetComponent<BoxCollider2D>();
  UpdateStage();
}

void DestructableObj::UpdateStage() {
  if (stageIndex > 0) {
    if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::CarCrash);
  }
  for (size_t i = 0; i < stageObjects.size(); ++i) {
    if (GameObject* g = stageObjects[i].Get()) g->SetActive(static_cast<int>(i) == stageIndex);
  }
  if (BoxCollider2D* b = box.Get(); b && stageIndex < static_cast<int>(stageHeights.size())) {
    float h = stageHeights[static_cast<size_t>(stageIndex)];
    b->SetSize({width, h});
    // Half the height as offset keeps the collider's bottom at the obstacle's origin as the stages
    // get lower.
    b->SetOffset({0.0f, h * 0.5f});
  }
}

void DestructableObj::GetDamage(int amount) {
  damage = std::clamp(amount, minDamage, maxDamage);
  currentHP -= damage;
  if (currentHP > 0) return;
  // Refilled in full; damage beyond zero is not carried over. currentHP starts at 0, so the first
  // hit gets here and breaks stage 0.
  currentHP = stageHP;
  if (stageIndex >= LastStage()) return;  // flattened: it takes damage and keeps its look
  ++stageIndex;
  UpdateStage();
  Report::Event("stage_broken", {{"obstacle", gameObject().name}, {"stage", stageIndex}});
  if (stageIndex == LastStage()) {
    // Flattened: what is left lies on the road and no longer stands in the way.
    if (BoxCollider2D* b = box.Get()) b->SetEnabled(false);
    if (Rigidbody2D* body = rb.Get()) body->SetSimulated(false);
    Report::Event("obstacle_destroyed", {{"obstacle", gameObject().name}});
  }
}

void DestructableObj::OnCollisionStay2D(const Collision2D& collision) {
  GameObject* other = collision.gameObject;
  if (!other || !other->GetComponent<vehicles::DriftableWheel>()) return;
  Rigidbody2D* wheel = collision.rigidbody;  // the other side's body: the wheel
  if (Rigidbody2D* body = rb.Get(); body && wheel) {
    // With the default influence of -0.1 the push takes the sign of the spin: an angular velocity
    // of -300 gives a force of -30 along x.
    body->AddForce(Vector2{-1.0f, 0.0f} * (wheelInfluence * wheel->angularVelocity()));
  }
  const Vector2 v = collision.relativeVelocity;
  GetDamage(static_cast<int>(std::sqrt(v.x * v.x + v.y * v.y) * static_cast<float>(damagePower)));
}

}  // namespace missions::monster
