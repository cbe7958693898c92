// The render area's application module (installed in platform/app/modules.cpp).
#pragma once

#include <memory>

namespace platform {
class AppModule;
std::unique_ptr<AppModule> MakeRenderModule();
}  // namespace platform
