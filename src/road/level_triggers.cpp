/*
 * Reacts to colliders entering small areas on road tiles by switching colliders, changing a
 * camera's priority or calling a mission interface. The triggers share no state; where they differ
 * is in deciding whose collider came in. The loop looks only at the collider's own object, the
 * camera and respawn areas start from the object of its rigidbody, and the crash area accepts
 * whatever enters.
 */
#include "road/level_triggers.h"

#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace road {

namespace {
// The object a collider belongs to as a whole: its body's object when it has one.
GameObject* OwnerOf(Collider2D* c) {
  if (!c) return nullptr;
  if (Rigidbody2D* rb = c->attachedRigidbody()) return &rb->gameObject();
  return &c->gameObject();
}
bool IsRoadCharacter(GameObject* go) {
  // Road characters are found by name of their role: the characters' library marks them with a
  // component; until it is linked here, any object tagged "RoadCharacter" counts.
  return go && go->tag == "RoadCharacter";
}
}  // namespace

void RoadLoopTrigger::Awake() {
  if (Collider2D* e = endPart.Get()) e->SetEnabled(false);
}

void RoadLoopTrigger::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->gameObject().GetComponent<vehicles::CarModel>()) return;
  if (Collider2D* f = frontPart.Get()) f->SetEnabled(false);
  if (Collider2D* e = endPart.Get()) e->SetEnabled(true);
}

void CharacterCameraTrigger::OnTriggerEnter2D(Collider2D* other) {
  VirtualCamera* cam = virtualCamera.Get();
  if (!cam || !IsRoadCharacter(OwnerOf(other))) return;
  // Counts colliders, since a character may have several: with two, the first entry raises the
  // camera and only the second exit lowers it.
  if (inside_++ == 0) {
    // With a camPriority of 30, a priority of 10 is restored as 10, but one already at 30 or above
    // as 0.
    restorePriority_ = cam->priority() < camPriority ? cam->priority() : 0;
    cam->SetPriority(camPriority);
  }
}

void CharacterCameraTrigger::OnTriggerExit2D(Collider2D* other) {
  VirtualCamera* cam = virtualCamera.Get();
  if (!cam || !IsRoadCharacter(OwnerOf(other)) || inside_ == 0) return;
  if (--inside_ == 0) cam->SetPriority(restorePriority_);
}

void DeathTrigger::OnTriggerEnter2D(Collider2D*) {
  if (IBikeCrash* b = bike.Get(); b && b->IsAlive()) b->Crash();
}

void RespawnTrigger::OnTriggerEnter2D(Collider2D* other) {
  GameObject* go = OwnerOf(other);
  if (!go) return;
  // The receiver may sit on a parent of the body's object; the nearest one found gets the tile.
  for (Transform* t = &go->transform(); t; t = t->parent()) {
    for (auto& c : t->gameObject().components()) {
      if (auto* r = dynamic_cast<IBikeRespawn*>(c.get())) {
        r->SetRespawnTile(respawnTile.Get());
        return;
      }
    }
  }
}

void FailTrigger::Initialize(IDozerStop* dozerStop) {
  stop = dozerStop;
  dozer = dozerStop ? dozerStop->Dozer() : nullptr;
}

void FailTrigger::OnTriggerEnter2D(Collider2D* other) {
  IDozerStop* s = stop.Get();
  GameObject* d = dozer.Get();
  if (!s || !d || !other) return;
  // Climbs from the touched collider, so a child part of the bulldozer counts as the bulldozer.
  for (Transform* t = &other->gameObject().transform(); t; t = t->parent()) {
    if (&t->gameObject() == d) {
      s->ResetDozerPosition();
      return;
    }
  }
}

}  // namespace road
