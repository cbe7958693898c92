// Paths that characters walk: a path is an object whose children are its way-points. On entry it
// sets the character's drawing order, plays a start animation and a looped walk, and moves the
// character through the way-points while scaling it towards the path's end scale (characters
// grow smaller as they climb into a vehicle). A jump path hops from way-point to way-point.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
}

namespace characters {

class RoadCharacter;

struct PathKeyPoint {
  float scaleFactorOnEnd = 1.0f;  // the character's uniform scale at the end of the path
  int sortingLayer = 0;           // the drawing order set on entry
};

class SubPath : public platform::Component {
 public:
  PathKeyPoint pathParams;
  std::string subpathStartAnimation;         // one-shot, before moving
  std::string subpathLoopedAnimation;        // looped while moving, usually "walk"
  std::function<void()> SubPathStartAction;  // when a character enters (to open a door)
  std::vector<platform::Ref<platform::GameObject>> WayPoints;

  // The path most recently entered by any character: it owns the footsteps.
  static inline platform::Ref<SubPath> last;

  const PathKeyPoint& PathEnterParams() const { return pathParams; }
  const std::string& SubPathStartAnimation() const { return subpathStartAnimation; }
  const std::string& SubPathLoopedAnimation() const { return subpathLoopedAnimation; }

  // Refills WayPoints from the object's children, in order.
  void Initialize();
  // Sends the character along the path; callback runs once on arrival (at once for a path with
  // no way-points).
  virtual void PathStart(RoadCharacter* character, std::function<void()> callback, int layerOffset);

  void Awake() override { Initialize(); }

 protected:
  // The way-points' world positions (destroyed ones are left out).
  void WayPointPositions(std::vector<platform::Vector3>& out) const;
};

class JumpSubPath : public SubPath {
 public:
  // Jumps through the way-points in order (the jump sound at each take-off), then calls back.
  void PathStart(RoadCharacter* character, std::function<void()> callback, int layerOffset) override;
};

// Builds a path object with way-points at the given world positions (scene code and tests).
template <typename P = SubPath>
P* CreatePath(const std::string& name, const std::vector<platform::Vector3>& points,
              platform::Transform* parent = nullptr);

}  // namespace characters

#include "platform/core/game_object.h"

namespace characters {
template <typename P>
P* CreatePath(const std::string& name, const std::vector<platform::Vector3>& points, platform::Transform* parent) {
  platform::GameObject* go = platform::GameObject::Create(name, parent);
  for (size_t i = 0; i < points.size(); ++i) {
    platform::GameObject* wp = platform::GameObject::Create(name + "_" + std::to_string(i), &go->transform());
    wp->transform().SetPosition(points[i]);
  }
  P* path = go->AddComponent<P>();
  path->Initialize();
  return path;
}
}  // namespace characters
