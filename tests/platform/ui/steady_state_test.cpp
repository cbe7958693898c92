// Frames of a canvas in steady state allocate nothing: idle, while a finger drags and taps, and
// while it draws. Counted with this program's operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/render/camera.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

#define BUSYROAD_COUNT_ALLOCATIONS_UNDER_ASAN
#include "support/allocation_counter.h"

namespace platform::testing {
namespace {

TEST(SteadyState, CanvasFramesAllocateNothingIdleDraggingOrTapping) {
  {  // the counter sees allocations at all
    long probe = testsupport::Allocations();
    void* p = ::operator new(16);
    ::operator delete(p);
    ASSERT_EQ(testsupport::Allocations() - probe, 1);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_TRUE(RenderDevice::OpenOffscreen(640, 360));
  {
    World w;
    w.MakeCurrent();
    GameObject* camGo = w.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    w.GetSubsystem<Renderer2D>().autoPresent = false;
    auto* canvas = w.CreateGameObject("Canvas")->AddComponent<Canvas>();
    canvas->gameObject().AddComponent<CanvasScaler>();
    // A scroll view of buttons with labels, laid out by a row group that fits its content.
    RectTransform* view = CreateUIElement("view", &canvas->transform());
    view->sizeDelta = {1200, 300};
    view->gameObject().AddComponent<Image>();
    view->gameObject().AddComponent<RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->vertical = false;
    RectTransform* content = CreateUIElement("content", &view->transform());
    content->SetAnchors({0, 0}, {0, 1});
    content->pivot = {0, 0.5f};
    content->sizeDelta = {0, 0};
    auto* row = content->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->fitToContent = true;
    row->childAlignment = TextAnchor::MiddleLeft;
    scroll->content = content;
    int clicks = 0;
    for (int i = 0; i < 20; ++i) {
      RectTransform* b = CreateUIElement("button", &content->transform());
      b->sizeDelta = {150, 150};
      b->gameObject().AddComponent<Image>();
      b->gameObject().AddComponent<Button>()->onClick += [&clicks] { ++clicks; };
      RectTransform* label = CreateUIElement("label", &b->transform());
      label->Stretch();
      label->gameObject().AddComponent<Text>()->text = "Go";
    }
    Input& in = w.GetSubsystem<Input>();
    in.SetScreenSize({640, 360});
    auto frame = [&] { w.Frame(1.0f / 60.0f); };
    // Warm up: every buffer grows to its size, every glyph is rasterised, one drag and one tap.
    for (int i = 0; i < 10; ++i) frame();
    for (int pass = 0; pass < 2; ++pass) {
      long before = testsupport::Allocations();
      for (int i = 0; i < 30; ++i) frame();
      in.Push(PointerKind::Down, 0, {300, 180});
      frame();
      for (int i = 1; i <= 20; ++i) {
        in.Push(PointerKind::Move, 0, {300.0f - 8.0f * i, 180});
        frame();
      }
      in.Push(PointerKind::Up, 0, {140, 180});
      for (int i = 0; i < 60; ++i) frame();  // the glide
      in.Push(PointerKind::Down, 0, {320, 180});
      frame();
      in.Push(PointerKind::Up, 0, {320, 180});
      frame();
      if (pass == 1) {
        EXPECT_EQ(testsupport::Allocations() - before, 0);
      }
    }
    EXPECT_GE(clicks, 2);  // the taps did reach a button
  }
  RenderDevice::Close();
}

}  // namespace
}  // namespace platform::testing
