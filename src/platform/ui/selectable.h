// Controls the child presses: buttons, toggles and their groups, scrollbars. Each reacts only
// while interactable (its own flag and every CanvasGroup above it); a control that is not
// interactable still takes the press, so a tap on a greyed button never reaches the world behind.
#pragma once

#include <vector>

#include "platform/core/events.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/ui/canvas.h"

namespace platform {

class RectTransform;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;  // seconds to blend to the state's colour
};

class Selectable : public Component {
 public:
  bool interactable = true;
  // Tinted by the state colours; the graphic on the same object when unset.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  // Pressed feedback: the control squashes to this scale while held down over it.
  float pressedScale = 0.92f;
  float squashDuration = 0.08f;

  // Own flag and the canvas groups above.
  bool IsInteractable() const;
  // Held down with the pointer over it.
  bool IsPressed() const { return pressed_ && inside_; }
  bool IsHighlighted() const { return inside_; }

  bool OnPointerDown(PointerEventData& e) override;
  bool OnPointerUp(PointerEventData& e) override;
  bool OnPointerEnter(PointerEventData& e) override;
  bool OnPointerExit(PointerEventData& e) override;
  void Awake() override;
  void OnDisable() override;
  void Update() override;

 protected:
  Graphic* Target();

 private:
  bool pressed_ = false;
  bool inside_ = false;
  int32_t pressPointer_ = kNoPointer;
  Vector3 baseScale_{1, 1, 1};
  float squash_ = 0.0f;  // 0 rest .. 1 fully squashed
  bool squashing_ = false;
};

class Button : public Selectable {
 public:
  Event<> onClick;
  bool OnPointerClick(PointerEventData& e) override;
  // Clicks from code, as a tap would (only when interactable).
  void Press();
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  // Shown while on (its object is activated and deactivated).
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  // Sets the state; listeners hear of a change only when notify is set.
  void SetIsOn(bool on, bool notify = true);
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_.Get(); }

  bool OnPointerClick(PointerEventData& e) override;
  void OnDestroy() override;
  void Start() override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

// At most one of its toggles is on; with allowSwitchOff false, one stays on once any is.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void Register(Toggle* t);
  void Unregister(Toggle* t);
  // Called by a toggle that turned on: the others turn off.
  void NotifyToggleOn(Toggle* t, bool notify = true);
  bool AnyTogglesOn() const;
  Toggle* ActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  int count() const { return static_cast<int>(toggles_.size()); }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

class Scrollbar : public Selectable {
 public:
  enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  // The handle, a child filling the track across and `size` of it along.
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float size() const { return size_; }
  void SetSize(float s);
  bool IsDragging() const { return dragging_; }

  bool OnPointerDown(PointerEventData& e) override;
  bool OnBeginDrag(PointerEventData& e) override;
  bool OnDrag(PointerEventData& e) override;
  bool OnEndDrag(PointerEventData& e) override;
  void Start() override { UpdateHandle(); }

 private:
  bool Vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  // The value that puts the handle's centre at this screen point.
  float ValueAt(Vector2 screen);
  void UpdateHandle();
  float value_ = 0.0f;
  float size_ = 0.2f;
  bool dragging_ = false;
};

}  // namespace platform
