/*
 * Gathers the paths of a route from its direct children, once, whether Awake or another caller
 * asks first.
 */
#include "characters/route_container.h"

#include "characters/sub_path.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

using namespace platform;

namespace characters {

void RouteContainer::Initialize() {
  if (initialized) return;
  initialized = true;
  for (Transform* child : transform().children()) {
    auto* path = child->gameObject().GetComponent<SubPath>();
    if (!path) {
      Log::Error("Route ", gameObject().name, ": child ", child->gameObject().name, " is no path, left out");
      continue;
    }
    // The path may not have woken yet; filling its way-points twice is harmless because it clears
    // them first.
    path->Initialize();
    subPaths.emplace_back(path);
  }
}

}  // namespace characters
