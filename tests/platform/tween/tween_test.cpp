/*
 * Runs tweens through whole world frames and checks the values they write, the callbacks they fire
 * and the moment they end. A test makes a tween, chains its settings on before time passes, lets
 * frames go by and then reads the object or a captured local. Sequences take tweens over and place
 * them on a timeline of their own. Later tests cover how tweens end early: by handle, target or
 * id, with a destroyed object, or with a change of scene. Expected numbers follow from the frame
 * count, the duration and the ease, which is OutQuad where none is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_render.h"
#include "platform/tween/tween_ui.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace platform {
namespace {

// With this step a count of frames reads as tenths of a second: Frames(5) is half a second.
constexpr float kDt = 0.1f;

// GoogleTest builds a new fixture for each test, so no tween carries over into the next world. The
// world outlives the locals of the test body, which many callbacks capture by reference; a tween
// still running at the end must therefore not be called back while the world is torn down.
class TweenTest : public ::testing::Test {
 protected:
  // Runs full frames instead of stepping the engine alone, so component starts, destruction and
  // scene changes take their turn as well.
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
  GameObject* Make(const char* name, Vector3 at = {}) {
    GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition(at);
    return go;
  }
  World world;
};

TEST_F(TweenTest, MoveFollowsItsEaseAndCompletesOnTime) {
  GameObject* go = Make("box");
  int completed = 0;
  auto h = Tween::Move(go->transform(), {10, 20, 0}, 1.0f).SetEase(Ease::InQuad).OnComplete([&] { ++completed; });
  Frames(5);
  EXPECT_NEAR(go->transform().position().x, 2.5f, 1e-4f);  // 10 * 0.5^2
  EXPECT_NEAR(go->transform().position().y, 5.0f, 1e-4f);
  EXPECT_TRUE(h.IsActive());
  Frames(5);
  // Compared exactly: the last step has to land on the target itself, with no rounding left over
  // from ten steps of 0.1.
  EXPECT_EQ(go->transform().position(), Vector3(10, 20, 0));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
  // More frames after the end show that completion is reported once and not again.
  Frames(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndDelayHoldsTheStart) {
  GameObject* go = Make("box", {1, 0, 0});
  int started = 0;
  Tween::MoveX(go->transform(), 3.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++started; });
  // Something else moves the object during the delay: the tween starts from there.
  Frames(3);
  EXPECT_EQ(started, 0);
  go->transform().SetPosition({2, 7, 0});
  Frames(2);  // delay over at exactly 0.5 s
  EXPECT_EQ(started, 1);
  Frames(5);
  // Halfway through its second OutQuad has covered 1 - 0.5^2 = 0.75 of the way from 2 to 3. Had
  // the start been taken when the tween was made, x would be 1 + 2 * 0.75 = 2.5.
  EXPECT_NEAR(go->transform().position().x, 2.0f + 1.0f * 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(go->transform().position().y, 7.0f);  // a move along x leaves y alone
}

TEST_F(TweenTest, AxisMovesDoNotFight) {
  GameObject* go = Make("box");
  Tween::MoveX(go->transform(), 4.0f, 1.0f).SetEase(Ease::Linear);
  // Ends at half time while the x move goes on. If the x move wrote a whole position from its own
  // start, it would drag y back to 0.
  Tween::MoveY(go->transform(), -2.0f, 0.5f).SetEase(Ease::Linear);
  Frames(10);
  EXPECT_EQ(go->transform().position(), Vector3(4, -2, 0));
}

TEST_F(TweenTest, LocalMovesScalesAndTurns) {
  GameObject* parent = Make("parent", {100, 0, 0});
  GameObject* child = world.CreateGameObject("child", &parent->transform());
  // From here to 10 the short way is 20 degrees up. After two of five frames 8 of them are done,
  // hence 358.
  child->transform().SetLocalRotation(350.0f);
  Tween::LocalMove(child->transform(), {1, 2, 0}, 0.5f);
  Tween::Scale(child->transform(), 0.8f, 0.5f);
  Tween::LocalRotate(child->transform(), 10.0f, 0.5f).SetEase(Ease::Linear);
  Frames(2);
  // The short way from 350 to 10 goes up through 360.
  EXPECT_NEAR(child->transform().localRotation(), 358.0f, 1e-3f);
  Frames(3);
  EXPECT_EQ(child->transform().localPosition(), Vector3(1, 2, 0));
  // The parent stands at x = 100 and the local move ends at 1, so the world position is 101.
  EXPECT_NEAR(child->transform().position().x, 101.0f, 1e-4f);
  // A single number scales all three axes, z included.
  EXPECT_EQ(child->transform().localScale(), Vector3(0.8f, 0.8f, 0.8f));
  // The angle ends at 370 and is not wrapped to 10, so code that compares local rotations has to
  // allow for whole turns.
  EXPECT_NEAR(child->transform().localRotation(), 370.0f, 1e-3f);

  GameObject* spinner = Make("spinner");
  // The short way from 0 to 720 would be no turn at all, which is why the mode has to be given.
  Tween::LocalRotate(spinner->transform(), 720.0f, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(spinner->transform().localRotation(), 360.0f, 1e-3f);  // the whole turn, not the short way
  Frames(5);
  EXPECT_NEAR(spinner->transform().localRotation(), 720.0f, 1e-3f);
  // The world angle takes the short way from 170 to -170.
  GameObject* turner = Make("turner");
  turner->transform().SetRotation(170.0f);
  Tween::Rotate(turner->transform(), -170.0f, 1.0f).SetEase(Ease::Linear);
  Frames(5);
  // Half of the 20 degree turn ends at 180, which may equally be reported as -180. DeltaAngle
  // makes the two the same.
  EXPECT_NEAR(Mathf::DeltaAngle(turner->transform().rotation(), 180.0f), 0.0f, 1e-3f);
}

TEST_F(TweenTest, RelativeMoveAddsToTheStart) {
  GameObject* go = Make("box", {5, 5, 0});
  // The vector counts as an offset: 5 + 1 and 5 - 1 give (6, 4).
  Tween::Move(go->transform(), {1, -1, 0}, 0.3f).SetRelative();
  Frames(3);
  EXPECT_EQ(go->transform().position(), Vector3(6, 4, 0));
}

TEST_F(TweenTest, FromRunsBackToTheCurrentValue) {
  GameObject* go = Make("checkmark");
  go->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  // From swaps the ends: the given 10 becomes the start and the current 0.5 the goal. After one of
  // four frames a quarter of the 9.5 between them is gone, which leaves 7.625.
  Tween::Scale(go->transform(), 10.0f, 0.4f).From().SetEase(Ease::Linear);
  Frames(1);
  EXPECT_NEAR(go->transform().localScale().x, 10.0f - 9.5f * 0.25f, 1e-4f);
  Frames(3);
  EXPECT_EQ(go->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(TweenTest, ValueTweenReportsEveryStep) {
  std::vector<float> seen;
  Tween::Value(10.0f, 20.0f, 0.4f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Frames(6);
  // Four frames fill the 0.4 s and the two further ones report nothing. The first value seen is
  // 12.5, so the start value itself is not reported.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NEAR(seen[0], 12.5f, 1e-4f);
  EXPECT_NEAR(seen[1], 15.0f, 1e-4f);
  EXPECT_FLOAT_EQ(seen[3], 20.0f);

  Color got;
  // Alpha runs along with the colour channels: red rises from 0 while alpha falls from 1, and both
  // pass 0.5 at half time.
  Tween::Value(Color::black(), Color::white().WithAlpha(0.0f), 1.0f, [&](Color c) { got = c; }).SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(got.r, 0.5f, 1e-4f);
  EXPECT_NEAR(got.a, 0.5f, 1e-4f);

  float field = 1.0f;
  // Works on any pair of getter and setter; the tween takes its start, 1, through the getter.
  Tween::To([&] { return field; }, [&](float v) { field = v; }, 3.0f, 0.2f);
  Frames(2);
  EXPECT_FLOAT_EQ(field, 3.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
  struct Case {
    LoopType type;
    std::vector<float> expected;  // value after each 0.25 s frame, 3 loops of 1 s
  };
  // Twelve frames fill three loops and the thirteenth checks that the value then holds. On a
  // loop's last frame the end value shows, so Restart gives 1.0 there and not 0. Yoyo ends at 1
  // because its third loop runs forwards again, and Incremental adds the whole distance with each
  // loop, up to 3.
  const Case cases[] = {
      {LoopType::Restart, {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
      {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
      {LoopType::Incremental, {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f, 3.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // A value that none of the loops produces, so a missed first update would show.
    float value = -1.0f;
    int steps = 0, completed = 0;
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(3, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completed; });
    for (size_t i = 0; i < c.expected.size(); ++i) {
      world.Frame(0.25f);
      EXPECT_NEAR(value, c.expected[i], 1e-4f) << "frame " << i;
    }
    // The last loop counts as a step too, besides completing the tween.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  int completed = 0, steps = 0;
  auto h = Tween::Value(0.0f, 1.0f, 0.3f, [](float) {})
               .SetLoops(-1, LoopType::Yoyo)
               .OnComplete([&] { ++completed; })
               .OnStepComplete([&] { ++steps; });
  Frames(100);
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(completed, 0);
  // A loop takes three frames, so 100 frames finish 33 loops and leave one frame of the next.
  EXPECT_EQ(steps, 33);  // 10 s of 0.3 s loops
  h.Kill();
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, SequenceRunsItsItemsInTimelineOrder) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  std::vector<std::string> log;
  // The returned callback holds its own copy of the text but refers to the log, which must
  // therefore outlive the sequence's run.
  auto note = [&](std::string s) { return [&log, s] { log.push_back(s); }; };

  Sequence seq = Tween::NewSequence();
  // Timeline: the first move takes 0 to 0.5 and the second 0.5 to 1.0. Join starts b's move
  // together with the second, so it ends at 0.8. The callback sits at 1.0, the interval stretches
  // the end to 1.5, and InsertCallback goes to 0.2 without moving anything.
  seq.Append(Tween::MoveX(a->transform(), 1.0f, 0.5f).OnStart(note("a1 start")).OnComplete(note("a1 done")))
      .Append(Tween::MoveX(a->transform(), 3.0f, 0.5f).OnStart(note("a2 start")).OnComplete(note("a2 done")))
      .Join(Tween::MoveY(b->transform(), 2.0f, 0.3f).OnStart(note("b start")).OnComplete(note("b done")))
      .AppendCallback(note("callback"))
      .AppendInterval(0.5f)
      .InsertCallback(0.2f, note("inserted"))
      .OnComplete(note("sequence done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);

  Frames(3);  // 0.3 s: first move running
  EXPECT_GT(a->transform().position().x, 0.0f);
  EXPECT_LT(a->transform().position().x, 1.0f);
  EXPECT_EQ(b->transform().position().y, 0.0f);  // not started yet
  Frames(4);                                     // 0.7 s: second move running from where the first ended
  // The second move takes its start when its turn comes. Had it read x when it was made, it would
  // have begun at 0 and jumped back.
  EXPECT_GT(a->transform().position().x, 1.0f);
  EXPECT_GT(b->transform().position().y, 0.0f);
  Frames(8);
  EXPECT_EQ(a->transform().position().x, 3.0f);
  EXPECT_EQ(b->transform().position().y, 2.0f);
  // Where times are equal, the order of adding decides: a2 starts before b at 0.5, and a2 is done
  // before the callback at 1.0. The sequence reports its end only after the empty interval.
  const std::vector<std::string> expected{"a1 start", "inserted", "a1 done",  "a2 start",     "b start",
                                          "b done",   "a2 done",  "callback", "sequence done"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceLoopsReplayFromTheStart) {
  GameObject* go = Make("box");
  int callbacks = 0;
  Sequence seq = Tween::NewSequence();
  seq.Append(Tween::MoveX(go->transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tween::MoveX(go->transform(), 0.0f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; })
      .SetLoops(2);
  Frames(3);
  // 0.3 of the first 0.5 s: 2 * 0.6 = 1.2.
  EXPECT_NEAR(go->transform().position().x, 1.2f, 1e-4f);
  Frames(9);  // 1.2 s: second loop, first half
  // 0.2 s into the second loop the first move has run again from 0: 2 * 0.4 = 0.8.
  EXPECT_NEAR(go->transform().position().x, 0.8f, 1e-4f);
  Frames(10);
  // Once for each loop, since the callback sits at the end of the timeline.
  EXPECT_EQ(callbacks, 2);
  EXPECT_NEAR(go->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(TweenTest, YoyoSequenceRunsBackwardsAndSequencesNest) {
  GameObject* go = Make("box");
  Sequence seq = Tween::NewSequence();
  seq.Append(Tween::MoveX(go->transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tween::MoveY(go->transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // One point for each quarter of a second. On the way back the items are undone in reverse order,
  // so y returns to 0 before x starts to fall.
  const Vector3 expected[] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0},   // forwards
                              {2, 1, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}};  // and back
  for (const Vector3& e : expected) {
    // Steps of 0.05 because a quarter of a second is no whole number of default frames.
    Frames(5, 0.05f);  // 0.25 s
    EXPECT_NEAR(go->transform().position().x, e.x, 1e-4f) << world.time().time;
    EXPECT_NEAR(go->transform().position().y, e.y, 1e-4f) << world.time().time;
  }
  Frames(20, 0.05f);
  EXPECT_NEAR(go->transform().position().x, 0.0f, 1e-4f);  // ended there: the second loop runs back

  GameObject* other = Make("other");
  int innerDone = 0, innerCalls = 0, outerDone = 0;
  Sequence inner = Tween::NewSequence();
  inner.Append(Tween::MoveX(other->transform(), 1.0f, 0.5f)).AppendCallback([&] { ++innerCalls; }).OnComplete([&] {
    ++innerDone;
  });
  Sequence outer = Tween::NewSequence();
  // The outer sequence now drives the inner one, which takes up its first half second. The inner
  // one still runs its own callback and reports its own completion.
  outer.Append(inner).Append(Tween::MoveX(other->transform(), 3.0f, 0.5f)).OnComplete([&] { ++outerDone; });
  Frames(7);
  EXPECT_EQ(innerCalls, 1);
  EXPECT_EQ(innerDone, 1);
  EXPECT_GT(other->transform().position().x, 1.0f);
  Frames(5);
  EXPECT_EQ(other->transform().position().x, 3.0f);
  EXPECT_EQ(outerDone, 1);
  // Finishing the outer sequence must not replay what the inner one has already called.
  EXPECT_EQ(innerCalls, 1);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensWhileTweensStep) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  int madeSteps = 0;
  // Made before b's tween and so stepped before it. It ends in the second frame, when b has moved
  // one frame's worth, 0.1.
  Tween::MoveX(a->transform(), 1.0f, 0.2f).OnComplete([&] {
    Tween::Kill(b);  // later in this very step
    Tween::Value(0.0f, 1.0f, 1.0f, [&](float) { ++madeSteps; });
  });
  Tween::MoveX(b->transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
  Frames(2);
  float bx = b->transform().position().x;
  EXPECT_NEAR(bx, 0.1f, 1e-4f);  // the kill came before b's step in the same frame
  EXPECT_EQ(madeSteps, 0);       // made in a callback: moves from the next frame
  Frames(3);
  EXPECT_EQ(b->transform().position().x, bx);
  EXPECT_EQ(madeSteps, 3);
  // A tween that kills itself from its own update.
  TweenHandle self;
  int updates = 0;
  // The callback captures the handle by reference because self gets its value only when Value
  // returns. The kill comes from within the tween's own step, so the engine must cope with a tween
  // ending while its update is still running.
  self = Tween::Value(0.0f, 1.0f, 1.0f, [&](float) {
    if (++updates == 2) self.Kill();
  });
  Frames(5);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, TweenInASequenceBelongsToIt) {
  GameObject* go = Make("box");
  auto inner = Tween::MoveX(go->transform(), 5.0f, 1.0f);
  Sequence seq = Tween::NewSequence();
  seq.PrependInterval(0.5f).Append(inner);
  inner.Kill();  // ignored: it is the sequence's
  // The result is the number of tweens killed. Those owned by a sequence are not found by target
  // either.
  EXPECT_EQ(Tween::Kill(go), 0);
  // 0.5 s of interval and 1 s of move: the tween ran to its end despite both kills.
  Frames(15);
  EXPECT_EQ(go->transform().position().x, 5.0f);
}

TEST_F(TweenTest, KillByTargetTakesTheObjectsTweensOnly) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  Component* comp = a->AddComponent<Component>();
  int aDone = 0, bDone = 0, killed = 0;
  Tween::Move(a->transform(), {1, 1, 0}, 1.0f).OnComplete([&] { ++aDone; }).OnKill([&] { ++killed; });
  float v = 0;
  // A value tween has no object of its own; SetTarget ties it to the component and so to the
  // object that the component sits on.
  Tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetTarget(comp).OnComplete([&] { ++aDone; });
  Tween::Move(b->transform(), {1, 1, 0}, 1.0f).OnComplete([&] { ++bDone; });
  Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetId("fade").OnComplete([&] { ++bDone; });
  Frames(2);
  EXPECT_TRUE(Tween::IsTweening(a));
  EXPECT_EQ(Tween::Kill(a), 2);  // its transform's and its component's
  EXPECT_FALSE(Tween::IsTweening(a));
  // One of the two killed tweens had a kill callback.
  EXPECT_EQ(killed, 1);
  Vector3 where = a->transform().position();
  float vAt = v;
  Frames(10);
  EXPECT_EQ(a->transform().position(), where);
  EXPECT_EQ(v, vAt);
  // A plain kill leaves the value where it was and does not report completion.
  EXPECT_EQ(aDone, 0);
  // The tween with an id but no target is not touched by a kill for a, nor is the move of b.
  EXPECT_EQ(bDone, 2);
  EXPECT_EQ(b->transform().position(), Vector3(1, 1, 0));
}

TEST_F(TweenTest, KillByIdAndKillWithCompletion) {
  GameObject* go = Make("box");
  int done = 0;
  Tween::Move(go->transform(), {4, 0, 0}, 1.0f).SetId(7u).OnComplete([&] { ++done; });
  Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetId("x");
  Frames(2);
  EXPECT_EQ(Tween::KillById(99u), 0);
  // With complete set, the tween first jumps to its end value and reports completion; without it
  // the move would stay near its start.
  EXPECT_EQ(Tween::KillById(7u, /*complete=*/true), 1);
  EXPECT_EQ(go->transform().position(), Vector3(4, 0, 0));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tween::KillById("x"), 1);
  EXPECT_EQ(Tween::Engine()->ActiveCount(), 0);
}

TEST_F(TweenTest, PauseAndPlayByTarget) {
  GameObject* go = Make("box");
  Tween::MoveX(go->transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
  Frames(3);
  EXPECT_EQ(Tween::Pause(go), 1);
  Frames(5);
  EXPECT_NEAR(go->transform().position().x, 0.3f, 1e-4f);
  // Paused by its object and resumed by its transform: both lead to the same tween. The five
  // paused frames do not count, so two more frames bring it from 0.3 to 0.5.
  EXPECT_EQ(Tween::Play(go->transform()), 1);
  Frames(2);
  EXPECT_NEAR(go->transform().position().x, 0.5f, 1e-4f);

  // Without autoplay the tween waits, and its 0.2 s begin to count only with Play.
  auto waiting = Tween::MoveY(go->transform(), 1.0f, 0.2f).SetAutoPlay(false);
  Frames(3);
  EXPECT_EQ(go->transform().position().y, 0.0f);
  waiting.Play();
  Frames(2);
  EXPECT_EQ(go->transform().position().y, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
  GameObject* go = Make("doomed");
  Component* comp = go->AddComponent<Component>();
  int done = 0, updates = 0;
  auto move = Tween::Scale(go->transform(), 3.0f, 1.0f).OnComplete([&] { ++done; });
  Tween::Value(0.0f, 1.0f, 1.0f, [&](float) { ++updates; }).SetTarget(comp).OnComplete([&] { ++done; });
  // A sequence whose second tween's target dies: the sequence carries on without it.
  GameObject* other = Make("other");
  Sequence seq = Tween::NewSequence();
  seq.Append(Tween::MoveX(other->transform(), 1.0f, 0.5f))
      .Append(Tween::MoveX(go->transform(), 1.0f, 0.5f))
      .OnComplete([&] { ++done; });
  Frames(3);
  int updatesBefore = updates;
  world.Destroy(go);
  Frames(12);  // the object goes at the end of the first of these frames
  EXPECT_FALSE(move.IsActive());
  // The object still exists during the first of those frames, so one more update is allowed.
  EXPECT_LE(updates, updatesBefore + 1);
  EXPECT_EQ(done, 1);  // only the sequence, which outlives the object
  EXPECT_EQ(other->transform().position().x, 1.0f);
  EXPECT_EQ(Tween::Engine()->ActiveCount(), 0);
  // The dead handle is harmless.
  move.SetEase(Ease::InBack).OnComplete([&] { ++done; }).Kill();
  // Settings and callbacks put on an ended tween's handle have no effect, and its Kill calls
  // nothing.
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SceneChangeEndsTheScenesTweensQuietly) {
  Registry::RegisterScene("TweenNextScene", [](World& w) { w.CreateGameObject("ground"); });
  GameObject* keeper = Make("keeper");
  world.DontDestroyOnLoad(keeper);
  GameObject* prop = Make("prop");
  int plain = 0, linked = 0, persistentMoves = 0, callbacks = 0;
  // With no target this tween belongs to the scene and ends with it, whereas the next one is tied
  // to the persistent keeper and goes on.
  Tween::Value(0.0f, 1.0f, 1.0f, [&](float) { ++plain; }).OnKill([&] { ++callbacks; });
  Tween::Value(0.0f, 1.0f, 1.0f, [&](float) { ++linked; }).SetTarget(keeper);
  Tween::MoveX(prop->transform(), 5.0f, 1.0f).OnKill([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
  Tween::MoveX(keeper->transform(), 5.0f, 1.0f).OnUpdate([&] { ++persistentMoves; });
  Frames(1);
  ASSERT_TRUE(world.LoadScene("TweenNextScene"));
  Frames(3);
  EXPECT_EQ(world.ActiveSceneName(), "TweenNextScene");
  // The change takes effect before the old scene's tweens step again: the plain one stays at the
  // single update of the first frame, while the linked one gets 1 + 3.
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(linked, 4);
  EXPECT_EQ(persistentMoves, 4);
  // Neither a kill nor a completion is reported for tweens that go with their scene.
  EXPECT_EQ(callbacks, 0);
  // The keeper's move and the value tween linked to it.
  EXPECT_EQ(Tween::Engine()->ActiveCount(), 2);
}

TEST_F(TweenTest, RealtimeTweensIgnoreTheTimeScale) {
  GameObject* go = Make("box");
  Tween::MoveX(go->transform(), 1.0f, 0.5f).SetEase(Ease::Linear);
  // SetUpdate(true) puts the tween on unscaled time, so it finishes while the time scale is 0 and
  // the x move stands still.
  Tween::MoveY(go->transform(), 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  world.time().timeScale = 0.0f;
  Frames(5);
  EXPECT_EQ(go->transform().position(), Vector3(0, 1, 0));
  world.time().timeScale = 0.5f;
  Frames(5);
  // At half speed five frames count as 0.25 s, half of the x move, which had not advanced before.
  EXPECT_NEAR(go->transform().position().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, CapacityGrowsOnceWithAWarningAndIsReused) {
  Tweener* engine = Tween::Engine();
  ASSERT_NE(engine, nullptr);
  engine->SetCapacity(300);
  EXPECT_EQ(engine->Capacity(), 300);
  engine->SetCapacity(10);  // never shrinks
  EXPECT_EQ(engine->Capacity(), 300);

  int warnings = 0;
  // The listener refers to a local counter, so it has to be removed before the test returns.
  Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning && line.find("tweens") != std::string_view::npos) ++warnings;
  });
  Log::SetEcho(false);
  std::vector<TweenHandle> handles;
  // The last of these is one more than the 300 slots hold. The engine doubles to 600 and warns
  // once.
  for (int i = 0; i < 301; ++i) handles.push_back(Tween::Value(0.0f, 1.0f, 0.5f, [](float) {}));
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(engine->Capacity(), 600);
  EXPECT_EQ(engine->ActiveCount(), 301);
  Frames(5);
  EXPECT_EQ(engine->ActiveCount(), 0);
  // Steady state: the same number again needs no growth.
  for (int round = 0; round < 3; ++round) {
    // 400 tweens fit into the 600 slots, and each batch ends before the next is made, so the slots
    // are used again.
    for (int i = 0; i < 400; ++i) Tween::Value(0.0f, 1.0f, 0.1f, [](float) {});
    Frames(2);
  }
  EXPECT_EQ(warnings, 1);
  // Raising the capacity by SetCapacity does not count as growth; only the doubling does.
  EXPECT_EQ(engine->GrowthCount(), 1);
  Log::ClearListeners();
  Log::SetEcho(true);

  // An old handle whose slot now holds another tween does not reach it.
  TweenHandle stale = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {});
  stale.Kill();
  auto fresh = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {});
  // An assertion, because the checks below prove something only if the freed slot really went to
  // the new tween. The slot number alone therefore cannot tell a handle whether its tween is still
  // the one there.
  ASSERT_EQ(fresh.slot(), stale.slot());
  stale.Kill();
  stale.Pause();
  EXPECT_FALSE(stale.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(TweenTest, MoveAlongSplineGoesThroughThePoints) {
  GameObject* go = Make("hand", {0, 0, 0});
  // The first and last points are given twice. The object travels from (0, 0) through (4, 3) to
  // (8, 0).
  std::vector<Vector3> pts{{0, 0}, {0, 0}, {4, 3}, {8, 0}, {8, 0}};
  int done = 0;
  std::vector<Vector3> trail;
  Tween::MoveAlongSpline(go->transform(), pts, 1.0f)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { trail.push_back(go->transform().position()); })
      .OnComplete([&] { ++done; });
  Frames(10, 0.05f);
  // Halfway in time is halfway along the length; the path is symmetric, so that is (4, 3).
  EXPECT_NEAR(go->transform().position().x, 4.0f, 0.05f);
  EXPECT_NEAR(go->transform().position().y, 3.0f, 0.05f);
  Frames(10, 0.05f);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(Vector3::Distance(go->transform().position(), {8, 0, 0}), 0.0f, 1e-4f);
  // Even speed: equal steps cover about equal distances.
  float first = Vector3::Distance(trail[0], trail[1]);
  // trail[9] is the position at half time, so this step lies at the top of the arc and the other
  // near its start. The two may differ by 5 percent.
  float mid = Vector3::Distance(trail[9], trail[10]);
  EXPECT_NEAR(first, mid, 0.05f * mid);
}

TEST_F(TweenTest, PunchAndShakeComeBackToTheStart) {
  GameObject* go = Make("box", {1, 1, 0});
  float maxOffset = 0.0f;
  Tween::PunchPosition(go->transform(), {0, 2, 0}, 1.0f, 4, 0.5f).OnUpdate([&] {
    // Measured from the starting height of 1, so the largest offset can be compared with the punch
    // of 2.
    maxOffset = std::max(maxOffset, go->transform().position().y - 1.0f);
  });
  Frames(10);
  EXPECT_GT(maxOffset, 0.8f);
  EXPECT_LE(maxOffset, 2.0f);
  EXPECT_EQ(go->transform().position(), Vector3(1, 1, 0));

  // The same seed shakes the same way.
  auto shakeRun = [&](uint32_t seed) {
    GameObject* s = Make("shaken", {0, 0, 0});
    std::vector<Vector3> path;
    Tween::ShakePosition(s->transform(), 0.5f, {1, 1, 0}, 20, 90.0f, seed).OnUpdate([&] {
      path.push_back(s->transform().position());
    });
    // Five frames run the whole 0.5 s, so the tween is over before path, which its callback refers
    // to, leaves the lambda.
    Frames(5);
    EXPECT_EQ(s->transform().position(), Vector3(0, 0, 0));
    return path;
  };
  auto p1 = shakeRun(3), p2 = shakeRun(3), p3 = shakeRun(4);
  EXPECT_EQ(p1, p2);
  EXPECT_NE(p1, p3);
  float biggest = 0.0f;
  for (auto& p : p1) biggest = std::max(biggest, p.Magnitude());
  // The shake must really move the object, yet stay within its strength of 1.
  EXPECT_GT(biggest, 0.1f);
  EXPECT_LE(biggest, 1.0f + 1e-4f);
}

TEST_F(TweenTest, CurveEaseAndCompleteNow) {
  float v = 0.0f;
  // A curve that jumps to the end at once.
  AnimationCurve jump{{0, 0, 0, Keyframe::kStep}, {0.01f, 1, 0, 0}};
  Tween::Value(0.0f, 10.0f, 1.0f, [&](float x) { v = x; }).SetEase(jump);
  // The first frame samples the curve at 0.1, past its last key at 0.01, where it holds 1. The
  // value is therefore at its end after a tenth of the duration.
  Frames(1);
  EXPECT_FLOAT_EQ(v, 10.0f);

  GameObject* go = Make("box");
  int done = 0;
  auto h = Tween::Move(go->transform(), {3, 0, 0}, 5.0f).SetDelay(1.0f).OnComplete([&] { ++done; });
  // Completing skips both the rest of the delay and the duration, and takes effect at once, with
  // no frame in between.
  h.Complete();
  EXPECT_EQ(go->transform().position(), Vector3(3, 0, 0));
  EXPECT_EQ(done, 1);
}

// The logo pulse: each half ends by starting the other.
class Pulse : public Component {
 public:
  int halves = 0;
  void Start() override { Down(); }
  void Down() {
    // The only brake on the chain: disabling the component does not stop a running half, but keeps
    // the next one from being made.
    if (!enabled()) return;
    // Capturing this holds because the tween's target is this object's transform: when the object
    // is destroyed, the tween ends without calling back.
    Tween::Scale(transform(), 0.8f, 0.5f).OnComplete([this] {
      ++halves;
      Up();
    });
  }
  void Up() {
    if (!enabled()) return;
    Tween::Scale(transform(), 1.0f, 0.5f).OnComplete([this] {
      ++halves;
      Down();
    });
  }
};

TEST_F(TweenTest, CallbacksThatStartTheNextTweenKeepAPulseGoing) {
  GameObject* logo = Make("logo");
  Pulse* pulse = logo->AddComponent<Pulse>();
  // Six halves fill 30 frames, and the 31st is the first of a new Down.
  Frames(31);
  // The first half starts in the frame of Start; one made in a callback moves from the next frame.
  EXPECT_EQ(pulse->halves, 6);
  // At 0.1 of 0.5 s OutQuad gives 1 - 0.8^2 = 0.36 of the way from 1 to 0.8.
  EXPECT_NEAR(logo->transform().localScale().x, 1.0f - 0.2f * 0.36f, 1e-4f);  // going down, 0.1 s in
  EXPECT_EQ(Tween::Engine()->ActiveCount(), 1);
  pulse->SetEnabled(false);
  Frames(20);
  EXPECT_EQ(pulse->halves, 7);  // the running half finishes, then the pulse stops
  EXPECT_EQ(Tween::Engine()->ActiveCount(), 0);
  // Destroying the object in the middle of a half ends it quietly.
  pulse->SetEnabled(true);
  // The chain broke when Up returned early, so it is set going again by hand.
  pulse->Down();
  Frames(2);
  world.Destroy(logo);
  Frames(10);
  EXPECT_EQ(Tween::Engine()->ActiveCount(), 0);
}

TEST_F(TweenTest, SpriteTintAndFadeBelongToTheRenderer) {
  GameObject* go = Make("sprite");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->color = Color(1, 0, 0, 1);
  // A tint runs over the whole colour: halfway from red to blue both channels stand at 0.5.
  Tween::Tint(*sr, Color(0, 0, 1, 1), 0.4f).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_NEAR(sr->color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(sr->color.b, 0.5f, 1e-4f);
  Frames(2);
  EXPECT_EQ(sr->color, Color(0, 0, 1, 1));
  // A fade touches the alpha only: a colour set meanwhile stays.
  Tween::Fade(*sr, 0.0f, 0.2f).SetEase(Ease::Linear);
  // Tied to the renderer only to give the kill below a second tween to find beside the fade.
  Tween::Value(0.0f, 1.0f, 5.0f, [](float) {}).SetTarget(sr);
  sr->color = Color(0, 1, 0, 1);
  Frames(1);
  EXPECT_NEAR(sr->color.a, 0.5f, 1e-4f);
  EXPECT_EQ(sr->color.g, 1.0f);
  EXPECT_EQ(Tween::Kill(sr), 2);
  Tween::Fade(*sr, 1.0f, 1.0f);
  EXPECT_EQ(Tween::Kill(go), 1);  // the object's kill takes its components' tweens
  Tween::Fade(*sr, 1.0f, 1.0f);
  // Destroying the component alone, while its object stays, must end its tweens too.
  world.Destroy(sr);
  Frames(3);
  EXPECT_EQ(Tween::Engine()->ActiveCount(), 0);
}

TEST_F(TweenTest, ImageAndCanvasGroupFades) {
  GameObject* go = Make("pointer");
  auto* image = go->AddComponent<Image>();
  auto* group = go->AddComponent<CanvasGroup>();
  image->color = Color(1, 1, 1, 0);
  group->alpha = 1.0f;
  int done = 0;
  Tween::Fade(*image, 1.0f, 0.3f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Tween::Fade(*group, 0.0f, 0.5f).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_NEAR(image->color.a, 1.0f / 3.0f, 1e-4f);
  // One frame is a fifth of the group's 0.5 s, so alpha falls from 1 to 0.8.
  EXPECT_NEAR(group->alpha, 0.8f, 1e-4f);
  Frames(2);
  EXPECT_EQ(image->color, Color(1, 1, 1, 1));
  EXPECT_EQ(done, 1);
  Tween::Tint(*image, Color::white().WithAlpha(0.0f), 0.3f);
  EXPECT_EQ(Tween::Kill(go), 2);  // the group's fade and the image's tint
  // The fade was killed with 0.2 s left, and the three frames that follow would have shown it
  // moving on.
  float frozen = group->alpha;
  Frames(3);
  EXPECT_EQ(group->alpha, frozen);
}

}  // namespace
}  // namespace platform
