// Playing animations: passes, completion, events, time scales, queues and crossfades.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "anim_test_util.h"
#include "platform/anim/animation_state.h"

namespace platform {
namespace {

// The tests count on these numbers. "wave" turns the arm 90 degrees in one second, so at 0.1 s it
// stands at 9; its events sit at the very start, at a quarter and exactly on the end. "jump" lasts
// 0.5 s and raises the root by 2. "still" has a single key at time 0 and so no length, which makes
// it the edge case for looping and completion.
constexpr const char* kData = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
             "events": [{"time": 0, "name": "begin"}, {"time": 0.25, "name": "quarter", "int": 7},
                        {"time": 1, "name": "last"}]},
    "jump": {"bones": {"root": {"translate": [{"time": 0, "y": 0}, {"time": 0.5, "y": 2}]}}},
    "still": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 45}]}}}
  }
})";

// Records every event of a state as text: "start:wave", "complete:wave", "event:quarter", ...
struct Recorder {
  // The listeners hold a pointer to this recorder and are not taken off again, so it must stay at
  // its address while the state raises events. Without withEvents the keyed events are left out,
  // and a test can compare the bare sequence of starts, completions and ends.
  explicit Recorder(AnimationState& s, bool withEvents = true) {
    s.onStart += [this](TrackEntry& e) { lines.push_back("start:" + std::string(e.AnimationName())); };
    s.onComplete += [this](TrackEntry& e) { lines.push_back("complete:" + std::string(e.AnimationName())); };
    s.onEnd += [this](TrackEntry& e) { lines.push_back("end:" + std::string(e.AnimationName())); };
    if (withEvents) {
      s.onEvent += [this](TrackEntry&, const EventKey& k) { lines.push_back("event:" + k.name); };
    }
  }
  // Compares whole lines, so "complete:wave" does not count "event:wave" or a longer name.
  int Count(const std::string& line) const {
    int n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
  std::vector<std::string> lines;
};

class AnimationStateTest : public ::testing::Test {
 protected:
  // Declared before the state and the skeleton because members are built in this order and both
  // take the data.
  std::shared_ptr<SkeletonData> data = ParseQuiet(kData);
  AnimationState state{data};
  Skeleton skeleton{data};
  // Without a mix a new animation shows its own pose at once, so the tests can expect exact
  // angles. The crossfade test sets its own mix time.
  void SetUp() override { state.defaultMix = 0.0f; }
  void Run(float seconds, float step) {
    // Rounds to the nearest number of steps: a float quotient such as 0.9 / 0.1 may fall just
    // under 9, and cutting it off would lose a step.
    long n = std::lround(seconds / step);
    for (long i = 0; i < n; ++i) state.Update(step);
  }
};

TEST_F(AnimationStateTest, LoopedAnimationCompletesOncePerPassWhateverTheStep) {
  // The steps run from a small part of a pass to two and a half passes, so a single update may
  // have to report several completions.
  for (float step : {1.0f / 60.0f, 0.3f, 0.5f, 1.0f, 2.5f}) {
    AnimationState s(data);
    Recorder rec(s);
    s.SetAnimation(0, "wave", true);
    for (int i = 0; i < 8; ++i) s.Update(step);
    // Eight steps of 0.3 play 2.4 s and make 2 passes; eight of 2.5 play 20 s and make 20. The
    // small addition keeps a product just below a whole number from being cut down to the one
    // before.
    int expected = static_cast<int>(8 * step + 1e-4f);  // whole seconds played
    EXPECT_EQ(rec.Count("complete:wave"), expected) << "step " << step;
    EXPECT_EQ(s.GetCurrent()->CompletedPasses(), expected);
    EXPECT_EQ(rec.Count("start:wave"), 1);
  }
}

TEST_F(AnimationStateTest, OneShotCompletesOnceAndHoldsItsLastPose) {
  Recorder rec(state);
  TrackEntry* e = state.SetAnimation(0, "wave", false);
  Run(0.9f, 0.1f);
  EXPECT_EQ(rec.Count("complete:wave"), 0);
  // Goes on to 3.9 s, far past the one-second end, where a wrongly looping entry would have
  // completed three times.
  Run(3.0f, 0.1f);
  EXPECT_EQ(rec.Count("complete:wave"), 1);
  EXPECT_TRUE(e->IsComplete());
  EXPECT_EQ(rec.Count("end:wave"), 0) << "a finished one-shot stays on its track";
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 90, 1e-3);
  EXPECT_EQ(state.CurrentAnimationName(), "wave");
}

TEST_F(AnimationStateTest, TimeScaleChangesKeepCountingPasses) {
  Recorder rec(state);
  TrackEntry* e = state.SetAnimation(0, "wave", true);
  Run(0.5f, 0.05f);  // half a pass
  e->timeScale = 3.0f;
  // Half a second at three times the speed adds 1.5 passes to the first 0.5, which lands right on
  // the end of the second pass.
  Run(0.5f, 0.05f);  // 1.5 more: 2 in all
  EXPECT_EQ(rec.Count("complete:wave"), 2);
  e->timeScale = 0.0f;
  Run(5.0f, 0.1f);
  EXPECT_EQ(rec.Count("complete:wave"), 2) << "time scale 0 holds the entry";
  // The two scales multiply: 2 times 0.5 is normal speed, so two seconds of updates add two passes
  // to the two already counted.
  state.timeScale = 2.0f;
  e->timeScale = 0.5f;
  Run(2.0f, 0.1f);  // 2 more seconds of animation
  EXPECT_EQ(rec.Count("complete:wave"), 4);
  EXPECT_EQ(rec.Count("start:wave"), 1) << "changing the time scale does not restart";
}

TEST_F(AnimationStateTest, LoopFlagChangesWithoutRestarting) {
  Recorder rec(state);
  TrackEntry* e = state.SetAnimation(0, "wave", true);
  Run(2.5f, 0.1f);
  EXPECT_EQ(rec.Count("complete:wave"), 2);
  // The entry is at 2.5 s, halfway through its third pass with the arm at 45 degrees. Clearing the
  // flag must keep that place instead of clamping to the end of the animation.
  e->loop = false;  // the current pass becomes the last
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 45, 0.5) << "no jump when the flag changes";
  Run(0.4f, 0.1f);
  EXPECT_EQ(rec.Count("complete:wave"), 2);
  // Goes from 2.9 s to 3.1 s and so crosses the end of the third pass, after which the entry
  // holds.
  Run(0.2f, 0.1f);
  EXPECT_EQ(rec.Count("complete:wave"), 3);
  Run(2.0f, 0.1f);
  EXPECT_EQ(rec.Count("complete:wave"), 3);
  EXPECT_EQ(rec.Count("start:wave"), 1);
  // The third pass was already reported when the entry stopped, so about one more second must add
  // only the fourth.
  e->loop = true;  // looping again starts a new pass
  Run(1.05f, 0.1f);
  EXPECT_EQ(rec.Count("complete:wave"), 4);
}

TEST_F(AnimationStateTest, EventsFireOnceAtTheirTimeEvenWithLargeSteps) {
  for (int steps : {180, 12, 4, 2, 1}) {
    // Three seconds are split into 180, 12, 4, 2 or 1 updates, that is steps from 1/60 s to the
    // full three seconds.
    const float step = 3.0f / static_cast<float>(steps);
    AnimationState s(data);
    Recorder rec(s);
    std::vector<int> ints;
    s.onEvent += [&](TrackEntry&, const EventKey& k) { ints.push_back(k.intValue); };
    s.SetAnimation(0, "wave", true);
    for (int i = 0; i < steps; ++i) s.Update(step);
    // Three whole passes: each event three times; "begin" also opens the fourth pass.
    EXPECT_EQ(rec.Count("event:quarter"), 3) << "step " << step;
    // This event shares its time with the end of the pass, so it is lost if the time wraps before
    // the end is looked at.
    EXPECT_EQ(rec.Count("event:last"), 3) << "step " << step;
    EXPECT_EQ(rec.Count("event:begin"), 4) << "step " << step;
    EXPECT_EQ(rec.Count("complete:wave"), 3);
    // "begin" comes first and "quarter" second, so index 1 holds the int value 7 given in the
    // data.
    EXPECT_EQ(ints.at(1), 7);
  }
  // Order inside one big step: the pass's events, its completion, then the next pass.
  Recorder rec(state);
  state.SetAnimation(0, "wave", true);
  // Plays one whole pass and half of the next: the second "begin" and "quarter" are reached, the
  // second "last" is not.
  state.Update(1.5f);
  std::vector<std::string> want = {"start:wave",    "event:begin", "event:quarter", "event:last",
                                   "complete:wave", "event:begin", "event:quarter"};
  EXPECT_EQ(rec.lines, want);
}

TEST_F(AnimationStateTest, ReplacingEndsTheOldEntryAndListenersMaySetAnimations) {
  Recorder rec(state, false);
  // Every one-shot falls back to "still", as the selection screen's figures do.
  state.onComplete += [&](TrackEntry& e) {
    // The test on the name stops the chain: "still" also completes, and without it each of those
    // completions would set "still" again.
    if (e.AnimationName() != "still") state.SetAnimation(0, "still", true);
  };
  state.SetAnimation(0, "wave", true);
  Run(0.5f, 0.1f);
  // The looped wave has played only 0.5 s, so it ends without a completion; the jump then passes
  // its 0.5 s end and its completion starts "still" from inside the listener.
  state.SetAnimation(0, "jump", false);
  Run(0.6f, 0.1f);
  std::vector<std::string> want = {"start:wave", "end:wave",    "start:jump",    "complete:jump",
                                   "end:jump",   "start:still", "complete:still"};
  EXPECT_EQ(rec.lines, want);
  Run(1.0f, 0.1f);
  EXPECT_EQ(rec.Count("complete:still"), 1) << "a looped pose of no length completes once";
  EXPECT_EQ(state.CurrentAnimationName(), "still");
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 45, 1e-3);
  EXPECT_NEAR(skeleton.FindBone("root")->y, 0, 1e-4) << "the jump's keys are gone";
}

TEST_F(AnimationStateTest, UnknownAnimationReturnsNullAndKeepsPlaying) {
  state.SetAnimation(0, "wave", true);
  // A refused call returns null and leaves the track as it was, so callers may try a name without
  // stopping what plays.
  EXPECT_FALSE(state.SetAnimation(0, "dance", true));
  EXPECT_EQ(state.CurrentAnimationName(), "wave");
  EXPECT_TRUE(state.HasAnimation("jump"));
  EXPECT_FALSE(state.HasAnimation("dance"));
  EXPECT_FALSE(state.SetAnimation(-1, "wave", true));
  // Together with -1 this tests the two indices just outside the range of tracks.
  EXPECT_FALSE(state.SetAnimation(AnimationState::kMaxTracks, "wave", true));
}

TEST_F(AnimationStateTest, QueuedAnimationBeginsWhenThePreviousCompletes) {
  Recorder rec(state, false);
  state.SetAnimation(0, "jump", false);
  state.AddAnimation(0, "wave", true);
  Run(0.4f, 0.1f);
  EXPECT_EQ(state.CurrentAnimationName(), "jump");
  // Takes the jump from 0.4 s past its end at 0.5 s; the queued wave starts only after the jump's
  // completion and end have been reported.
  Run(0.2f, 0.1f);
  EXPECT_EQ(state.CurrentAnimationName(), "wave");
  std::vector<std::string> want = {"start:jump", "complete:jump", "end:jump", "start:wave"};
  EXPECT_EQ(rec.lines, want);
  // A queue on a looped entry waits for the end of the current pass.
  state.AddAnimation(0, "jump", false);
  // The wave has now played 0.5 s, or up to 0.6 s if it took over what was left of the step that
  // ended the jump. Either way it is inside its first pass, and the next 0.6 s carry it over the
  // end.
  Run(0.5f, 0.1f);
  EXPECT_EQ(state.CurrentAnimationName(), "wave");
  Run(0.6f, 0.1f);
  EXPECT_EQ(state.CurrentAnimationName(), "jump");
  // Setting an animation drops what was queued.
  state.AddAnimation(0, "wave", false);
  state.SetAnimation(0, "still", true);
  // "still" completes at once, so a wave left in the queue would have taken over well within these
  // two seconds.
  Run(2.0f, 0.1f);
  EXPECT_EQ(state.CurrentAnimationName(), "still");
}

TEST_F(AnimationStateTest, EntryReportsDurationAndTimes) {
  TrackEntry* e = state.SetAnimation(0, "jump", false);
  EXPECT_FLOAT_EQ(e->AnimationEnd(), 0.5f);
  e->timeScale = 0.5f;  // as a jump stretched to one second
  // 0.4 s at half speed moves the entry by 0.2 s: its times count scaled seconds.
  state.Update(0.4f);
  EXPECT_NEAR(e->TrackTime(), 0.2f, 1e-5);
  EXPECT_NEAR(e->AnimationTime(), 0.2f, 1e-5);
  EXPECT_NEAR(e->TrackEnd(), 0.5f, 1e-5);
  // Adds another 0.5 s of animation, to 0.7 s, but the pose time of a one-shot stops at its end.
  state.Update(1.0f);
  EXPECT_NEAR(e->AnimationTime(), 0.5f, 1e-5);
  TrackEntry* w = state.SetAnimation(0, "wave", true);
  state.Update(2.25f);
  EXPECT_NEAR(w->AnimationTime(), 0.25f, 1e-4);
  // For a looped entry the track end is the end of the pass being played: at 2.25 s that is 3,
  // while the animation time has wrapped to 0.25.
  EXPECT_NEAR(w->TrackEnd(), 3.0f, 1e-4);
}

TEST_F(AnimationStateTest, CrossfadeBlendsFromTheOldPoseToTheNew) {
  state.defaultMix = 0.2f;
  state.SetAnimation(0, "still", true);  // arm at 45
  state.Update(0.1f);
  TrackEntry* e = state.SetAnimation(0, "wave", true);  // arm from 0 towards 90
  // Half of the 0.2 s mix has passed, so both poses weigh the same.
  state.Update(0.1f);
  EXPECT_NEAR(e->MixAlpha(), 0.5f, 1e-4);
  state.Apply(skeleton);
  // Half of "still" (45) and half of "wave" at 0.1 s (9).
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 0.5f * 45 + 0.5f * 9, 1e-3);
  state.Update(0.2f);
  EXPECT_FLOAT_EQ(e->MixAlpha(), 1.0f);
  state.Apply(skeleton);
  // The wave has played 0.3 s and the mix is over, so the arm is at 0.3 times 90 with nothing left
  // of "still".
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 27, 1e-3);
}

TEST_F(AnimationStateTest, HigherTrackOverridesWhatItKeys) {
  state.SetAnimation(0, "jump", true);
  state.SetAnimation(1, "still", true);
  state.Update(0.25f);
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 45, 1e-3);
  // The jump is halfway to its key at 0.5 s, so the root is at half of 2.
  EXPECT_NEAR(skeleton.FindBone("root")->y, 1, 1e-3) << "track 0 still moves what track 1 leaves";
  state.ClearTrack(1);
  state.Apply(skeleton);
  // Nothing keys the arm any more, so applying must bring it back to its setup angle instead of
  // leaving the 45 of the last pose.
  EXPECT_NEAR(skeleton.FindBone("arm")->rotation, 0, 1e-3);
}

TEST_F(AnimationStateTest, ResetWithOtherDataStartsAfreshAndKeepsListeners) {
  Recorder rec(state);
  state.SetAnimation(0, "wave", true);
  state.Update(0.3f);
  auto other = ParseQuiet(R"({"bones": [{"name": "root"}],
    "animations": {"spin": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 2, "angle": 360}]}}}}})");
  state.Reset(other);
  EXPECT_EQ(state.GetCurrent(), nullptr);
  EXPECT_FALSE(state.HasAnimation("wave"));
  state.SetAnimation(0, "spin", false);
  state.Update(2.0f);
  EXPECT_EQ(rec.Count("complete:spin"), 1);
  Skeleton sk(other);
  state.Apply(sk);
  // A full turn stays 360 and is not folded back to 0. The skeleton is built from the new data
  // because the fixture's still belongs to the old.
  EXPECT_NEAR(sk.FindBone("root")->rotation, 360, 1e-3);
  // Posing a skeleton of other data does nothing rather than reading out of range.
  state.Apply(skeleton);
}

TEST_F(AnimationStateTest, EntryCallbacksAndSteadyStateReusesEntries) {
  int completes = 0;
  TrackEntry* e = state.SetAnimation(0, "jump", false);
  e->onComplete += [&](TrackEntry&) { ++completes; };
  Run(1.0f, 0.1f);
  EXPECT_EQ(completes, 1);
  // Switching back and forth many times keeps reusing a handful of entries.
  const TrackEntry* first = nullptr;
  int same = 0;
  for (int i = 0; i < 50; ++i) {
    TrackEntry* x = state.SetAnimation(0, i % 2 ? "wave" : "jump", true);
    state.Update(0.05f);
    // Remembers the address of the first entry of the loop; each later match means that entry was
    // handed out again.
    if (!first) first = x;
    same += x == first;
  }
  EXPECT_GT(same, 10);
  EXPECT_EQ(completes, 1) << "a reused entry does not keep old listeners";
}

}  // namespace
}  // namespace platform
