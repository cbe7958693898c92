// Real touch: SDL's finger events, put through SDL's own event queue as a touch screen delivers
// them (with the mouse events SDL makes up from them), drive the pointer stream and the routing
// exactly as the mouse does: a tap clicks a button and a drag moves what it holds, with the same
// samples and the same callbacks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/event_system.h"
#include "platform/input/input.h"
#include "platform/input/sdl_pointer_source.h"
#include "platform/math/rect.h"
#include "platform/render/window_events.h"

using namespace platform;

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Writes each callback into the log as "name:event x,y" (screen pixels); takes what it is told.
class Probe : public Component {
 public:
  std::string label;
  std::vector<std::string>* log = nullptr;
  bool takeClick = false, takeDrag = false;
  void Note(const char* what, const PointerEventData& d) {
    log->push_back(label + ":" + what + " " + std::to_string(static_cast<int>(d.position.x + 0.5f)) + "," +
                   std::to_string(static_cast<int>(d.position.y + 0.5f)));
  }
  bool OnPointerDown(PointerEventData& d) override {
    Note("down", d);
    return takeClick;
  }
  bool OnPointerUp(PointerEventData& d) override {
    Note("up", d);
    return takeClick;
  }
  bool OnPointerClick(PointerEventData& d) override {
    Note("click", d);
    return takeClick;
  }
  bool OnBeginDrag(PointerEventData& d) override {
    Note("begindrag", d);
    return takeDrag;
  }
  bool OnDrag(PointerEventData& d) override {
    Note("drag", d);
    return takeDrag;
  }
  bool OnEndDrag(PointerEventData& d) override {
    Note("enddrag", d);
    return takeDrag;
  }
};

class BoxRaycaster : public PointerRaycaster {
 public:
  std::vector<std::pair<GameObject*, Rect>> boxes;
  void Raycast(Vector2 p, std::vector<PointerHit>& out) override {
    for (auto& [go, rect] : boxes) {
      if (rect.Contains(p)) out.push_back({go, PointerHit::UI, 0, 0, p * 0.01f});
    }
  }
  bool ScreenToWorld(Vector2 p, Vector2& w) const override {
    w = p * 0.01f;
    return true;
  }
};

// A pointer gesture in window pixels (y down, as SDL gives them).
struct Step {
  enum Kind { Down, Move, Up } kind;
  int x, y;
};
const std::vector<std::vector<Step>> kGestures = {
    {{Step::Down, 100, 500}, {Step::Up, 100, 500}},  // a tap on the button
    {{Step::Down, 500, 300},
     {Step::Move, 540, 300},
     {Step::Move, 600, 310},
     {Step::Move, 700, 320},
     {Step::Up, 700, 320}},  // a drag of the block
};

SDL_Event MouseEvent(const Step& s, bool synthesised) {
  SDL_Event e{};
  const Uint32 which = synthesised ? SDL_TOUCH_MOUSEID : 0;
  if (s.kind == Step::Move) {
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = s.x;
    e.motion.y = s.y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.type = s.kind == Step::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = s.x;
    e.button.y = s.y;
  }
  return e;
}

SDL_Event FingerEvent(const Step& s, SDL_TouchID touch, SDL_FingerID finger) {
  SDL_Event e{};
  e.type = s.kind == Step::Down ? SDL_FINGERDOWN : s.kind == Step::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = static_cast<float>(s.x) / kWidth;  // fingers come as fractions of the window
  e.tfinger.y = static_cast<float>(s.y) / kHeight;
  e.tfinger.pressure = 1.0f;
  return e;
}

enum class Source { Mouse, Touch, MouseAsTouchToo };

// Plays the gestures through SDL's queue into a fresh world, a frame after each event, as the
// render module pumps them; what the probes saw and the samples the stream delivered.
struct Outcome {
  std::vector<std::string> log;
  std::vector<std::string> samples;
};

Outcome Play(Source source) {
  Outcome out;
  World world;
  world.MakeCurrent();
  EventSystem& events = world.GetSubsystem<EventSystem>();
  Input& input = world.GetSubsystem<Input>();
  input.SetScreenSize({kWidth, kHeight});
  auto rays = std::make_unique<BoxRaycaster>();
  auto probe = [&](const char* name, Rect rect) {
    GameObject* go = world.CreateGameObject(name);
    Probe* p = go->AddComponent<Probe>();
    p->label = name;
    p->log = &out.log;
    rays->boxes.push_back({go, rect});
    return p;
  };
  probe("button", {50, 50, 100, 100})->takeClick = true;  // y up: window y 450..550
  probe("block", {450, 250, 100, 100})->takeDrag = true;
  events.SetWorldRaycaster(std::move(rays));

  SdlPointerSource pointers(input);
  auto listener = WindowEvents::AddListener([&](const SDL_Event& e) { pointers.Handle(e, kWidth, kHeight, 1.0f); });
  std::vector<PointerSample> recorded;
  input.SetRecorder(&recorded);

  SDL_FingerID finger = 41;
  for (const auto& gesture : kGestures) {
    for (const Step& s : gesture) {
      SDL_Event e;
      if (source == Source::Touch) {
        // What a touch screen gives: the finger, then the mouse event SDL makes up from it.
        e = FingerEvent(s, 7, finger);
        SDL_PushEvent(&e);
        e = MouseEvent(s, true);
        SDL_PushEvent(&e);
      } else {
        e = MouseEvent(s, false);
        SDL_PushEvent(&e);
        if (source == Source::MouseAsTouchToo) {
          e = FingerEvent(s, SDL_MOUSE_TOUCHID, 0);  // SDL_HINT_MOUSE_TOUCH_EVENTS
          SDL_PushEvent(&e);
        }
      }
      while (SDL_PollEvent(&e)) WindowEvents::Dispatch(e);
      world.Frame(1.0f / 60.0f);
    }
    ++finger;  // each touch is a new SDL finger
  }
  WindowEvents::RemoveListener(listener);
  input.SetRecorder(nullptr);
  for (const PointerSample& s : recorded) {
    out.samples.push_back(std::to_string(static_cast<int>(s.kind)) + " id " + std::to_string(s.id) + " at " +
                          std::to_string(static_cast<int>(s.position.x * kWidth + 0.5f)) + "," +
                          std::to_string(static_cast<int>(s.position.y * kHeight + 0.5f)));
  }
  return out;
}

class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

TEST_F(TouchTest, ATapAndADragByFingerGiveTheSameEventsAsByMouse) {
  const Outcome mouse = Play(Source::Mouse);
  const Outcome touch = Play(Source::Touch);
  // The mouse run is what the game expects: the tap clicks the button, the drag moves the block.
  const std::vector<std::string> expected = {"button:down 100,100", "button:up 100,100",       "button:click 100,100",
                                             "block:down 500,300",  "block:begindrag 540,300", "block:drag 540,300",
                                             "block:drag 600,290",  "block:drag 700,280",      "block:enddrag 700,280"};
  EXPECT_EQ(mouse.log, expected);
  EXPECT_EQ(touch.log, mouse.log) << "fingers are routed as the mouse is";
  EXPECT_EQ(touch.samples, mouse.samples) << "the made-up mouse events are not counted again";
  EXPECT_EQ(mouse.samples.size(), 7u);
}

TEST_F(TouchTest, TouchesMadeUpFromTheMouseAreNotCountedTwice) {
  EXPECT_EQ(Play(Source::MouseAsTouchToo).samples, Play(Source::Mouse).samples);
}

}  // namespace
