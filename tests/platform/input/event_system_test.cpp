// Pointer routing: UI above world, bubbling to parents, enter and exit, click rules, drag threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/event_system.h"
#include "platform/math/rect.h"

using namespace platform;

namespace {

// Points at the running test's log and is null between tests. The fixture's log is destroyed
// before its world, so a callback sent while the world comes down has to find null here and write
// nothing.
std::vector<std::string>* gLog = nullptr;

// Writes every callback it gets into the log as "name:event"; takes the events it is told to.
class Probe : public Component {
 public:
  std::string label;
  // The flags are the callbacks' return values. True takes the event and ends its way up through
  // the parents; with all of them false, a probe records what it sees and lets it pass.
  bool takeDown = false, takeUp = false, takeClick = false, takeDrag = false;
  void Note(const char* what) {
    if (gLog) gLog->push_back(label + ":" + what);
  }
  bool OnPointerDown(PointerEventData&) override {
    Note("down");
    return takeDown;
  }
  bool OnPointerUp(PointerEventData&) override {
    Note("up");
    return takeUp;
  }
  // Enter and exit have no flag, since they go to the whole chain of parents and not to a single
  // taker.
  bool OnPointerEnter(PointerEventData&) override {
    Note("enter");
    return false;
  }
  bool OnPointerExit(PointerEventData&) override {
    Note("exit");
    return false;
  }
  bool OnPointerClick(PointerEventData&) override {
    Note("click");
    return takeClick;
  }
  // The three drag callbacks share one flag, so a probe that takes the start of a drag also takes
  // the rest of it.
  bool OnBeginDrag(PointerEventData&) override {
    Note("begindrag");
    return takeDrag;
  }
  bool OnDrag(PointerEventData&) override {
    Note("drag");
    return takeDrag;
  }
  bool OnEndDrag(PointerEventData&) override {
    Note("enddrag");
    return takeDrag;
  }
};

// Rectangles in screen pixels, each standing for one object.
class BoxRaycaster : public PointerRaycaster {
 public:
  // The pointer is borrowed from the world. A test that destroys the object has to drop its box
  // first, or the next raycast would read a dead object. A higher group lies on top; order decides
  // within a group.
  struct Box {
    GameObject* go;
    Rect rect;
    PointerHit::Kind kind;
    int group, order;
  };
  std::vector<Box> boxes;
  // Hits are appended in the order the boxes were made, not sorted, so the front-to-back order the
  // tests expect has to come from the event system. Inactive objects are skipped, which is how a
  // closed overlay stops being hit.
  void Raycast(Vector2 p, std::vector<PointerHit>& out) override {
    for (auto& b : boxes) {
      if (b.go->activeInHierarchy() && b.rect.Contains(p)) {
        out.push_back({b.go, b.kind, b.group, b.order, p * 0.01f});
      }
    }
  }
  // Uses the same scale as Raycast, 100 pixels to a world unit, so both ways to a world position
  // agree.
  bool ScreenToWorld(Vector2 p, Vector2& w) const override {
    w = p * 0.01f;
    return true;
  }
};

// The world comes first because the two references are taken from its subsystems while the fixture
// is being built.
struct RoutingTest : ::testing::Test {
  World world;
  EventSystem& events = world.GetSubsystem<EventSystem>();
  Input& input = world.GetSubsystem<Input>();
  BoxRaycaster* rays = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    gLog = &log;
    // The event system takes ownership of the raycaster. The raw pointer is kept so that tests can
    // go on adding and clearing boxes.
    auto r = std::make_unique<BoxRaycaster>();
    rays = r.get();
    events.SetWorldRaycaster(std::move(r));
  }
  void TearDown() override { gLog = nullptr; }

  // Creates the object, its probe and its box together. The name doubles as the label in the log,
  // so expected entries read "name:event".
  Probe* Make(const std::string& name, Rect rect, PointerHit::Kind kind, int group, int order,
              Transform* parent = nullptr) {
    GameObject* go = world.CreateGameObject(name, parent);
    Probe* p = go->AddComponent<Probe>();
    p->label = name;
    rays->boxes.push_back({go, rect, kind, group, order});
    return p;
  }
  // Press and release fall in separate frames, so a tap takes 0.04 s of game time.
  void Tap(Vector2 at, int32_t id = 0) {
    input.Push(PointerKind::Down, id, at);
    world.Frame(0.02f);
    input.Push(PointerKind::Up, id, at);
    world.Frame(0.02f);
  }
};

TEST_F(RoutingTest, UiTakesThePressBeforeTheWorldAndTheWorldGetsWhatUiLeaves) {
  // The world object gets the larger group and order on purpose: the button still comes first, so
  // the kind is compared before the numbers.
  Probe* world1 = Make("car", {0, 0, 200, 200}, PointerHit::World, 100, 100);
  Probe* button = Make("button", {0, 0, 100, 100}, PointerHit::UI, 0, 0);
  button->takeDown = button->takeUp = button->takeClick = true;
  world1->takeDown = world1->takeUp = world1->takeClick = true;

  Tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "button:down", "button:up", "button:click", "button:exit"}));
  log.clear();

  // Outside the button only the world object is there.
  Tap({150, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"car:enter", "car:down", "car:up", "car:click", "car:exit"}));
  log.clear();

  // A UI element that takes nothing lets the press and the click fall through to the world.
  button->takeDown = button->takeUp = button->takeClick = false;
  Tap({50, 50});
  // The car took the press, so the up goes to it directly. The click is offered from the top
  // again, to the button and then to the car. Enter and exit stay with the button, the topmost
  // hit, and the car gets neither.
  EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "button:down", "car:down", "car:up", "button:click",
                                           "car:click", "button:exit"}));
}

TEST_F(RoutingTest, AnElementThatTookThePressAndLeftLetsNoClickThroughToWhatWasBehind) {
  Probe* behind = Make("play", {0, 0, 200, 200}, PointerHit::UI, 0, 0);
  behind->takeDown = behind->takeUp = behind->takeClick = true;
  Probe* overlay = Make("overlay", {0, 0, 400, 400}, PointerHit::UI, 5, 0);
  overlay->takeDown = overlay->takeUp = overlay->takeClick = true;
  // The overlay closes while the finger is still down on it.
  input.Push(PointerKind::Down, 0, {50, 50});
  world.Frame(0.02f);
  // Once inactive, the overlay is no longer hit, and the release at the same point finds "play"
  // alone. The click still has to be withheld, because the press belonged to another element.
  overlay->gameObject().SetActive(false);
  input.Push(PointerKind::Up, 0, {50, 50});
  world.Frame(0.02f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "play:click"), 0) << ::testing::PrintToString(log);
  EXPECT_EQ(std::count(log.begin(), log.end(), "play:down"), 0);
  // With the overlay gone, a new tap reaches it as before.
  log.clear();
  Tap({50, 50});
  EXPECT_EQ(std::count(log.begin(), log.end(), "play:click"), 1) << ::testing::PrintToString(log);
}

TEST_F(RoutingTest, HitsAreOrderedByCanvasThenDrawOrder) {
  Probe* low = Make("low", {0, 0, 100, 100}, PointerHit::UI, 0, 5);
  Probe* high = Make("high", {0, 0, 100, 100}, PointerHit::UI, 1, 0);
  Probe* sameCanvasTop = Make("top", {0, 0, 100, 100}, PointerHit::UI, 1, 3);
  // The boxes were made in the order low, high, top, the reverse of the expected result. "low" has
  // the largest draw order, 5, but its group 0 puts it last.
  for (Probe* p : {low, high, sameCanvasTop}) p->takeDown = true;
  std::vector<PointerHit> hits;
  events.RaycastAll({10, 10}, hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name, "top");
  EXPECT_EQ(hits[1].gameObject->name, "high");
  EXPECT_EQ(hits[2].gameObject->name, "low");
}

TEST_F(RoutingTest, EventsBubbleToParentsUntilOneTakesThem) {
  Probe* panel = Make("panel", {0, 0, 1, 1}, PointerHit::UI, 0, 0);  // never hit itself
  // The row has no box of its own, so events can reach it only as the icon's parent.
  Probe* row = world.CreateGameObject("row", &panel->transform())->AddComponent<Probe>();
  row->label = "row";
  Probe* icon = Make("icon", {0, 0, 100, 100}, PointerHit::UI, 0, 1, &row->transform());
  panel->takeDown = true;
  panel->takeClick = true;
  input.Push(PointerKind::Down, 0, {50, 50});
  world.Frame(0.02f);
  // Enter runs from the outermost parent inwards, and down runs from the hit element outwards
  // until the panel takes it. Exit, further below, also runs from the inside out.
  EXPECT_EQ(
      log, (std::vector<std::string>{"panel:enter", "row:enter", "icon:enter", "icon:down", "row:down", "panel:down"}));
  const PointerEventData* d = events.GetPointerData(0);
  ASSERT_NE(d, nullptr);
  // The press is credited to the object that took the down, not to the icon that was hit.
  EXPECT_EQ(d->pointerPress, &panel->gameObject());
  log.clear();
  input.Push(PointerKind::Up, 0, {50, 50});
  world.Frame(0.02f);
  // The up goes straight to what took the press; the click bubbles from the element under the
  // pointer, so the icon and the row see it before the panel takes it.
  EXPECT_EQ(log, (std::vector<std::string>{"panel:up", "icon:click", "row:click", "panel:click", "icon:exit",
                                           "row:exit", "panel:exit"}));
  (void)icon;
}

TEST_F(RoutingTest, LeavingAPressedElementSendsExitAndReleasingElsewhereGivesNoClick) {
  Probe* button = Make("button", {0, 0, 100, 100}, PointerHit::UI, 0, 0);
  button->takeDown = button->takeUp = button->takeClick = true;
  // The moves below cover up to 250 pixels, far past an ordinary threshold.
  events.dragThreshold = 1000;  // keep drags out of this test
  input.Push(PointerKind::Down, 0, {50, 50});
  world.Frame(0.02f);
  input.Push(PointerKind::Move, 0, {300, 50});
  world.Frame(0.02f);
  EXPECT_EQ(log.back(), "button:exit");
  input.Push(PointerKind::Move, 0, {60, 50});  // back in: enter again
  world.Frame(0.02f);
  EXPECT_EQ(log.back(), "button:enter");
  // Move and up share a frame and are handled in order: the exit is logged before the up. The
  // button still gets the up, since it took the press, but no click, since the pointer is no
  // longer over it.
  input.Push(PointerKind::Move, 0, {300, 50});
  input.Push(PointerKind::Up, 0, {300, 50});
  world.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "button:down", "button:exit", "button:enter", "button:exit",
                                           "button:up"}));
}

TEST_F(RoutingTest, DragBeginsOnlyPastTheThresholdAndCancelsThePressOfAnotherElement) {
  // The item is a child of the scroll view, so a drag that starts on the item and is not taken
  // there can bubble up to the view.
  Probe* scroll = Make("scroll", {0, 0, 400, 400}, PointerHit::UI, 0, 0);
  Probe* item = Make("item", {0, 0, 100, 100}, PointerHit::UI, 0, 1, &scroll->transform());
  item->takeDown = item->takeUp = item->takeClick = true;
  scroll->takeDrag = true;
  events.dragThreshold = 10;

  input.Push(PointerKind::Down, 0, {50, 50});
  world.Frame(0.02f);
  input.Push(PointerKind::Move, 0, {59, 50});  // 9 px: not yet a drag
  world.Frame(0.02f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "scroll:begindrag"), 0);
  // Distance is measured from the press at x = 50, and reaching the threshold is enough: 60 - 50 =
  // 10 starts the drag. The first drag event follows in the same frame.
  input.Push(PointerKind::Move, 0, {60, 50});  // 10 px: the drag begins
  world.Frame(0.02f);
  input.Push(PointerKind::Move, 0, {80, 50});
  input.Push(PointerKind::Up, 0, {80, 50});
  world.Frame(0.02f);
  // The item gets its up when the drag takes over, not at the release, so it appears before the
  // first scroll:drag and does not come again at the end.
  std::vector<std::string> expected = {
      "scroll:enter", "item:enter", "item:down",
      // begin-drag bubbles from the item to the scroll view, which takes it; the item lets go
      "item:begindrag", "scroll:begindrag", "item:up", "scroll:drag",
      // later drags go straight to the scroll view; no click after a drag
      "scroll:drag", "scroll:enddrag", "item:exit", "scroll:exit"};
  EXPECT_EQ(log, expected);
  const PointerEventData* d = events.GetPointerData(0);
  EXPECT_EQ(d, nullptr);  // the pointer is gone
}

TEST_F(RoutingTest, AMoveThatNobodyDragsStillClicks) {
  Probe* button = Make("button", {0, 0, 100, 100}, PointerHit::UI, 0, 0);
  // takeDrag stays false, so no element takes over. The press survives a move of about 57 pixels
  // inside the button and still ends in a click.
  button->takeDown = button->takeUp = button->takeClick = true;
  input.Push(PointerKind::Down, 0, {20, 20});
  world.Frame(0.02f);
  input.Push(PointerKind::Move, 0, {60, 60});
  input.Push(PointerKind::Up, 0, {60, 60});
  world.Frame(0.02f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "button:click"), 1);
}

TEST_F(RoutingTest, SingleTouchModeRoutesOnlyTheFirstFinger) {
  Probe* a = Make("a", {0, 0, 100, 100}, PointerHit::UI, 0, 0);
  // The rectangle is x, y, width, height, so b spans 200 to 300 and the second finger at x = 250
  // is on it.
  Probe* b = Make("b", {200, 0, 100, 100}, PointerHit::UI, 0, 0);
  a->takeDown = b->takeDown = a->takeClick = b->takeClick = true;
  input.SetMultiTouchEnabled(false);
  input.Push(PointerKind::Down, 0, {50, 50});
  input.Push(PointerKind::Down, 1, {250, 50});
  world.Frame(0.02f);
  input.Push(PointerKind::Up, 1, {250, 50});
  input.Push(PointerKind::Up, 0, {50, 50});
  world.Frame(0.02f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:click"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:down"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:click"), 0);

  log.clear();
  input.SetMultiTouchEnabled(true);
  input.Push(PointerKind::Down, 0, {50, 50});
  input.Push(PointerKind::Down, 1, {250, 50});
  world.Frame(0.02f);
  // The counterpart of the zero counts above: the same press does reach b once both fingers are
  // routed, so the silence came from the mode and not from a missed hit.
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:down"), 1);
}

TEST_F(RoutingTest, WorldPositionsComeFromTheCameraAndDestroyedTargetsAreForgotten) {
  Probe* car = Make("car", {0, 0, 500, 500}, PointerHit::World, 0, 0);
  car->takeDown = true;
  input.Push(PointerKind::Down, 0, {200, 300});
  world.Frame(0.02f);
  const PointerEventData* d = events.GetPointerData(0);
  ASSERT_NE(d, nullptr);
  // The raycaster's scale turns pixel (200, 300) into world (2, 3).
  EXPECT_FLOAT_EQ(d->worldPosition.x, 2.0f);
  EXPECT_FLOAT_EQ(d->worldPosition.y, 3.0f);
  EXPECT_TRUE(events.GetPointerData(0) && !events.IsPointerOverUI(0));

  // The pressed object goes away while held: the release reaches nobody, and nothing crashes.
  rays->boxes.clear();
  world.Destroy(&car->gameObject());
  world.Frame(0.02f);
  // Cleared after the frame that removes the car, so that the check covers the release alone.
  log.clear();
  input.Push(PointerKind::Up, 0, {200, 300});
  world.Frame(0.02f);
  EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

TEST_F(RoutingTest, AfterASceneChangeHeldAndEarlyPressesReachNothing) {
  Probe* button = Make("Button", {0, 0, 100, 100}, PointerHit::UI, 0, 0);
  button->takeDown = button->takeUp = button->takeClick = true;
  // 40 frames are 0.8 s, longer than the half second after a scene change in which presses are
  // ignored.
  for (int i = 0; i < 40; ++i) world.Frame(0.02f);  // well past any earlier change
  input.Push(PointerKind::Down, 0, {50, 50});
  world.Frame(0.02f);
  ASSERT_EQ(log, std::vector<std::string>({"Button:enter", "Button:down"}));
  log.clear();

  // Called directly and without a real load, so the button stays alive under the pointer. The
  // silence that follows then comes from the event system and not from a missing target.
  events.OnSceneUnloaded(world);  // the press goes on across the change
  input.Push(PointerKind::Move, 0, {60, 50});
  world.Frame(0.02f);
  input.Push(PointerKind::Up, 0, {60, 50});
  world.Frame(0.02f);
  // The message is evaluated only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(log.empty()) << "a press held across the change reaches nothing: " << log.front();

  Tap({50, 50});  // 0.04 s into the new scene
  for (int i = 0; i < 10; ++i) world.Frame(0.02f);
  Tap({50, 50});  // about 0.3 s in
  EXPECT_TRUE(log.empty()) << "presses in the first half second reach nothing";
  // The second tap ends at 0.32 s. Twelve more frames bring the time to 0.56 s, so the next press
  // falls past the half second.
  for (int i = 0; i < 12; ++i) world.Frame(0.02f);
  Tap({50, 50});  // past half a second
  EXPECT_EQ(log, std::vector<std::string>({"Button:enter", "Button:down", "Button:up", "Button:click", "Button:exit"}));
}

}  // namespace
