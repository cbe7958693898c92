// A button that can be held: the vehicle controls' pedals and the like. It fires OnDown once,
// OnPress in every physics step while held, and OnUp when the finger lifts or slides off.
#pragma once

#include "platform/core/component.h"
#include "platform/core/events.h"

namespace shell {

class PressButton : public platform::Component {
 public:
  platform::Action<> OnPress;
  platform::Action<> OnDown;
  platform::Action<> OnUp;
  bool pressed = false;

  void Down() {
    if (pressed) return;
    OnDown();
    pressed = true;
  }
  void Up() {
    if (!pressed) return;
    OnUp();
    pressed = false;
  }

  bool OnPointerDown(platform::PointerEventData&) override {
    Down();
    return true;
  }
  bool OnPointerUp(platform::PointerEventData&) override {
    Up();
    return true;
  }
  bool OnPointerExit(platform::PointerEventData&) override {
    Up();
    return true;
  }
  void FixedUpdate() override {
    if (pressed) OnPress();
  }
  // Disabled while held: released without OnUp.
  void OnDisable() override { pressed = false; }
};

// Passes its own pointer events on to a PressButton, so that a larger or second area drives it.
class ButtonInvoker : public platform::Component {
 public:
  platform::Ref<PressButton> buttonRef;

  bool OnPointerDown(platform::PointerEventData&) override {
    if (auto* b = buttonRef.Get()) b->Down();
    return true;
  }
  bool OnPointerUp(platform::PointerEventData&) override {
    if (auto* b = buttonRef.Get()) b->Up();
    return true;
  }
  bool OnPointerExit(platform::PointerEventData&) override {
    if (auto* b = buttonRef.Get()) b->Up();
    return true;
  }
};

}  // namespace shell
