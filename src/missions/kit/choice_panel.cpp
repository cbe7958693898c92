/*
 * Runs a choice of pictures from its opening to the answer. Open draws the kinds, dresses the
 * buttons and starts the hint's wait; a click then lands in Choose, which either settles the
 * choice and calls onRight, or calls onWrong and leaves the buttons working. Choose does not hide
 * the panel itself, so it stays up until Close is called. The drawn kinds and the answer keep
 * their values after Close, until the next Open overwrites them.
 */
#include "missions/kit/choice_panel.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"
#include "shell/ui_kit.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::kit {

// For assortmentSize 4, wanted 2 and rightButton 1, rest starts as {0, 1, 3}: button 0 may draw 3,
// button 1 gets 2, and button 2 draws from {0, 1}. For assortmentSize 2, wanted 0 and rightButton
// 0, the result is {0, 1, -1}.
std::array<int, kChoiceButtons> DrawChoices(int assortmentSize, int wanted, int rightButton) {
  std::array<int, kChoiceButtons> out{-1, -1, -1};
  // The wrong ones come from a copy of the assortment less the wanted kind, each drawn once.
  std::vector<int> rest;
  rest.reserve(static_cast<size_t>(assortmentSize > 0 ? assortmentSize : 0));
  for (int k = 0; k < assortmentSize; ++k) {
    if (k != wanted) rest.push_back(k);
  }
  for (int b = 0; b < kChoiceButtons; ++b) {
    if (b == rightButton) {
      out[static_cast<size_t>(b)] = wanted;
      continue;
    }
    if (rest.empty()) continue;  // nothing left: this button is hidden
    int i = Random::Range(0, static_cast<int>(rest.size()));
    out[static_cast<size_t>(b)] = rest[static_cast<size_t>(i)];
    rest.erase(rest.begin() + i);
  }
  return out;
}

int ChoicePanel::Open(int wanted) {
  const int n = static_cast<int>(assortment.size());
  wanted_ = wanted;
  answered_ = false;
  touched_ = false;
  right_ = Random::Range(0, kChoiceButtons);
  kinds_ = DrawChoices(n, wanted, right_);
  // IsOpen reads this active state, so from here on Choose and the hint take the panel as open.
  gameObject().SetActive(true);
  for (int b = 0; b < kChoiceButtons; ++b) {
    Button* button = buttons[static_cast<size_t>(b)].Get();
    if (!button) continue;
    int kind = kinds_[static_cast<size_t>(b)];
    bool shown = kind >= 0 && kind < n;
    button->gameObject().SetActive(shown);
    // Open may run again without a Close between; a listener left from before would make one click
    // call Choose twice.
    button->onClick.RemoveAllListeners();
    if (!shown) continue;
    if (Image* pic = pictures[static_cast<size_t>(b)].Get()) pic->SetSprite(assortment[static_cast<size_t>(kind)]);
    // The buttons come up one after the other.
    Transform& t = button->transform();
    Tween::Kill(&t.gameObject());
    t.SetLocalScale({0.3f, 0.3f, 1.0f});
    // The delays are 0, 0.08 and 0.16 seconds, so the last button is full size after 0.46 seconds,
    // ahead of the default hintDelay.
    Tween::Scale(t, Vector3{1.0f, 1.0f, 1.0f}, 0.3f).SetDelay(0.08f * static_cast<float>(b)).SetEase(Ease::OutBack);
    // The listener holds a Ref rather than a bare pointer, so a click that comes after the panel
    // is destroyed does nothing.
    Ref<ChoicePanel> self = this;
    button->onClick.AddListener([self, b] {
      if (ChoicePanel* p = self.Get()) p->Choose(b);
    });
  }
  // Ends the hint of an earlier opening first, so that no two hint routines wait at once and the
  // hand points at the newly drawn button.
  StopHint();
  if (hint && !PressDetected) hintRoutine_ = StartRoutine(HintRoutine());
  return right_;
}

Routine ChoicePanel::HintRoutine() {
  co_await Wait::Seconds(hintDelay);  // the buttons come up first
  // The wait is over, so there is nothing left for StopHint to cancel by id; from here hintOn_
  // tells whether a hand must be taken down.
  hintRoutine_ = 0;
  road::TuttorialCanvas* t = hint.Get();
  if (!t || touched_ || answered_ || !IsOpen()) co_return;
  t->gameObject().SetActive(true);
  Vector2 at = ButtonScreenPoint(right_);
  // Both ends of the hand's path are the same point, which makes it tap in place instead of
  // dragging.
  t->SetFirstPoint(at);
  t->SetLastPoint(at);
  t->Activate();
  hintOn_ = true;
}

// Covers both stages of the hint: a routine still waiting is stopped, a hand already showing is
// deactivated. With neither it changes nothing, so callers need not check first.
void ChoicePanel::StopHint() {
  if (hintRoutine_) StopRoutine(hintRoutine_);
  hintRoutine_ = 0;
  if (!hintOn_) return;
  hintOn_ = false;
  if (road::TuttorialCanvas* t = hint.Get()) t->Deactivate();
}

bool ChoicePanel::HintShowing() const { return hintRoutine_ != 0 || hintOn_; }

void ChoicePanel::Choose(int b) {
  if (answered_ || b < 0 || b >= kChoiceButtons || !IsOpen()) return;
  int kind = kinds_[static_cast<size_t>(b)];
  if (kind < 0) return;
  // The child has started: the hand goes.
  touched_ = true;
  StopHint();
  Button* button = buttons[static_cast<size_t>(b)].Get();
  shell::AudioController* audio = shell::AudioController::Instance();
  if (kind == wanted_) {
    // Set before onRight runs, so the callback already finds Answered true. The callback comes
    // last in this branch, and nothing after it can undo a Close or Open it makes.
    answered_ = true;
    PressDetected = true;
    // The choice is made: no button answers again until the next opening.
    for (auto& other : buttons) {
      if (Button* o = other.Get()) o->onClick.RemoveAllListeners();
    }
    if (audio) audio->PlaySound(shell::SoundType::MenuBtn);
    if (button) Tween::PunchScale(button->transform(), Vector3{0.25f, 0.25f, 0.0f}, 0.35f, 6);
    if (onRight) onRight(kind);
    return;
  }
  if (audio) audio->PlaySound(shell::SoundType::ObjectIncorrect);
  if (button) Tween::ShakePosition(button->transform(), 0.4f, Vector3{18.0f, 0.0f, 0.0f}, 14);
  if (shell::ScreenShakeManager* shake = shell::ScreenShakeManager::Instance()) shake->ScreenShake();
  // answered_ stays false on this path, so the same wrong button can be tapped again, and each
  // such tap is reported.
  Report::Event("wrong_choice", {{"wanted", KindName(wanted_)}, {"chosen", KindName(kind)}});
  if (onWrong) onWrong(kind);
}

void ChoicePanel::Close() {
  StopHint();
  for (auto& b : buttons) {
    if (Button* o = b.Get()) o->onClick.RemoveAllListeners();
  }
  gameObject().SetActive(false);
}

// Also false while a parent object is switched off, in which case Choose ignores taps.
bool ChoicePanel::IsOpen() const { return gameObject().activeInHierarchy(); }

int ChoicePanel::KindOn(int button) const {
  if (button < 0 || button >= kChoiceButtons) return -1;
  return kinds_[static_cast<size_t>(button)];
}

// The centre is the midpoint of two opposite corners: (100, 200) and (330, 430) give (215, 315).
// The layout is refreshed first because corners read before it could be out of date. A bad index
// or a missing button gives the origin.
Vector2 ChoicePanel::ButtonScreenPoint(int button) const {
  if (button < 0 || button >= kChoiceButtons) return {};
  Button* b = buttons[static_cast<size_t>(button)].Get();
  auto* rt = b ? b->GetComponent<RectTransform>() : nullptr;
  if (!rt) return {};
  if (Canvas* c = rt->canvas()) c->EnsureLayout();
  Vector2 corners[4];
  rt->GetWorldCorners(corners);
  return (corners[0] + corners[2]) * 0.5f;
}

// A kind without a name is reported by its number: kind 4 with three names gives "4".
std::string ChoicePanel::KindName(int kind) const {
  if (kind >= 0 && kind < static_cast<int>(kindNames.size())) return kindNames[static_cast<size_t>(kind)];
  return std::to_string(kind);
}

ChoicePanel* BuildChoicePanel(World& world, const std::string& name, int sortOrder) {
  Canvas* canvas = shell::UiKit::CreateCanvas(world, name, sortOrder);
  auto* panel = canvas->gameObject().AddComponent<ChoicePanel>();
  // Along the top of the screen, clear of the vehicle, the buyer and the cloud below.
  constexpr float kPlate = 230.0f, kGap = 290.0f, kDown = -185.0f;
  for (int b = 0; b < kChoiceButtons; ++b) {
    // Gives x of -290, 0 and 290 from the top centre; with plates 230 wide, 60 units stay free
    // between neighbours.
    float x = (static_cast<float>(b) - 1.0f) * kGap;
    Image* plate = shell::UiKit::AddImage(&canvas->transform(), "Choice_" + std::to_string(b), "ui/choice_plate.svg",
                                          {0.5f, 1.0f}, {x, kDown}, {kPlate, kPlate});
    auto* button = plate->gameObject().AddComponent<Button>();
    Image* pic = shell::UiKit::AddImage(&plate->transform(), "Picture", "ui/choice_plate.svg", {0.5f, 0.5f}, {0, 6.0f},
                                        {kPlate * 0.72f, kPlate * 0.72f});
    pic->preserveAspect = true;
    // The picture lies over the plate that carries the button, so it must let taps through to it.
    pic->raycastTarget = false;
    panel->buttons[static_cast<size_t>(b)] = button;
    panel->pictures[static_cast<size_t>(b)] = pic;
  }
  canvas->gameObject().SetActive(false);
  return panel;
}

}  // namespace missions::kit
