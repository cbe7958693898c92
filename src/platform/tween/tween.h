// The friendly side of the tween engine: moves, turns, scales, punches, shakes and plain values
// of the current world, in one line at the call site:
//
//   Tween::Scale(logo, Vector3(0.8f, 0.8f, 1), 0.5f).SetEase(Ease::InOutSine)
//       .OnComplete([this] { ScaleUp(); });
//
// Moves and turns of a transform belong to its game object: Tween::Kill(gameObject) stops them,
// and they end quietly when the object is destroyed. Everything starts from the value the target
// has when the tween's delay ends. The default ease is OutQuad (Tweener::defaultEase); punches
// and shakes default to Linear.
//
// Colours and alphas of sprites, images, texts and canvas groups are in tween_render.h and
// tween_ui.h.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/tween/tweener.h"

namespace platform {

class GameObject;
class Component;
class Transform;

enum class RotateMode : uint8_t {
  Fast,           // the short way round to the angle
  FastBeyond360,  // exactly by the difference given (720 turns twice)
};

namespace Tween {

// The current world's tween engine (null when there is no world).
inline Tweener* Engine() { return Tweener::Current(); }
// Room for n tweens at once; the pool grows (with a warning) beyond it.
void SetCapacity(int n);

// --- transforms ----------------------------------------------------------------------------------
TweenHandle Move(Transform& t, Vector3 to, float duration);
TweenHandle MoveX(Transform& t, float to, float duration);
TweenHandle MoveY(Transform& t, float to, float duration);
TweenHandle LocalMove(Transform& t, Vector3 to, float duration);
TweenHandle LocalMoveX(Transform& t, float to, float duration);
TweenHandle LocalMoveY(Transform& t, float to, float duration);
// Along a Catmull-Rom path whose first and last points are control points only (for a path
// that starts at a and ends at z, pass [a, a, ..., z, z]; see Spline::ControlPointsThrough).
// Even speed along the path; with local, the points are in the parent's space.
TweenHandle MoveAlongSpline(Transform& t, const std::vector<Vector3>& points, float duration, bool local = false);
TweenHandle MoveAlongSpline(Transform& t, const Vector3* points, size_t n, float duration, bool local = false);
// About z, in degrees.
TweenHandle Rotate(Transform& t, float degrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform& t, float degrees, float duration, RotateMode mode = RotateMode::Fast);
// Local scale.
TweenHandle Scale(Transform& t, Vector3 to, float duration);
TweenHandle Scale(Transform& t, float uniform, float duration);
TweenHandle ScaleX(Transform& t, float to, float duration);
TweenHandle ScaleY(Transform& t, float to, float duration);

// Swings around the local value and comes back to it.
TweenHandle PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchRotation(Transform& t, float degrees, float duration, int vibrato = 10, float elasticity = 1.0f);
// Shakes around the local value, fading out, and comes back to it (vibrato: shakes per second).
TweenHandle ShakePosition(Transform& t, float duration, Vector3 strength = {1, 1, 0}, int vibrato = 10,
                          float randomness = 90.0f, uint32_t seed = 0);
TweenHandle ShakeScale(Transform& t, float duration, Vector3 strength = {1, 1, 0}, int vibrato = 10,
                       float randomness = 90.0f, uint32_t seed = 0);
TweenHandle ShakeRotation(Transform& t, float duration, float degrees = 90.0f, int vibrato = 10,
                          float randomness = 90.0f, uint32_t seed = 0);

// --- plain values --------------------------------------------------------------------------------
TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate);
TweenHandle Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate);
TweenHandle Value(Color from, Color to, float duration, std::function<void(Color)> onUpdate);
TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration);
TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
// Calls fn after seconds (game time unless SetUpdate(true)).
TweenHandle DelayedCall(float seconds, std::function<void()> fn);
Sequence NewSequence();

// --- by target or id -----------------------------------------------------------------------------
// A game object's tweens include those of its transform and components. Return how many.
int Kill(const GameObject* target, bool complete = false);
int Kill(const Component* target, bool complete = false);
int Kill(const Transform& target, bool complete = false);
int Kill(const Transform* target, bool complete = false);
int KillById(uint64_t id, bool complete = false);
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
int Pause(const GameObject* target);
int Pause(const Component* target);
int Pause(const Transform& target);
int Play(const GameObject* target);
int Play(const Component* target);
int Play(const Transform& target);
bool IsTweening(const GameObject* target);
bool IsTweening(const Component* target);
bool IsTweening(const Transform& target);

}  // namespace Tween

// The getters and setters of the transform tweens, for Tweener::Typed and friends.
namespace TweenAccess {
TweenValue GetPosition(Object* go);
void SetPosition(Object* go, const TweenValue& v);
TweenValue GetLocalPosition(Object* go);
void SetLocalPosition(Object* go, const TweenValue& v);
TweenValue GetRotation(Object* go);
void SetRotation(Object* go, const TweenValue& v);
TweenValue GetLocalRotation(Object* go);
void SetLocalRotation(Object* go, const TweenValue& v);
TweenValue GetLocalScale(Object* go);
void SetLocalScale(Object* go, const TweenValue& v);
}  // namespace TweenAccess

}  // namespace platform
