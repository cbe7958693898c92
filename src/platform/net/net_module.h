// The network area's application module: at the end of a run it cancels the web requests still
// under way and waits a moment for their workers, so none outlives the program's own data.
#pragma once

#include <memory>

#include "platform/app/app_module.h"

namespace platform {

std::unique_ptr<AppModule> MakeNetModule();

}  // namespace platform
