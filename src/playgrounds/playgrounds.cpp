#include "playgrounds/playgrounds.h"

#include "playgrounds/physics_playground.h"
#include "playgrounds/render_playground.h"

namespace playgrounds {
void RegisterScenes() {
  RegisterPhysicsPlayground();
  RegisterRenderPlayground();
}
}  // namespace playgrounds
