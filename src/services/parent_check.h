// The parents' gate: a sum of two one-digit numbers with three answer buttons. A barrier a child
// does not pass by chance:
// - it is modal: the overlay takes every tap behind it, and asking for the gate while it is shown
//   keeps the question it shows;
// - the right answer counts only when pressed and held still (within holdSlop of the screen's
//   height) by one finger for holdSeconds, without leaving the button: a tap, a sweep, a wobbling
//   press or a burst of taps does not make it;
// - pressing a wrong answer, or anywhere on the overlay but the answers and the close button,
//   closes the gate and keeps it closed for lockSeconds (asking for it then is the
//   "parent_gate_locked" event and nothing else);
// - a right answer and a wrong one sound different.
// Only a passed gate runs what the caller asked for (the parents' settings, a store page). A
// persistent overlay made from the "ForParents" template on first use.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/math/vector.h"

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

namespace services {

// One question: operands, the right answer, the button that carries it and the three labels.
struct GateQuestion {
  int a = 0, b = 0, answer = 0, rightIndex = 0;
  std::array<int, 3> values{};
};

class ParentCheck : public platform::Component {
 public:
  static constexpr int minNum = 2;             // smallest operand
  static constexpr int maxNum = 10;            // operands stay below this
  static constexpr float holdSeconds = 2.0f;   // how long the right answer is held
  static constexpr float lockSeconds = 30.0f;  // how long a wrong answer keeps the gate shut
  static constexpr float holdSlop = 0.04f;     // how far a held finger may drift, of the screen height

  // The singleton; made from the "ForParents" template and initialised when missing.
  static ParentCheck* Instance();
  // The live singleton, or null (no creation).
  static ParentCheck* Existing();

  std::vector<platform::Ref<platform::Button>> buttons;
  std::vector<platform::Ref<platform::Text>> buttonTexts;
  platform::Ref<platform::Text> expression;
  // A bar that grows while the answer is held (full width: holdSeconds); optional.
  platform::Ref<platform::RectTransform> holdBar;
  float holdBarWidth = 700.0f;
  platform::Ref<platform::GameObject> go;
  int answer = 0;
  platform::Action<> action;
  // Where the operands come from; the global source when unset (tests seed their own).
  platform::RandomSource* random = nullptr;

  void Initialize();
  // Opens the gate with a new question, unless it is shown (the question stays) or locked.
  void Show(platform::Action<> onPassed);
  void Hide();
  bool IsShown() const;
  // Shut after a wrong answer; seconds until it opens again (0 when open).
  bool IsLocked() const { return LockSecondsLeft() > 0.0; }
  double LockSecondsLeft() const;
  // How far the right answer's hold has gone, 0..1.
  float HoldProgress() const { return hold_ / holdSeconds; }
  void SetupButtons();
  const GateQuestion& Question() const { return question_; }
  // A press on the overlay that is no answer (the backdrop calls it): a wrong answer.
  void PressedBeside();

  // Draws a question: the wrong answers lie above the larger operand and below answer + that
  // operand, differ from each other and from the answer.
  static GateQuestion MakeQuestion(platform::RandomSource& random);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Pass();
  void Fail(size_t button);
  double Now() const;

  GateQuestion question_;
  bool initialized_ = false;
  float hold_ = 0.0f;
  bool holding_ = false;
  platform::Vector2 holdStart_{};
  double lockedUntil_ = -1.0;
};

// The dimmed backdrop of a parents' overlay: it takes every press, click and drag that reaches
// it, so nothing behind the overlay (the parents' button, the game) hears a tap while it is shown.
class ModalBackdrop : public platform::Component {
 public:
  // Heard on each press the backdrop takes (optional).
  platform::Action<> onPress;
  bool OnPointerDown(platform::PointerEventData&) override {
    if (onPress) onPress();
    return true;
  }
  bool OnPointerUp(platform::PointerEventData&) override { return true; }
  bool OnPointerClick(platform::PointerEventData&) override { return true; }
  bool OnBeginDrag(platform::PointerEventData&) override { return true; }
  bool OnDrag(platform::PointerEventData&) override { return true; }
  bool OnEndDrag(platform::PointerEventData&) override { return true; }
};

// A button in a scene that opens the parents' settings behind the gate.
class ParentSettingsButton : public platform::Component {
 public:
  void Awake() override;
};

}  // namespace services
