/*
 * Carries out orders given to a character and reports their end through callbacks. Animations end
 * through the skeleton's completion event, which fires the single stored animationEndAction; walks
 * end through a scale tween, and jumps through a coroutine stepped with physics, so neither uses
 * that slot. Waking takes the components and leaves physics and collider off until they are
 * switched on. The speech cloud is made in Start as a separate object on the canvas, reached
 * through a weak reference, so the cloud methods do nothing when there is none.
 */
#include "characters/road_character.h"

#include <cmath>
#include <utility>

#include "characters/character_cloud.h"
#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

using namespace platform;

namespace characters {

void RoadCharacter::Awake() { Initialize(); }

void RoadCharacter::Initialize() {
  Body = GetComponent<Rigidbody2D>();
  if (!skeletonAnimation) skeletonAnimation = GetComponent<SkeletonAnimation>();
  if (SkeletonAnimation* s = skeletonAnimation.Get()) {
    // The skeleton has to be set up before Subscribe below, which gives up on one that is not
    // valid.
    s->Initialize(false);
    if (!meshRenderer) meshRenderer = static_cast<Drawable*>(s);
  }
  Subscribe();
  DeactivateCollider();
  DeactivatePhysics();
}

void RoadCharacter::Subscribe() {
  SkeletonAnimation* s = skeletonAnimation.Get();
  // Called again from RunAnimation and SetSkeletonData, so a skeleton that becomes valid late
  // still gets its listener; the flag keeps a second one from being added, which would report each
  // completion twice.
  if (subscribed_ || !s || !s->valid()) return;
  subscribed_ = true;
  // The listener holds a weak reference: the skeleton may outlive this component.
  s->state().onComplete += [self = Ref<RoadCharacter>(this)](TrackEntry& e) {
    if (RoadCharacter* c = self.Get()) c->OnAnimationComplete(e);
  };
}

void RoadCharacter::OnAnimationComplete(TrackEntry& entry) {
  if (entry.TrackIndex() != 0 || !animationEndAction) return;
  // A one-shot callback: cleared before it runs, so a later completion never runs it again
  // (and the callback may set the next animation with a callback of its own).
  auto action = std::move(animationEndAction);
  // A moved-from std::function may still hold something, so it is emptied explicitly.
  animationEndAction = nullptr;
  action();
}

void RoadCharacter::RunAnimation(const std::string& trackName, bool loop, std::function<void()> callback) {
  SkeletonAnimation* s = skeletonAnimation.Get();
  if (!s || !s->valid()) {
    // Nothing to play: the chain waiting on it goes on at once.
    animationEndAction = nullptr;
    if (callback) callback();
    return;
  }
  Subscribe();
  if (!s->HasAnimation(trackName)) {
    animationEndAction = nullptr;
    if (callback) callback();
    return;
  }
  // There is one slot: a callback still waiting from an earlier call is replaced and does not run.
  animationEndAction = std::move(callback);
  TrackEntry* current = s->state().GetCurrent(0);
  // The clip goes on from where it is, so the new callback may come sooner than a full pass from
  // now.
  if (current && current->AnimationName() == trackName) {
    current->loop = loop;
    return;
  }
  TrackEntry* e = s->SetAnimation(trackName, loop);
  if (e && trackName == "walk") e->timeScale = animationScale;
}

void RoadCharacter::JumpTo(Vector3 finalPoint, std::function<void()> calback, std::function<void()> onTakeOff) {
  float total = jumpTime > 0.0f ? jumpTime : DefaultJumpTime;
  SkeletonAnimation* s = skeletonAnimation.Get();
  if (s && s->valid() && s->HasAnimation("jump")) {
    if (TrackEntry* e = s->SetAnimation("jump", false)) {
      float d = e->AnimationEnd();
      // Stretches or squeezes the clip to the whole jump: a 2 s clip in a 1 s jump plays at scale
      // 2, a 0.5 s clip at 0.5.
      e->timeScale = d > 0.0f ? d / total : 1.0f;
    }
  }
  float flight = total - jumpDelay;
  // With the defaults the flight is 1.0 - 0.2 = 0.8 s. A delay as long as the jump would leave
  // none, and JumpRoutine divides by the flight time, so it gets one physics step.
  if (flight <= 0.0f) flight = world().time().fixedDeltaTime;
  StartRoutine(JumpRoutine(transform().position(), finalPoint, flight, std::move(calback), std::move(onTakeOff)));
}

Routine RoadCharacter::JumpRoutine(Vector3 start, Vector3 final, float flightTime, std::function<void()> callback,
                                   std::function<void()> onTakeOff) {
  const float g = jumpGravity;
  // Take-off speed that solves start.y + v*T - g*T*T/2 = final.y. For level ground, T = 0.8 and g
  // = 10 it is 4, with the peak 0.8 units up at 0.4 s; a landing 2 units higher needs 2.5 + 4 =
  // 6.5.
  const float v = (final.y - start.y) / flightTime + flightTime * g * 0.5f;
  float t = 0.0f;
  if (jumpDelay > 0.0f) co_await Wait::Seconds(jumpDelay);
  if (onTakeOff) onTakeOff();
  while (t < flightTime) {
    t += world().time().fixedDeltaTime;
    // The last step can run past the flight time; the clamp keeps x from passing the target.
    float x = start.x + (final.x - start.x) * std::min(t / flightTime, 1.0f);
    float y = start.y + v * t - 0.5f * g * t * t;
    transform().SetPosition({x, y, 0.0f});
    co_await Wait::FixedStep();
  }
  // Comes one physics step after the last position was set.
  if (callback) callback();
}

void RoadCharacter::FaceLeft(bool left) {
  Vector3 s = transform().localScale();
  // The absolute value makes repeated calls harmless: facing left twice does not turn the
  // character back.
  float ax = std::fabs(s.x);
  s.x = left ? -ax : ax;
  transform().SetLocalScale(s);
}

bool RoadCharacter::FacingLeft() const { return transform().localScale().x < 0.0f; }

void RoadCharacter::MoveTo(Vector3 point, std::function<void()> callback, float scaleFactor) {
  Vector3 from = transform().position();
  float time = Vector3::Distance(from, point) / MoveSpeed;
  bool left = point.x - from.x < 0.0f;
  FaceLeft(left);
  Tween::Move(transform(), point, time);
  Ref<RoadCharacter> self(this);
  // The scale tween lasts as long as the move and carries the callback for both. Its x target has
  // the sign of the facing; a positive one on a left walk would squash the character through zero
  // and turn it round midway. On arrival it faces right again, whichever way it walked.
  Tween::Scale(transform(), Vector3{left ? -scaleFactor : scaleFactor, scaleFactor, scaleFactor}, time)
      .OnComplete([self, callback = std::move(callback)] {
        if (RoadCharacter* c = self.Get()) c->FaceLeft(false);
        if (callback) callback();
      });
}

void RoadCharacter::MoveTo(const std::vector<Vector3>& path, std::function<void()> callback, float scaleFactor) {
  if (path.empty()) {
    if (callback) callback();
    return;
  }
  float length = 0.0f;
  // Doubled end points add nothing: [a, a, b, b] measures just the distance from a to b.
  for (size_t i = 1; i < path.size(); ++i) length += Vector3::Distance(path[i - 1], path[i]);
  float time = length / MoveSpeed;
  // The facing is chosen once, from the current position to the last point, and holds even where
  // the curve bends back.
  bool left = path.back().x - transform().position().x < 0.0f;
  FaceLeft(left);
  Tween::MoveAlongSpline(transform(), path, time);
  Ref<RoadCharacter> self(this);
  Tween::Scale(transform(), Vector3{left ? -scaleFactor : scaleFactor, scaleFactor, scaleFactor}, time)
      .OnComplete([self, callback = std::move(callback)] {
        if (RoadCharacter* c = self.Get()) c->FaceLeft(false);
        if (callback) callback();
      });
}

void RoadCharacter::MagnetTowards(Vector2 point) {
  Rigidbody2D* body = Body.Get();
  if (!PhysicsIsActive || !body) return;
  // The pull grows with distance up to 50 units and is then capped. At 10 units dir is 0.2 long,
  // so the wanted speed is 24, and in a 0.02 s frame the velocity changes by at most 2.4.
  Vector2 dir = (point - transform().position().xy()) / 50.0f;
  if (dir.Magnitude() > 1.0f) dir = dir.Normalized();
  body->SetVelocity(Vector2::MoveTowards(body->velocity(), dir * MagnetPover, MagnetPover * world().time().deltaTime));
}

void RoadCharacter::ActivatePhysics() {
  Rigidbody2D* body = Body.Get();
  if (!body) return;
  body->SetBodyType(RigidbodyType2D::Dynamic);
  body->SetSimulated(true);
  // Set only when there is a body, so MagnetTowards can rely on it.
  PhysicsIsActive = true;
}

void RoadCharacter::DeactivatePhysics() {
  Rigidbody2D* body = Body.Get();
  if (!body) return;
  body->SetBodyType(RigidbodyType2D::Kinematic);
  // A kinematic body keeps its velocity: a character walked by tweens must not drift.
  body->SetVelocity({0.0f, 0.0f});
  body->SetAngularVelocity(0.0f);
  PhysicsIsActive = false;
}

void RoadCharacter::ActivateCollider() {
  Collider2D* c = characterCollider.Get();
  if (!c) return;
  c->SetEnabled(true);
  ColliderIsActive = true;
}

void RoadCharacter::DeactivateCollider() {
  Collider2D* c = characterCollider.Get();
  if (!c) return;
  c->SetEnabled(false);
  ColliderIsActive = false;
}

void RoadCharacter::SetSkin(const std::string& skinName) {
  // Kept even if the present skeleton lacks this skin, so SetSkeletonData can apply it to the next
  // one.
  SkinName = skinName;
  SkeletonAnimation* s = skeletonAnimation.Get();
  if (s && s->valid() && s->HasSkin(skinName)) s->SetSkin(skinName);
}

void RoadCharacter::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  SkeletonAnimation* s = skeletonAnimation.Get();
  if (!s) return;
  if (!data) {
    Log::Error("RoadCharacter ", gameObject().name, ": no skeleton data given");
    return;
  }
  s->Initialize(std::move(data));
  if (!SkinName.empty() && s->HasSkin(SkinName)) s->SetSkin(SkinName);
  Subscribe();
}

Drawable* RoadCharacter::Renderer() const {
  if (Drawable* d = meshRenderer.Get()) return d;
  return skeletonAnimation.Get();
}

void RoadCharacter::SetLayer(int layer) {
  if (Drawable* d = Renderer()) d->sortingOrder = layer;
  // Listeners are told even when the character has nothing of its own to draw.
  for (auto& c : gameObject().components()) {
    if (auto* l = dynamic_cast<ILayerListener*>(c.get())) l->OnCharacterLayer(layer);
  }
}

int RoadCharacter::GetLayer() const {
  Drawable* d = Renderer();
  return d ? d->sortingOrder : 0;
}

void RoadCharacter::Start() {
  if (cloudPrefab.empty() || Cloud) return;
  Canvas* canvas = FindMainCanvas(world());
  if (!canvas) return;  // outside scenes with a main canvas the character has no cloud
  GameObject* go = world().Instantiate(cloudPrefab, &canvas->transform());
  if (!go) return;
  auto* cloud = go->GetComponent<CharacterCloud>();
  if (!cloud) {
    Log::Error("RoadCharacter ", gameObject().name, ": cloud template ", cloudPrefab, " has no CharacterCloud");
    // Otherwise the useless instance would stay on the canvas.
    world().Destroy(go);
    return;
  }
  go->SetActive(false);
  cloud->SetLinkedCharacter(&transform());
  Cloud = cloud;
}

void RoadCharacter::OnDestroy() {
  // The cloud is a child of the canvas, not of this object, so it would outlive the character.
  if (CharacterCloud* c = Cloud.Get()) world().Destroy(&c->gameObject());
}

void RoadCharacter::ActivateCloud() {
  CharacterCloud* c = Cloud.Get();
  if (!c) return;
  c->gameObject().SetActive(true);
  // The cloud fields are handed over only here, so changing one while the cloud shows takes effect
  // at the next activation.
  c->SetCloudText(CloudText);
  c->SetCloudImage(CloudSprite);
  c->SetCloudClickAction(CloudAction);
}

void RoadCharacter::DeactivateCloud() {
  if (CharacterCloud* c = Cloud.Get()) c->gameObject().SetActive(false);
}

void RoadCharacter::SetCloudOffsetAndScale(Vector2 offset, float scaleFactor) {
  CharacterCloud* c = Cloud.Get();
  if (!c) return;
  c->SetOffset(offset);
  c->transform().SetLocalScale({scaleFactor, scaleFactor, scaleFactor});
}

void RoadCharacter::SetCloudTint(Color color) {
  if (CharacterCloud* c = Cloud.Get()) c->SetImageTint(color);
}

}  // namespace characters
