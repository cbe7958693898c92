// The panel of three pictures the child chooses from (an ice cream, a dish, a bottle of milk):
// one is what the character at the window wants, the others are drawn from the rest of the
// mission's assortment. A tap on the right one answers at once (a bounce and the button sound)
// and closes the choice for good; a tap on a wrong one shakes it, plays the "wrong" sound, shakes
// the screen and logs "wrong_choice"; the child may choose again. A wrong picture is never the
// wanted one and never shown twice; with too small an assortment the button without a picture
// is hidden. A hint hand, when given, taps the right picture over and over from the panel's opening
// to the child's first touch of it, at every opening until the child has once chosen right.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"

namespace platform {
class Button;
class Image;
class Sprite;
class World;
}  // namespace platform

namespace road {
class TuttorialCanvas;
}

namespace missions::kit {

inline constexpr int kChoiceButtons = 3;

// The kinds on the three buttons for a wanted kind out of assortmentSize, the right one on
// rightButton: the others are drawn without repeats from the assortment less the wanted kind
// (the assortment itself is not changed); -1 where nothing is left to draw.
std::array<int, kChoiceButtons> DrawChoices(int assortmentSize, int wanted, int rightButton);

class ChoicePanel : public platform::Component {
 public:
  std::array<platform::Ref<platform::Button>, kChoiceButtons> buttons;
  std::array<platform::Ref<platform::Image>, kChoiceButtons> pictures;
  std::vector<std::shared_ptr<platform::Sprite>> assortment;  // the pictures by kind
  std::vector<std::string> kindNames;                         // for the report
  // The child chose: the right kind (once per opening), or a wrong one (every time).
  std::function<void(int kind)> onRight;
  std::function<void(int kind)> onWrong;
  platform::Ref<road::TuttorialCanvas> hint;  // a tap hint (kit::TapHint); none: no hand
  float hintDelay = 0.8f;                     // from the opening to the hand, seconds
  // The child has chosen right once in this level: the hand no longer comes.
  bool PressDetected = false;

  // Shows the panel with the wanted kind on a button drawn at random; returns that button.
  int Open(int wanted);
  void Close();
  bool IsOpen() const;
  bool Answered() const { return answered_; }
  int Wanted() const { return wanted_; }
  int RightButton() const { return right_; }
  // The kind shown on a button (-1 when it is hidden or out of range).
  int KindOn(int button) const;
  // A button's centre in screen pixels (origin at the lower left), once the canvas is laid out.
  platform::Vector2 ButtonScreenPoint(int button) const;
  // Taps a button as the child's finger would (for tests; the players tap the screen).
  void Choose(int button);
  // Whether the hint hand is showing (or about to).
  bool HintShowing() const;

 private:
  std::string KindName(int kind) const;
  platform::Routine HintRoutine();
  void StopHint();
  platform::RoutineId hintRoutine_ = 0;
  bool touched_ = false;
  bool hintOn_ = false;
  std::array<int, kChoiceButtons> kinds_{-1, -1, -1};
  int wanted_ = -1, right_ = -1;
  bool answered_ = false;
};

// A screen canvas named name with the three buttons in a row at the top of the screen,
// switched off until opened.
ChoicePanel* BuildChoicePanel(platform::World& world, const std::string& name, int sortOrder = 20);

}  // namespace missions::kit
