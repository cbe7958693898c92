// A rope between a start body and, optionally, an end body: a chain of small bodies (its points,
// no colliders) hinged to the start anchor and to the end anchor, each pair of neighbours held at
// most one segment apart by a distance joint (and no closer than 0.8 of one, so a slack rope bends
// and sags instead of bunching into a zigzag), so the rope sags when slack and pulls when taut.
// One more joint, the guard, holds the end at most the rope's length from the start: a heavy load
// hangs on the guard, not on the light chain, so the rope keeps its length under any load (a chain
// of light bodies alone stretches under a heavy one). Before each step the points are pulled back
// within their segments from the start outwards (a point flung away by a hard jolt is not drawn as
// a long straight piece).
//
// The rope's length can change while it hangs (a winch); the rope can break at its middle point
// (the middle joint and the guard let go: the start half hangs from the start, the end half falls
// with the end body) and be mended. The points are objects of their own under `pointContainer`
// (none: the scene's root), never under a moving body, and go with the rope.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {

class DistanceJoint2D;
class HingeJoint2D;
class Rigidbody2D;
class GameObject;

class Rope2D : public Component {
 public:
  static constexpr int kMinPoints = 2;
  static constexpr int kMaxPoints = 64;
  static constexpr float kMinLength = 0.05f;

  // Settings read by Build.
  int pointCount = 8;       // clamped to kMinPoints..kMaxPoints (one log line when it is)
  float pointMass = 0.05f;  // each point's
  float pointDrag = 2.0f;   // the points' linear damping
  float pointGravityScale = 1.0f;
  Ref<GameObject> pointContainer;  // the points' parent; none: the root
  // Per second: how strongly the end body's sideways swing relative to the start body is damped
  // (0: not at all). Only the horizontal velocity difference is touched.
  float swingDamping = 0.0f;

  // Lays the points on the straight line from the start anchor towards the end anchor (or straight
  // down without an end body), `length` long, and joins them. Anchors are in their body's local
  // space. False (with a log line) without a start body or with a bad length; a rope built again
  // lets go of its old points first.
  bool Build(Rigidbody2D* start, Vector2 startAnchor, Rigidbody2D* end, Vector2 endAnchor, float length);
  bool Built() const { return !points_.empty(); }

  // The rope's length: the guard's and the segments' together. Clamped to kMinLength and above.
  float Length() const { return length_; }
  void SetLength(float length);
  // The length the points make now (the sum of the distances between neighbours).
  float RealLength() const;
  int PointCount() const { return static_cast<int>(points_.size()); }
  // The point where the rope breaks: pointCount / 2.
  int MiddleIndex() const { return PointCount() / 2; }
  Vector2 PointPosition(int index) const;
  Rigidbody2D* PointBody(int index) const;
  // World positions of the anchors.
  Vector2 StartAnchorPosition() const;
  Vector2 EndAnchorPosition() const;

  Rigidbody2D* StartBody() const { return start_.Get(); }
  Rigidbody2D* EndBody() const { return end_.Get(); }
  // Hangs another end body on the last point (null: the end hangs free). The guard follows.
  void SetEndBody(Rigidbody2D* end, Vector2 endAnchor);

  // Lets go at the middle point. Does nothing when broken already or not built.
  void Break();
  // Joins the halves again: the points are laid on the line from the start anchor to the end.
  void Mend();
  bool Broken() const { return broken_; }
  // How hard the guard pulled in the last step (newtons; 0 while slack or broken).
  float Tension() const;

  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void Clear();
  void LayPoints();
  void MakeGuard();
  float Segment() const;

  std::vector<Ref<Rigidbody2D>> points_;
  std::vector<Ref<DistanceJoint2D>> links_;  // links_[i]: point i to point i + 1
  Ref<HingeJoint2D> startPin_, endPin_;
  Ref<DistanceJoint2D> guard_;
  Ref<Rigidbody2D> start_, end_;
  Vector2 startAnchor_, endAnchor_;
  float length_ = 1.0f;
  bool broken_ = false;
};

}  // namespace platform
