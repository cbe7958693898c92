/*
 * Checks coroutines that run on a component: when they start, what resumes them and what ends them
 * for good. StartRoutine runs the body at once up to its first wait, and World::Frame resumes it
 * when the wait is over. Host supplies ready-made routines that leave traces in a log or a
 * counter, and the tests compare these after a known number of frames. Counters therefore usually
 * read one more than the frames run, for the step taken at the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

using namespace platform;

namespace {

struct Host : Component {
  std::vector<std::string> log;

  Routine WaitSeconds(float s) {
    log.push_back("begin");
    co_await Wait::Seconds(s);
    log.push_back("after " + std::to_string(Time::time()));
  }
  Routine Child() {
    log.push_back("child begin");
    co_await Wait::Frames(2);
    log.push_back("child end");
  }
  Routine Parent() {
    log.push_back("parent begin");
    // Awaiting another routine holds this one until the child has finished, and both then go on in
    // the same frame.
    co_await Child();
    log.push_back("parent end");
  }
  // Counts before it waits, so the counter is 1 straight after the start and grows by one with
  // each frame.
  Routine Forever(int* counter) {
    for (;;) {
      ++*counter;
      co_await Wait::NextFrame();
    }
  }
  Routine StopsItself() {
    log.push_back("one");
    // Stops the routine that is running now. The body must still be able to reach its next wait;
    // it is just not resumed after it.
    StopAllRoutines();
    co_await Wait::NextFrame();
    log.push_back("never");
  }
  Routine DeactivatesItself() {
    co_await Wait::NextFrame();
    // Deactivation ends the object's routines, but this one is in the middle of a step and
    // finishes that step first.
    gameObject().SetActive(false);
    log.push_back("still running after deactivation");
    co_await Wait::NextFrame();
    log.push_back("never");
  }
};

class Routines : public ::testing::Test {
 protected:
  Host* MakeHost() { return world.CreateGameObject("host")->AddComponent<Host>(); }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
  World world;
};

TEST_F(Routines, StartsAtOnceAndResumesAfterGameSeconds) {
  Host* h = MakeHost();
  h->StartRoutine(h->WaitSeconds(0.1f));
  EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
  Frames(4);  // 0.08 s
  EXPECT_EQ(h->log.size(), 1u);
  Frames(1);  // 0.10 s
  ASSERT_EQ(h->log.size(), 2u);
}

TEST_F(Routines, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  struct Both : Component {
    int game = 0, real = 0;
    Routine G() {
      co_await Wait::Seconds(1.0f);
      game = 1;
    }
    Routine R() {
      co_await Wait::Realtime(1.0f);
      real = 1;
    }
  };
  Both* b = world.CreateGameObject("b")->AddComponent<Both>();
  b->StartRoutine(b->G());
  b->StartRoutine(b->R());
  world.time().timeScale = 0.5f;
  Frames(55);  // 1.1 real seconds, 0.55 game seconds
  EXPECT_EQ(b->real, 1);
  EXPECT_EQ(b->game, 0);
  // Now 105 frames have run: 2.1 real seconds, or 1.05 game seconds at half speed, just past the
  // wait of 1.
  Frames(50);
  EXPECT_EQ(b->game, 1);
}

TEST_F(Routines, AwaitedRoutineRunsToItsEndInsideTheParent) {
  Host* h = MakeHost();
  h->StartRoutine(h->Parent());
  EXPECT_EQ(h->log, (std::vector<std::string>{"parent begin", "child begin"}));
  Frames(1);
  EXPECT_EQ(h->log.size(), 2u);
  // The child's second frame is up, and the parent goes on within the same frame instead of losing
  // one.
  Frames(1);
  EXPECT_EQ(h->log, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
}

TEST_F(Routines, FixedStepAndEndOfFrameWaits) {
  struct Steps : Component {
    std::vector<std::string> order;
    void FixedUpdate() override { order.push_back("fixed"); }
    void LateUpdate() override { order.push_back("late"); }
    Routine OnFixed() {
      co_await Wait::FixedStep();
      order.push_back("after fixed");
    }
    Routine OnEnd() {
      co_await Wait::EndOfFrame();
      order.push_back("end of frame");
    }
  };
  Steps* s = world.CreateGameObject("s")->AddComponent<Steps>();
  s->StartRoutine(s->OnFixed());
  s->StartRoutine(s->OnEnd());
  // 0.02 s is one fixed step, which the fixed wait needs in order to resume. It does so right
  // after the FixedUpdate calls, and the end-of-frame wait after LateUpdate.
  world.Frame(0.02f);
  EXPECT_EQ(s->order, (std::vector<std::string>{"fixed", "after fixed", "late", "end of frame"}));
}

TEST_F(Routines, UntilResumesInTheFirstFrameTheConditionHolds) {
  struct Cond : Component {
    bool flag = false, resumed = false;
    Routine R() {
      co_await Wait::Until([this] { return flag; });
      resumed = true;
    }
  };
  Cond* c = world.CreateGameObject("c")->AddComponent<Cond>();
  c->StartRoutine(c->R());
  // The condition is tested frame by frame, so the routine stays suspended for as long as the flag
  // is false.
  Frames(3);
  EXPECT_FALSE(c->resumed);
  c->flag = true;
  Frames(1);
  EXPECT_TRUE(c->resumed);
}

TEST_F(Routines, StopOneOrAll) {
  Host* h = MakeHost();
  int a = 0, b = 0;
  RoutineId ra = h->StartRoutine(h->Forever(&a));
  h->StartRoutine(h->Forever(&b));
  Frames(2);
  h->StopRoutine(ra);
  Frames(2);
  // One at the start plus two frames gives 3, and no more after the stop. The other routine runs
  // through all four frames and reaches 5.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  h->StopAllRoutines();
  Frames(2);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(world.routines().Count(), 0u);
}

// A component stopping all its routines stops only its own, not those of another component on the
// same object.
TEST_F(Routines, StopAllStopsOnlyTheCallersOwn) {
  Host* h1 = MakeHost();
  Host* h2 = h1->gameObject().AddComponent<Host>();
  int a = 0, b = 0;
  h1->StartRoutine(h1->Forever(&a));
  h2->StartRoutine(h2->Forever(&b));
  Frames(1);
  h1->StopAllRoutines();
  Frames(3);
  // One at the start plus one frame. The routine on the second component counts all four frames
  // and gets to 5, although both share one object.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 5) << "the other component's routine runs on";
}

TEST_F(Routines, StoppedByDeactivationAndDestructionAndNeverResumed) {
  Host* h1 = MakeHost();
  Host* h2 = MakeHost();
  int a = 0, b = 0;
  h1->StartRoutine(h1->Forever(&a));
  h2->StartRoutine(h2->Forever(&b));
  h1->gameObject().SetActive(false);
  world.Destroy(&h2->gameObject());
  // Both counters stay at 1, the step taken at the start: deactivation and destruction each ended
  // a routine before any frame.
  Frames(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  h1->gameObject().SetActive(true);  // reactivation does not bring it back
  Frames(2);
  EXPECT_EQ(a, 1);
  // A routine cannot start on an inactive object.
  h1->gameObject().SetActive(false);
  // The refusal is an id of 0, and the body does not run at all: calling Forever only creates the
  // routine, and StartRoutine would take its first step.
  EXPECT_EQ(h1->StartRoutine(h1->Forever(&a)), 0u);
  EXPECT_EQ(a, 1);
}

TEST_F(Routines, RoutineMayStopOrDeactivateItself) {
  Host* h = MakeHost();
  h->StartRoutine(h->StopsItself());
  Host* g = MakeHost();
  g->StartRoutine(g->DeactivatesItself());
  Frames(4);
  EXPECT_EQ(h->log, (std::vector<std::string>{"one"}));
  EXPECT_EQ(g->log, (std::vector<std::string>{"still running after deactivation"}));
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutines) {
  Host* h = MakeHost();
  int n = 0;
  h->StartRoutine(h->Forever(&n));
  h->SetEnabled(false);
  Frames(2);
  // One at the start plus two frames. Disabling stops the component's Update but not its routines,
  // unlike deactivating the object.
  EXPECT_EQ(n, 3);
}

TEST_F(Routines, DelayedAndRepeatingCallsWithCancel) {
  Host* h = MakeHost();
  int once = 0, repeat = 0;
  h->Invoke([&] { ++once; }, 0.1f);
  RoutineId rep = h->InvokeRepeating([&] { ++repeat; }, 0.0f, 0.1f);
  Frames(25);  // 0.5 s
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeat, 6);  // at 0, 0.1, ..., 0.5
  // The id returned by InvokeRepeating cancels just that call; another half second then adds
  // nothing to the 6.
  h->CancelInvoke(rep);
  Frames(25);
  EXPECT_EQ(repeat, 6);
}

TEST_F(Routines, FrameWaitsCountFrames) {
  struct Counter : Component {
    int64_t resumedAt = -1;
    Routine R() {
      co_await Wait::Frames(3);
      resumedAt = Time::frameCount();
    }
  };
  Counter* c = world.CreateGameObject("c")->AddComponent<Counter>();
  c->StartRoutine(c->R());
  Frames(5);
  EXPECT_EQ(c->resumedAt, 2);  // started before frame 0, so frame 2 is the third
}

}  // namespace
