// The automatic player's toolkit: a scripted drag makes the calls a finger's drag makes, in the
// frames it makes them, and ends quietly when its thing is gone; the event watch counts only
// what was logged after it began.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/drag_targets.h"
#include "missions/kit/auto_player.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"

namespace missions::kit {
namespace {

using namespace platform;

// Stands in for a draggable thing: it keeps the name of every call in order but only the latest
// point, so a test can compare the sequence and read the path step by step.
class Recorder : public Component, public characters::IDragTarget {
 public:
  std::vector<std::string> calls;
  Vector2 last;
  void OnClickStarted(Vector2 p) override { Note("press", p); }
  void OnDrag(Vector2 p) override { Note("drag", p); }
  void OnDrop(Vector2 p, characters::IDropTarget*) override { Note("drop", p); }

 private:
  void Note(const char* what, Vector2 p) {
    calls.push_back(what);
    last = p;
  }
};

TEST(ScriptedDrag, PressesDragsInAStraightLineHoldsAndDropsOnce) {
  World w;
  w.MakeCurrent();
  auto* r = w.CreateGameObject("Thing")->AddComponent<Recorder>();
  ScriptedDrag drag;
  // Begin presses at once, before any Step. Step then answers true only on the call that drops, so
  // the loop below collects a reading for each earlier step: 10 / 4 = 2.5 apart up to 10, one more
  // at 10 for the hold, and the drop on the sixth call.
  drag.Begin(r, {0, 0}, {10, 0}, 4, 2);
  ASSERT_EQ(r->calls, std::vector<std::string>{"press"});
  int frames = 0;
  std::vector<float> xs;
  while (!drag.Step()) {
    xs.push_back(r->last.x);
    ++frames;
    ASSERT_LT(frames, 100);
  }
  EXPECT_EQ(xs, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, 10.0f})) << "four steps to the target, then held";
  EXPECT_EQ(r->calls.back(), "drop");
  EXPECT_EQ(r->last, (Vector2{10, 0}));
  EXPECT_FALSE(drag.Active());
  // False means both "still dragging" and "nothing to drag", so Active is what tells the two
  // apart.
  EXPECT_FALSE(drag.Step()) << "a finished drag does nothing more";
  EXPECT_EQ(std::count(r->calls.begin(), r->calls.end(), std::string("drop")), 1);
}

TEST(ScriptedDrag, EndsQuietlyWhenTheThingIsGone) {
  World w;
  w.MakeCurrent();
  GameObject* go = w.CreateGameObject("Thing");
  auto* r = go->AddComponent<Recorder>();
  ScriptedDrag drag;
  drag.Begin(r, {0, 0}, {10, 0});
  // No frame runs between the destruction and the Step, so the drag has to notice the loss by
  // itself and make no call on the dead component.
  w.Destroy(go);
  EXPECT_FALSE(drag.Step());
  EXPECT_FALSE(drag.Active());
  ScriptedDrag none;
  none.Begin(nullptr, {0, 0}, {1, 1});
  EXPECT_FALSE(none.Active()) << "nothing to drag: no drag";
}

TEST(EventWatch, CountsOnlyItsEventsSinceItBegan) {
  Report::Clear();
  Report::Event("stop_started");
  EventWatch watch("stop_started");
  EXPECT_EQ(watch.Count(), 0) << "what came before the watch is not counted";
  Report::Event("stop_started");
  Report::Event("stop_ended");
  Report::Event("stop_started");
  EXPECT_EQ(watch.Count(), 2);
  EXPECT_TRUE(watch.Happened());
  EXPECT_TRUE(watch.Happened());
  // Two events were logged since the watch began, so two calls answer true and the third finds
  // none left.
  EXPECT_FALSE(watch.Happened()) << "each happening is taken once";
  watch.Reset();
  EXPECT_EQ(watch.Count(), 0);
  // Four events had been logged by now and the cleared log holds just one after the next line. A
  // watch that kept its old place in the log would look past it.
  Report::Clear();
  Report::Event("stop_started");
  EXPECT_EQ(watch.Count(), 1) << "a cleared report starts the count again";
}

}  // namespace
}  // namespace missions::kit
