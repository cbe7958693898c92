#include "playgrounds/playgrounds.h"

#include "playgrounds/anim_playground.h"
#include "playgrounds/physics_playground.h"
#include "playgrounds/render_playground.h"

namespace playgrounds {
void RegisterScenes() {
  RegisterPhysicsPlayground();
  RegisterRenderPlayground();
  RegisterAnimPlayground();
}
}  // namespace playgrounds
