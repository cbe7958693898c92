// The input area's application module (installed in platform/app/modules.cpp): makes the pointer
// stream and the event system, feeds them from the window or from --input, and writes
// --record-input at the end of the run.
#pragma once

#include <memory>

namespace platform {
class AppModule;
std::unique_ptr<AppModule> MakeInputModule();
}  // namespace platform
