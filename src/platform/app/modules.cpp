// The engine areas' application modules, installed in this order.
#include "platform/anim/skeleton_viewer.h"
#include "platform/app/app_module.h"
#include "platform/assets/assets_module.h"
#include "platform/audio/audio_module.h"
#include "platform/input/input_module.h"
#include "platform/net/net_module.h"
#include "platform/render/render_module.h"
#include "platform/ui/ui_module.h"

namespace platform {

void InstallEngineModules() {
  // Each engine area that needs the application's life adds its module here.
  InstallAppModule(MakeRenderModule());
  InstallAppModule(MakeInputModule());
  InstallAppModule(MakeUiModule());
  InstallAppModule(MakeAudioModule());
  InstallAppModule(MakeAssetsModule());
  InstallAppModule(MakeSkeletonViewerModule());
  InstallAppModule(MakeNetModule());
}

}  // namespace platform
