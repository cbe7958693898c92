// The parents' gate: a sum of two one-digit numbers with three answer buttons. Only the right
// answer runs what the caller asked for (the parents' settings, a store page); any answer closes
// the gate. A persistent overlay made from the "ForParents" template on first use.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

namespace platform {
class Button;
class GameObject;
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
  static constexpr int minNum = 2;   // smallest operand
  static constexpr int maxNum = 10;  // operands stay below this

  // The singleton; made from the "ForParents" template and initialised when missing.
  static ParentCheck* Instance();
  // The live singleton, or null (no creation).
  static ParentCheck* Existing();

  std::vector<platform::Ref<platform::Button>> buttons;
  std::vector<platform::Ref<platform::Text>> buttonTexts;
  platform::Ref<platform::Text> expression;
  platform::Ref<platform::GameObject> go;
  int answer = 0;
  platform::Action<> action;
  // Where the operands come from; the global source when unset (tests seed their own).
  platform::RandomSource* random = nullptr;

  void Initialize();
  void Show(platform::Action<> onPassed);
  void Hide();
  bool IsShown() const;
  void SetupButtons();
  const GateQuestion& Question() const { return question_; }

  // Draws a question: the wrong answers lie above the larger operand and below answer + that
  // operand, differ from each other and from the answer.
  static GateQuestion MakeQuestion(platform::RandomSource& random);

  void Awake() override;
  void OnDestroy() override;

 private:
  GateQuestion question_;
  bool initialized_ = false;
};

// A button in a scene that opens the parents' settings behind the gate.
class ParentSettingsButton : public platform::Component {
 public:
  void Awake() override;
};

}  // namespace services
