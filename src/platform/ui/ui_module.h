// The UI area's application module (installed in platform/app/modules.cpp). It lets a test run
// pretend the screen has notches: BUSYROAD_SAFE_AREA="x y width height", fractions of the screen
// from its lower left (e.g. "0.05 0 0.9 1"), overrides the safe area the platform reports.
#pragma once

#include <memory>

#include "platform/math/rect.h"

namespace platform {
class AppModule;
std::unique_ptr<AppModule> MakeUiModule();
// Reads a safe area given as four fractions; false (and one error line) when malformed.
bool ParseSafeAreaFractions(const char* text, Rect& out);
}  // namespace platform
