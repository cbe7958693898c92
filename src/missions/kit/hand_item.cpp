/*
 * Sends a picture to a character's hand and keeps it there. HandTo creates the object under the
 * character and starts one tween for its size and one for its place; when the move ends, the
 * callback marks HandFlight as arrived and ties the object to the hand bone. UntilInHand polls
 * that mark, so the component is the link between the two.
 */
#include "missions/kit/hand_item.h"

#include <cmath>

#include "characters/road_character.h"
#include "platform/anim/bone_follower.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace missions::kit {

namespace {
// Marks an item still on its way to the hand.
class HandFlight : public Component {
 public:
  bool arrived = false;
};

SkeletonAnimation* SkeletonOf(characters::RoadCharacter& who) {
  if (SkeletonAnimation* s = who.skeletonAnimation.Get()) return s;
  return who.GetComponentInChildren<SkeletonAnimation>(true);
}
}  // namespace

Vector3 HandPoint(characters::RoadCharacter& who) {
  SkeletonAnimation* skel = SkeletonOf(who);
  if (skel && skel->valid() && skel->skeleton().FindBone(who.HandBoneName())) {
    return skel->GetBoneWorldPosition(who.HandBoneName());
  }
  return who.transform().position();
}

GameObject* HandTo(characters::RoadCharacter& who, std::shared_ptr<Sprite> picture, Vector3 from, HandItemLook look) {
  if (!picture) return nullptr;
  // A child of the character, so it goes when the character goes; the follower places it.
  GameObject* go = GameObject::Create("HandItem", &who.transform());
  go->transform().SetPosition({from.x, from.y, 0.0f});
  go->transform().SetLocalRotation(0.0f);
  Vector3 parentScale = who.transform().lossyScale();
  // The child inherits the character's scale, so the wanted size is divided by it: 0.3 under a
  // parent scale of 0.5 becomes 0.6. A zero parent scale skips the division.
  float sx = parentScale.x != 0.0f ? look.scale / std::abs(parentScale.x) : look.scale;
  float sy = parentScale.y != 0.0f ? look.scale / std::abs(parentScale.y) : look.scale;
  go->transform().SetLocalScale({sx * 0.3f, sy * 0.3f, 1.0f});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(picture);
  sr->sortingOrder = look.order;
  auto* flight = go->AddComponent<HandFlight>();
  Ref<GameObject> item = go;
  Ref<characters::RoadCharacter> owner = &who;
  Vector3 to = HandPoint(who);
  Tween::Scale(go->transform(), Vector3{sx, sy, 1.0f}, look.flightTime);
  // The target is where the hand was when the flight began; the follower makes up for a hand that
  // has moved since. The callback holds Refs because item or character may be destroyed before it
  // runs.
  Tween::Move(go->transform(), Vector3{to.x, to.y, 0.0f}, look.flightTime).OnComplete([item, owner] {
    GameObject* g = item.Get();
    characters::RoadCharacter* c = owner.Get();
    if (!g) return;
    if (auto* f = g->GetComponent<HandFlight>()) f->arrived = true;
    SkeletonAnimation* skel = c ? SkeletonOf(*c) : nullptr;
    if (skel && skel->valid() && skel->skeleton().FindBone(c->HandBoneName())) {
      g->AddComponent<BoneFollower>()->SetBone(skel, c->HandBoneName());
    }
  });
  (void)flight;
  return go;
}

Routine UntilInHand(GameObject* item) {
  Ref<GameObject> ref = item;
  auto inHand = Wait::Until([ref] {
    GameObject* g = ref.Get();
    HandFlight* f = g ? g->GetComponent<HandFlight>() : nullptr;
    // No item, or an item without HandFlight, counts as arrived; a null result from HandTo
    // therefore ends the wait too.
    return !f || f->arrived;
  });
  co_await inHand;
}

}  // namespace missions::kit
