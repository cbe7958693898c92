// The safe-area override a test run sets through BUSYROAD_SAFE_AREA.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/app_module.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_device.h"
#include "platform/ui/ui_module.h"

namespace platform {
namespace {

// Checks the override first as text, where four fractions become a Rect, and then as a running
// module, which reads the variable in Start, scales the fractions by the screen size and reapplies
// them in PumpEvents. Log echo, the screen and the environment are shared by the whole process, so
// echo goes back on and the variable is unset at the end.
TEST(SafeArea, FractionsParseAndBadTextIsOneErrorWithNoOverride) {
  Rect r;
  ASSERT_TRUE(ParseSafeAreaFractions("0.05 0 0.9 1", r));
  EXPECT_FLOAT_EQ(r.x, 0.05f);
  EXPECT_FLOAT_EQ(r.width, 0.9f);
  Log::SetEcho(false);
  // In order: empty, three numbers, five numbers, a right edge at 0.5 + 0.6 = 1.1, a negative x,
  // words, and a zero width.
  const char* bad[] = {"", "0 0 1", "0 0 1 1 1", "0.5 0 0.6 1", "-0.1 0 0.5 0.5", "a b c d", "0 0 0 1"};
  for (const char* text : bad) {
    Log::ResetErrorCount();
    EXPECT_FALSE(ParseSafeAreaFractions(text, r)) << text;
    EXPECT_EQ(Log::ErrorCount(), 1) << text;
  }
  Log::SetEcho(true);
}

TEST(SafeArea, TheModuleAppliesTheOverrideInScreenPixelsAndClearsItAtTheEnd) {
  Screen::SetSize(2000, 1000);
  Screen::ClearSafeAreaOverride();
  const Rect full = Screen::safeArea();
  EXPECT_FLOAT_EQ(full.width, 2000.0f);  // no notches on the desktop

  setenv("BUSYROAD_SAFE_AREA", "0.05 0.1 0.9 0.8", 1);
  World world;
  auto module = MakeUiModule();
  ASSERT_TRUE(module->Start(world, AppOptions{}));
  Rect safe = Screen::safeArea();
  EXPECT_FLOAT_EQ(safe.x, 100.0f);
  EXPECT_FLOAT_EQ(safe.y, 100.0f);
  EXPECT_FLOAT_EQ(safe.width, 1800.0f);
  EXPECT_FLOAT_EQ(safe.height, 800.0f);
  // A resized screen keeps the same fractions.
  Screen::SetSize(1000, 500);
  module->PumpEvents(world);
  EXPECT_FLOAT_EQ(Screen::safeArea().x, 50.0f);
  module->Shutdown(world);
  unsetenv("BUSYROAD_SAFE_AREA");
  EXPECT_FLOAT_EQ(Screen::safeArea().width, 1000.0f);
}

}  // namespace
}  // namespace platform
