// A world with one overlay canvas on a screen of a given size, and helpers to build elements.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/event_system.h"
#include "platform/input/input.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform::testing {

inline void ExpectRect(const Rect& got, const Rect& want, float tol = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

class UiTest : public ::testing::Test {
 protected:
  // A logic-only screen (no render device) of w x h pixels, canvas at scale 1.
  void MakeScreen(int w, int h) {
    Screen::SetSize(w, h);
    world = std::make_unique<World>();
    world->MakeCurrent();
    GameObject* go = world->CreateGameObject("Canvas");
    canvas = go->AddComponent<Canvas>();
    root = canvas->rectTransform();
    input = &world->GetSubsystem<Input>();
    input->SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    events = &world->GetSubsystem<EventSystem>();
  }
  void SetUp() override { MakeScreen(1000, 500); }
  void TearDown() override { world.reset(); }

  RectTransform* Element(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 pos, Vector2 size) {
    RectTransform* rt = CreateUIElement(name, parent ? parent : &root->transform());
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
  // A centred element of the given size at a position from the canvas's lower left.
  RectTransform* Box(const char* name, Vector2 lowerLeft, Vector2 size, Transform* parent = nullptr) {
    return Element(name, parent, {0, 0}, {0, 0}, {0, 0}, lowerLeft, size);
  }
  Image* Panel(const char* name, Vector2 lowerLeft, Vector2 size, Transform* parent = nullptr) {
    return Box(name, lowerLeft, size, parent)->gameObject().AddComponent<Image>();
  }

  void Frame() { world->Frame(1.0f / 60.0f); }
  void Tap(Vector2 at) {
    input->Push(PointerKind::Down, 0, at);
    Frame();
    input->Push(PointerKind::Up, 0, at);
    Frame();
  }

  std::unique_ptr<World> world;
  Canvas* canvas = nullptr;
  RectTransform* root = nullptr;
  Input* input = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace platform::testing
