/*
 * Asks a sum and runs a stored callback once the right answer has been held long enough. Show
 * stores the callback and draws a question; Update judges the presses frame by frame and ends in
 * Pass or Fail, which both hide the overlay first. Fail also sets a lock time that Show checks
 * before opening again. Whether the gate is shown is not a flag of its own but the active state of
 * the overlay object. The live instance sits in g_instance, filled by Instance() or claimed in
 * Awake.
 */
#include "services/parent_check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/parent_settings.h"
#include "shell/audio_controller.h"

namespace services {

using namespace platform;

namespace {
Ref<ParentCheck> g_instance;
}

ParentCheck* ParentCheck::Existing() { return g_instance.Get(); }

ParentCheck* ParentCheck::Instance() {
  if (ParentCheck* p = g_instance.Get()) return p;
  World* w = World::Current();
  GameObject* go = w ? w->Instantiate("ForParents") : nullptr;
  ParentCheck* p = go ? go->GetComponentInChildren<ParentCheck>(true) : nullptr;
  if (!p) {
    Log::Error("parents' gate: the \"ForParents\" template is missing");
    return nullptr;
  }
  g_instance = p;
  p->Initialize();
  return p;
}

// The first instance keeps the slot; a later copy destroys its own object.
void ParentCheck::Awake() {
  if (ParentCheck* other = g_instance.Get(); other && other != this) {
    Destroy(&gameObject());
    return;
  }
  g_instance = this;
}

// A rejected copy comes through here too, so the slot is cleared only by the instance it holds.
// Without the test the copy's end would drop the live gate.
void ParentCheck::OnDestroy() {
  if (g_instance.Get() == this) g_instance = nullptr;
}

// The guard matters because the last step hides the gate: a repeated call would close a question
// that is being shown.
void ParentCheck::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  DontDestroyOnLoad(&gameObject());
  go = &gameObject();
  Hide();
}

double ParentCheck::Now() const {
  // Real time: the gate shuts for half a minute whatever the game's time scale does.
  return world().time().unscaledTime;
}

// Failing at 100 s sets lockedUntil_ to 130, so at 112.5 s this gives 17.5. The initial -1 lies
// before any clock reading from 0 up, so a new gate starts unlocked.
double ParentCheck::LockSecondsLeft() const { return std::max(0.0, lockedUntil_ - Now()); }

void ParentCheck::Show(Action<> onPassed) {
  if (IsShown()) return;  // modal: one question until it is answered or closed
  if (IsLocked()) {
    Report::Event("parent_gate_locked", {{"seconds_left", std::ceil(LockSecondsLeft())}});
    shell::AudioController::Instance()->PlaySound(shell::SoundType::ObjectIncorrect);
    return;
  }
  // Stored only after both refusals above, so a caller turned away cannot replace the callback of
  // the question on screen.
  action = std::move(onPassed);
  hold_ = 0.0f;
  holding_ = false;
  if (GameObject* g = go.Get()) g->SetActive(true);
  SetupButtons();
  Report::Event("parent_gate_shown", {{"question", question_.a * 100 + question_.b}, {"right", question_.rightIndex}});
}

void ParentCheck::PressedBeside() {
  // The index one past the last button marks a press beside the answers: with three buttons the
  // event reports 3.
  if (IsShown()) Fail(buttons.size());
}

void ParentCheck::Update() {
  if (!IsShown()) return;
  bool rightHeld = false;
  // The scan goes on after finding the right button, so a wrong one pressed in the same frame
  // still fails the gate.
  for (size_t i = 0; i < buttons.size() && i < 3; ++i) {
    Button* b = buttons[i].Get();
    if (!b || !b->IsPressed()) continue;
    if (static_cast<int>(i) != question_.rightIndex) {
      Fail(i);
      return;
    }
    rightHeld = true;
  }
  // One finger, held still: a drift or a second finger starts the hold again.
  const Input& input = world().GetSubsystem<Input>();
  const Vector2 at = input.pointerPosition();
  // The frame that starts a hold only records the position; time is added from the next one. Drift
  // is measured from that start, not from the previous frame, so a slow slide adds up: on a screen
  // 1000 high, more than 40 from the start begins the hold anew.
  if (!rightHeld) {
    holding_ = false;
    hold_ = 0.0f;
  } else if (!holding_ || input.touchCount() > 1 || (at - holdStart_).Magnitude() > holdSlop * input.screenSize().y) {
    holding_ = true;
    holdStart_ = at;
    hold_ = 0.0f;
  } else {
    hold_ += world().time().unscaledDeltaTime;
  }
  // The last frame can carry hold_ past holdSeconds, so the bar is capped at its full width.
  if (RectTransform* bar = holdBar.Get()) bar->sizeDelta.x = holdBarWidth * std::min(1.0f, HoldProgress());
  if (hold_ >= holdSeconds) Pass();
}

void ParentCheck::Pass() {
  Hide();
  Report::Event("parent_gate_passed", {{"sound", shell::Name(shell::SoundType::ObjectCorrect)}});
  shell::AudioController::Instance()->PlaySound(shell::SoundType::ObjectCorrect);
  // Moved out and cleared before the call, with the gate already hidden, so the callback may call
  // Show again without its new action being overwritten here.
  Action<> run = std::move(action);
  action = {};
  if (run) run();
}

// Drops the callback, so after the lock the caller has to ask again with Show.
void ParentCheck::Fail(size_t button) {
  Hide();
  lockedUntil_ = Now() + lockSeconds;
  action = {};
  Report::Event("parent_gate_failed", {{"button", static_cast<int>(button)},
                                       {"locked_seconds", lockSeconds},
                                       {"sound", shell::Name(shell::SoundType::ObjectIncorrect)}});
  shell::AudioController::Instance()->PlaySound(shell::SoundType::ObjectIncorrect);
}

// Leaves action as it is. It cannot run while the gate is hidden, because Update returns early,
// and the next Show replaces it.
void ParentCheck::Hide() {
  hold_ = 0.0f;
  holding_ = false;
  if (RectTransform* bar = holdBar.Get()) bar->sizeDelta.x = 0.0f;
  if (GameObject* g = go.Get()) g->SetActive(false);
}

bool ParentCheck::IsShown() const {
  GameObject* g = go.Get();
  return g && g->activeSelf();
}

GateQuestion ParentCheck::MakeQuestion(RandomSource& random) {
  GateQuestion q;
  q.a = random.Range(minNum, maxNum);
  q.b = random.Range(minNum, maxNum);
  q.answer = q.a + q.b;
  q.rightIndex = random.Range(0, 3);
  // Wrong answers start above the larger operand, so none can be ruled out for being too small.
  // For 3+5, m is 5 and the answer 8, so they come from 6 to 12 without 8.
  int m = std::max(q.a, q.b);
  std::vector<int> used;
  for (int i = 0; i < 3; ++i) {
    // Drawn for the right button too and then dropped; skipping it there would change the
    // questions a seeded source gives.
    int candidate = random.Range(m + 1, q.answer + m);
    if (i == q.rightIndex) {
      q.values[static_cast<size_t>(i)] = q.answer;
    } else {
      // Ends only if two wrong values exist. The tightest sum, 2+2, draws from 3, 4 and 5, which
      // leaves exactly 3 and 5. With minNum at 1, 1+1 would draw nothing but 2 and loop forever.
      while (candidate == q.answer || std::find(used.begin(), used.end(), candidate) != used.end()) {
        candidate = random.Range(m + 1, q.answer + m);
      }
      q.values[static_cast<size_t>(i)] = candidate;
    }
    used.push_back(q.values[static_cast<size_t>(i)]);
  }
  return q;
}

void ParentCheck::SetupButtons() {
  question_ = MakeQuestion(random ? *random : Random::Global());
  answer = question_.answer;
  if (Text* e = expression.Get()) e->SetText(std::to_string(question_.a) + "+" + std::to_string(question_.b) + "=");
  // The answers are judged by presses and holds (Update), never by a click.
  for (size_t i = 0; i < buttons.size(); ++i) {
    Button* b = buttons[i].Get();
    if (!b) continue;
    int value = i < 3 ? question_.values[i] : 0;
    if (i < buttonTexts.size()) {
      if (Text* t = buttonTexts[i].Get()) t->SetText(std::to_string(value));
    }
    b->onClick.RemoveAllListeners();
  }
}

void ParentSettingsButton::Awake() {
  Button* b = GetComponent<Button>();
  if (!b) {
    Log::Error("parents' button: no button on '", gameObject().name, "'");
    return;
  }
  // The settings panel is looked up inside the inner callback, so it is not made until the gate
  // has been passed.
  b->onClick += [] {
    if (ParentCheck* gate = ParentCheck::Instance()) {
      gate->Show([] {
        if (ParentSettings* s = ParentSettings::Instance()) s->Show();
      });
    }
  };
}

}  // namespace services
