/*
 * Replaces the screen's safe area with one given as fractions in an environment variable. Start
 * parses the value once; Apply then turns it into pixels at start and on every PumpEvents, and
 * Shutdown removes it. Without a valid value override_ stays false and the module leaves Screen
 * alone.
 */
#include "platform/ui/ui_module.h"

#include <cstdio>
#include <cstdlib>

#include "platform/app/app_module.h"
#include "platform/core/log.h"
#include "platform/render/render_device.h"

namespace platform {

bool ParseSafeAreaFractions(const char* text, Rect& out) {
  float x = 0, y = 0, w = 0, h = 0;
  char extra = 0;
  // The trailing %c catches leftovers: a fifth item makes the count 5 and the text is refused,
  // while trailing spaces pass. The 1.0001 limit leaves room for float rounding in sums such as
  // 0.05 + 0.95.
  if (!text || std::sscanf(text, " %f %f %f %f %c", &x, &y, &w, &h, &extra) != 4 || x < 0 || y < 0 || w <= 0 ||
      h <= 0 || x + w > 1.0001f || y + h > 1.0001f) {
    Log::Error("safe area: '", text ? text : "",
               "' is not four fractions \"x y width height\" "
               "inside the screen; the platform's safe area is used");
    return false;
  }
  out = {x, y, w, h};
  return true;
}

namespace {

class UiModule : public AppModule {
 public:
  const char* Name() const override { return "ui"; }

  bool Start(World&, const AppOptions&) override {
    const char* env = std::getenv("BUSYROAD_SAFE_AREA");
    if (env && *env) override_ = ParseSafeAreaFractions(env, fractions_);
    Apply();
    return true;
  }
  bool PumpEvents(World&) override {
    Apply();  // the window may have changed size
    return true;
  }
  void Shutdown(World&) override {
    if (override_) Screen::ClearSafeAreaOverride();
  }

 private:
  void Apply() {
    if (!override_) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // On a 1000x2000 screen, "0.05 0 0.9 1" gives x 50, y 0, width 900, height 2000.
    Screen::SetSafeAreaOverride({fractions_.x * w, fractions_.y * h, fractions_.width * w, fractions_.height * h});
  }
  bool override_ = false;
  Rect fractions_;
};

}  // namespace

std::unique_ptr<AppModule> MakeUiModule() { return std::make_unique<UiModule>(); }

}  // namespace platform
