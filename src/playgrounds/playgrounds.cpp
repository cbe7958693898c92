/*
 * Calls the register function of each of the four playgrounds, so a new playground gets its own
 * call here.
 */
#include "playgrounds/playgrounds.h"

#include "playgrounds/anim_playground.h"
#include "playgrounds/peer_road.h"
#include "playgrounds/physics_playground.h"
#include "playgrounds/render_playground.h"

namespace playgrounds {
void RegisterScenes() {
  RegisterPhysicsPlayground();
  RegisterPeerRoad();
  RegisterRenderPlayground();
  RegisterAnimPlayground();
}
}  // namespace playgrounds
