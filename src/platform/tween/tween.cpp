/*
 * Turns one-line tween requests on transforms and plain values into calls on the current world's
 * Tweener. A transform tween is handed over as the game object, a getter and setter from
 * TweenAccess, the target value and a mask of the floats to write; the engine calls that pair back
 * while it steps. The functions that make tweens take the engine from E() and return an empty
 * handle when there is no world. Those that kill, pause, resume or ask go through Existing(),
 * which logs nothing and leads to 0 or false when no engine is found.
 */
#include "platform/tween/tween.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

namespace TweenAccess {
namespace {
// The cast is unchecked, so these accessors work only with a GameObject as target. That is why the
// tweens below pass Go(t) and not the transform itself.
Transform& T(Object* o) { return static_cast<GameObject*>(o)->transform(); }
}  // namespace
TweenValue GetPosition(Object* go) { return TweenValue::Of(T(go).position()); }
void SetPosition(Object* go, const TweenValue& v) { T(go).SetPosition(v.AsVector3()); }
TweenValue GetLocalPosition(Object* go) { return TweenValue::Of(T(go).localPosition()); }
void SetLocalPosition(Object* go, const TweenValue& v) { T(go).SetLocalPosition(v.AsVector3()); }
TweenValue GetRotation(Object* go) { return TweenValue::Of(T(go).rotation()); }
// An angle travels in the first float of the value; the other three are ignored.
void SetRotation(Object* go, const TweenValue& v) { T(go).SetRotation(v.v[0]); }
TweenValue GetLocalRotation(Object* go) { return TweenValue::Of(T(go).localRotation()); }
void SetLocalRotation(Object* go, const TweenValue& v) { T(go).SetLocalRotation(v.v[0]); }
TweenValue GetLocalScale(Object* go) { return TweenValue::Of(T(go).localScale()); }
void SetLocalScale(Object* go, const TweenValue& v) { T(go).SetLocalScale(v.AsVector3()); }
}  // namespace TweenAccess

namespace Tween {
namespace {
// Used only where a tween or the pool is asked for, so a missing world is reported once for each
// such call and the caller gets an empty handle.
Tweener* E() {
  Tweener* e = Tweener::Current();
  if (!e) Log::Error("tweens: no current world; the tween is not made");
  return e;
}
using namespace TweenAccess;
GameObject* Go(Transform& t) { return &t.gameObject(); }
GameObject* Go(const Transform& t) { return &t.gameObject(); }
}  // namespace

void SetCapacity(int n) {
  if (Tweener* e = E()) e->SetCapacity(n);
}

// With the full mask the engine writes the whole position without reading it first, so this
// overrides a MoveX or MoveY stepped earlier in the same frame.
TweenHandle Move(Transform& t, Vector3 to, float d) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetPosition, SetPosition, TweenValue::Of(to), d, kMaskAll) : TweenHandle{};
}
// The mask limits the write to x: the engine reads the current position, replaces x and writes it
// back. A MoveX and a MoveY can therefore run together on one transform.
TweenHandle MoveX(Transform& t, float to, float d) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetPosition, SetPosition, TweenValue::Of(to), d, kMaskX) : TweenHandle{};
}
// The target is wrapped in a vector so that it sits in the float kMaskY selects; the zeros for x
// and z are never written.
TweenHandle MoveY(Transform& t, float to, float d) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetPosition, SetPosition, TweenValue::Of(Vector3(0, to, 0)), d, kMaskY) : TweenHandle{};
}
TweenHandle LocalMove(Transform& t, Vector3 to, float d) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetLocalPosition, SetLocalPosition, TweenValue::Of(to), d, kMaskAll) : TweenHandle{};
}
TweenHandle LocalMoveX(Transform& t, float to, float d) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetLocalPosition, SetLocalPosition, TweenValue::Of(to), d, kMaskX) : TweenHandle{};
}
TweenHandle LocalMoveY(Transform& t, float to, float d) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetLocalPosition, SetLocalPosition, TweenValue::Of(Vector3(0, to, 0)), d, kMaskY)
           : TweenHandle{};
}
TweenHandle MoveAlongSpline(Transform& t, const std::vector<Vector3>& points, float d, bool local) {
  return MoveAlongSpline(t, points.data(), points.size(), d, local);
}
// The points are absolute in the chosen space. The engine writes the path's own position and does
// not add the start value, so the object jumps to the path when the tween starts.
TweenHandle MoveAlongSpline(Transform& t, const Vector3* points, size_t n, float d, bool local) {
  Tweener* e = E();
  if (!e) return {};
  return local ? e->Path(Go(t), GetLocalPosition, SetLocalPosition, points, n, d)
               : e->Path(Go(t), GetPosition, SetPosition, points, n, d);
}
// Fast asks for the shortest difference: from 350 to 10 degrees turns by +20 and ends at 370.
// FastBeyond360 uses the plain difference, here -340.
TweenHandle Rotate(Transform& t, float deg, float d, RotateMode mode) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetRotation, SetRotation, TweenValue::Of(deg), d, kMaskAll, mode == RotateMode::Fast)
           : TweenHandle{};
}
TweenHandle LocalRotate(Transform& t, float deg, float d, RotateMode mode) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetLocalRotation, SetLocalRotation, TweenValue::Of(deg), d, kMaskAll,
                      mode == RotateMode::Fast)
           : TweenHandle{};
}
TweenHandle Scale(Transform& t, Vector3 to, float d) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetLocalScale, SetLocalScale, TweenValue::Of(to), d, kMaskAll) : TweenHandle{};
}
// The factor goes to z as well as x and y.
TweenHandle Scale(Transform& t, float uniform, float d) { return Scale(t, Vector3(uniform, uniform, uniform), d); }
TweenHandle ScaleX(Transform& t, float to, float d) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetLocalScale, SetLocalScale, TweenValue::Of(to), d, kMaskX) : TweenHandle{};
}
TweenHandle ScaleY(Transform& t, float to, float d) {
  Tweener* e = E();
  return e ? e->Typed(Go(t), GetLocalScale, SetLocalScale, TweenValue::Of(Vector3(0, to, 0)), d, kMaskY)
           : TweenHandle{};
}

// The punch is an offset added to the local position read at the start, so the object returns
// there when the wave dies out.
TweenHandle PunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  Tweener* e = E();
  return e ? e->Punch(Go(t), GetLocalPosition, SetLocalPosition, punch, d, vibrato, elasticity) : TweenHandle{};
}
TweenHandle PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  Tweener* e = E();
  return e ? e->Punch(Go(t), GetLocalScale, SetLocalScale, punch, d, vibrato, elasticity) : TweenHandle{};
}
// The degrees ride in x because SetLocalRotation reads the first float.
TweenHandle PunchRotation(Transform& t, float deg, float d, int vibrato, float elasticity) {
  Tweener* e = E();
  return e ? e->Punch(Go(t), GetLocalRotation, SetLocalRotation, Vector3(deg, 0, 0), d, vibrato, elasticity)
           : TweenHandle{};
}
// The engine takes strength before duration, the reverse of the order here.
TweenHandle ShakePosition(Transform& t, float d, Vector3 strength, int vibrato, float randomness, uint32_t seed) {
  Tweener* e = E();
  return e ? e->Shake(Go(t), GetLocalPosition, SetLocalPosition, strength, d, vibrato, randomness, seed)
           : TweenHandle{};
}
TweenHandle ShakeScale(Transform& t, float d, Vector3 strength, int vibrato, float randomness, uint32_t seed) {
  Tweener* e = E();
  return e ? e->Shake(Go(t), GetLocalScale, SetLocalScale, strength, d, vibrato, randomness, seed) : TweenHandle{};
}
// Only the x part of the shake reaches the rotation. With 90 degrees, 10 shakes a second and 1
// second, the first key point is faded to 0.9, so the turn stays within 81 degrees.
TweenHandle ShakeRotation(Transform& t, float d, float deg, int vibrato, float randomness, uint32_t seed) {
  Tweener* e = E();
  return e ? e->Shake(Go(t), GetLocalRotation, SetLocalRotation, Vector3(deg, 0, 0), d, vibrato, randomness, seed)
           : TweenHandle{};
}

// Has no target unless one is set on the handle, so killing by object does not find it; it also
// ends when a scene is unloaded.
TweenHandle Value(float from, float to, float d, std::function<void(float)> fn) {
  Tweener* e = E();
  return e ? e->Value(from, to, d, std::move(fn)) : TweenHandle{};
}
TweenHandle Value(Vector3 from, Vector3 to, float d, std::function<void(Vector3)> fn) {
  Tweener* e = E();
  return e ? e->Value(from, to, d, std::move(fn)) : TweenHandle{};
}
TweenHandle Value(Color from, Color to, float d, std::function<void(Color)> fn) {
  Tweener* e = E();
  return e ? e->Value(from, to, d, std::move(fn)) : TweenHandle{};
}
// The getter is called once, when the delay has ended, and not when the tween is made.
TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float d) {
  Tweener* e = E();
  return e ? e->To(std::move(get), std::move(set), to, d) : TweenHandle{};
}
TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float d) {
  Tweener* e = E();
  return e ? e->To(std::move(get), std::move(set), to, d) : TweenHandle{};
}
TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color to, float d) {
  Tweener* e = E();
  return e ? e->To(std::move(get), std::move(set), to, d) : TweenHandle{};
}
// The call hangs on completion: killing the handle drops it, while killing with complete set runs
// it at once.
TweenHandle DelayedCall(float seconds, std::function<void()> fn) {
  Tweener* e = E();
  return e ? e->Delay(seconds).OnComplete(std::move(fn)) : TweenHandle{};
}
Sequence NewSequence() {
  Tweener* e = E();
  return e ? e->NewSequence() : Sequence{};
}

namespace {
Tweener* Existing() {
  World* w = World::Current();
  return w ? w->FindSubsystem<Tweener>() : nullptr;
}
}  // namespace

// A sequence counts as one, and tweens inside it are not matched by their own targets.
int Kill(const GameObject* target, bool complete) {
  Tweener* e = Existing();
  return e ? e->Kill(target, complete) : 0;
}
// Matches tweens whose target is this very component, not those of its game object or of other
// components.
int Kill(const Component* target, bool complete) {
  Tweener* e = Existing();
  return e ? e->Kill(target, complete) : 0;
}
// Transform tweens target the game object, so this also ends the tweens of the object's other
// components.
int Kill(const Transform& target, bool complete) { return Kill(Go(target), complete); }
int Kill(const Transform* target, bool complete) { return target ? Kill(*target, complete) : 0; }
// Tweens that were given no id carry 0, so an id of 0 matches all of those.
int KillById(uint64_t id, bool complete) {
  Tweener* e = Existing();
  return e ? e->KillById(id, complete) : 0;
}
int KillById(std::string_view id, bool complete) { return KillById(TweenHandle::HashId(id), complete); }
int KillAll(bool complete) {
  Tweener* e = Existing();
  return e ? e->KillAll(complete) : 0;
}
// A paused tween does not count down its delay either. Tweens that are already paused are counted
// in the result.
int Pause(const GameObject* target) {
  Tweener* e = Existing();
  return e ? e->Pause(target) : 0;
}
int Pause(const Component* target) {
  Tweener* e = Existing();
  return e ? e->Pause(target) : 0;
}
int Pause(const Transform& target) { return Pause(Go(target)); }
int Play(const GameObject* target) {
  Tweener* e = Existing();
  return e ? e->Play(target) : 0;
}
int Play(const Component* target) {
  Tweener* e = Existing();
  return e ? e->Play(target) : 0;
}
int Play(const Transform& target) { return Play(Go(target)); }
// Stays true for tweens that are paused or still waiting out their delay.
bool IsTweening(const GameObject* target) {
  Tweener* e = Existing();
  return e && e->IsTweening(target);
}
bool IsTweening(const Component* target) {
  Tweener* e = Existing();
  return e && e->IsTweening(target);
}
bool IsTweening(const Transform& target) { return IsTweening(Go(target)); }

}  // namespace Tween
}  // namespace platform
