// An obstacle the monster truck grinds down: one look per stage, from whole to flattened, each a
// little lower (its collider follows). While a spinning wheel stays in contact it pulls the
// obstacle under itself and wears it down by the contact's speed; when a stage's hit points run
// out the next stage shows with a crash. The first touch of a wheel breaks the first stage at once;
// flattened, it no longer stands in the way.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class BoxCollider2D;
class GameObject;
class Rigidbody2D;
struct Collision2D;
}  // namespace platform

namespace missions::monster {

class DestructableObj : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> stageObjects;  // first whole, last flattened
  std::vector<float> stageHeights;  // the collider's height at each stage (empty: left alone)
  float width = 2.8f;
  int stageHP = 1000;
  int damagePower = 10;
  int minDamage = 1;
  int maxDamage = 20;
  float wheelInfluence = -0.1f;
  platform::Ref<platform::Rigidbody2D> rb;
  platform::Ref<platform::BoxCollider2D> box;
  int damage = 0;
  int currentHP = 0;
  int stageIndex = 0;

  int LastStage() const { return static_cast<int>(stageObjects.size()) - 1; }
  bool Destroyed() const { return stageIndex >= LastStage(); }

  void UpdateStage();
  void GetDamage(int amount);

  void Start() override;
  void OnCollisionStay2D(const platform::Collision2D& collision) override;
};

}  // namespace missions::monster
