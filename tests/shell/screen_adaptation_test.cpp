/*
 * Checks that the canvas layout follows the screen's size and safe area. The fixture builds a
 * canvas with a controller, two safe-area panels, a positioned button and a scaler. Tests change
 * the static Screen values and run a frame, in which the controller notices the change and the
 * elements take their new positions, scales and anchors. Since Screen outlives a test, the
 * safe-area override is cleared before and after each one.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/render_device.h"
#include "platform/ui/rect_transform.h"
#include "shell/screen_adaptation.h"

using namespace platform;
using namespace shell;

namespace {

class ScreenAdaptationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::ClearSafeAreaOverride();
    Screen::SetSize(1920, 1080);
    world.Construct([&] {
      GameObject* canvas = world.CreateGameObject("Canvas");
      canvas->AddComponent<RectTransform>();
      controller = canvas->AddComponent<UIScalerController>();
      RectTransform* panel = CreateUIElement("Safe", &canvas->transform());
      safe = panel->gameObject().AddComponent<UISafeArea>();
      safeRect = panel;
      RectTransform* fullWidth = CreateUIElement("SafeY", &canvas->transform());
      UISafeArea* onlyY = fullWidth->gameObject().AddComponent<UISafeArea>();
      // This panel ignores the safe area sideways and follows it in height only, as a contrast to
      // the first one.
      onlyY->isConformX = false;
      safeYRect = fullWidth;
      RectTransform* button = CreateUIElement("Button", &canvas->transform());
      pos = button->gameObject().AddComponent<UIPos>();
      pos->lowPos = {10, 10};
      pos->largePos = {50, 50};
      buttonRect = button;
      GameObject* hidden = world.CreateGameObject("Hidden", &canvas->transform());
      hidden->SetActive(false);
      hidden->AddComponent<RectTransform>();
      scaler = hidden->AddComponent<UIScaler>();  // inactive scalers are found too
    });
    // Lets the first layout happen here, so that tests count refreshes from a settled state.
    world.Frame(0.02f);
  }
  void TearDown() override { Screen::ClearSafeAreaOverride(); }

  World world;
  UIScalerController* controller = nullptr;
  UISafeArea* safe = nullptr;
  UIPos* pos = nullptr;
  UIScaler* scaler = nullptr;
  RectTransform *safeRect = nullptr, *safeYRect = nullptr, *buttonRect = nullptr;
};

TEST_F(ScreenAdaptationTest, NarrowScreensUseTheLowLayout) {
  struct Case {
    int width;
    bool low;
  };
  // At height 1080 these are the ratios 1.33, 1.6, 1.7, 1.78 and 2.17, so the layout has to change
  // somewhere between 1.7 and 1.78.
  const Case cases[] = {{1440, true}, {1728, true}, {1836, true}, {1920, false}, {2340, false}};
  for (const Case& c : cases) {
    Screen::SetSize(c.width, 1080);
    world.Frame(0.02f);
    EXPECT_EQ(controller->isLowScale, c.low) << c.width;
    EXPECT_EQ(buttonRect->anchoredPosition, c.low ? (Vector2{10, 10}) : (Vector2{50, 50})) << c.width;
    EXPECT_FLOAT_EQ(scaler->transform().localScale().x, c.low ? 0.625f : 1.0f) << c.width;
  }
}

TEST_F(ScreenAdaptationTest, OneUpdatePerChangeAndNoneWithoutOne) {
  int before = controller->refreshCount;
  for (int i = 0; i < 5; ++i) world.Frame(0.02f);
  EXPECT_EQ(controller->refreshCount, before);
  // Width and height change together, yet this must count as one refresh, and the two frames after
  // it must add none.
  Screen::SetSize(1080, 1920);  // turned
  for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  EXPECT_EQ(controller->refreshCount, before + 1);
  // The size stays the same here: a new safe area alone is enough for a refresh.
  Screen::SetSafeAreaOverride({0, 0, 1080, 1800});
  for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  EXPECT_EQ(controller->refreshCount, before + 2);
}

TEST_F(ScreenAdaptationTest, SafeAreaPanelsAdoptTheSafeArea) {
  Screen::SetSize(2340, 1080);
  // The values are x, y, width and height in pixels, so the right edge is 90 + 2160 = 2250.
  // Divided by the screen size this gives anchors of about 0.038 and 0.962 in x and a top of about
  // 0.963.
  Screen::SetSafeAreaOverride({90, 0, 2160, 1040});  // side notch and a bar at the top
  world.Frame(0.02f);
  EXPECT_NEAR(safeRect->anchorMin.x, 90.0f / 2340, 1e-5);
  EXPECT_NEAR(safeRect->anchorMax.x, 2250.0f / 2340, 1e-5);
  EXPECT_NEAR(safeRect->anchorMax.y, 1040.0f / 1080, 1e-5);
  // Not conforming in x: the full width even with the side notch.
  EXPECT_FLOAT_EQ(safeYRect->anchorMin.x, 0.0f);
  EXPECT_FLOAT_EQ(safeYRect->anchorMax.x, 1.0f);
  EXPECT_NEAR(safeYRect->anchorMax.y, 1040.0f / 1080, 1e-5);
}

}  // namespace
