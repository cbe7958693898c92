// A chain of paths for one movement of one character, built by mission code and dropped after
// it: each path's arrival starts the next one, and the last calls onFinish.
//
//   SuperPath chain(entryRoute);
//   chain.AddPaths(stopRoute);
//   chain.MoveAlongSuperPath(passenger, [=] { seat->PlacePassanger(passenger); }, 0);
#pragma once

#include <functional>
#include <list>
#include <vector>

#include "platform/core/object.h"

namespace characters {

class RoadCharacter;
class RouteContainer;
class SubPath;

class SuperPath {
 public:
  std::list<platform::Ref<SubPath>> LinkedSubPaths;
  // Called as each path of the chain is done, before the next one starts (optional).
  std::function<void(SubPath*)> onPathDone;

  SuperPath() = default;
  explicit SuperPath(SubPath* path);
  // The route is initialised first (once), then all its paths are appended.
  explicit SuperPath(RouteContainer* route);

  void AddPath(SubPath* path);
  void AddPaths(const std::vector<SubPath*>& paths);
  // The route's paths as they are now (routes collect them when they wake).
  void AddPaths(const RouteContainer* route);
  void Clear() { LinkedSubPaths.clear(); }

  // Sends the character along the chain; the same layer offset goes to every path. A chain that
  // is empty (or whose paths are all gone) finishes at once. The chain is copied, so the
  // SuperPath may be dropped while the character walks.
  void MoveAlongSuperPath(RoadCharacter* character, std::function<void()> onFinish, int layerOffset) const;
};

}  // namespace characters
