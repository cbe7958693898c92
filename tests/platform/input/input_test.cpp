// The pointer stream and its polling view: single-touch mode, primary pointer, replay timing.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/monkey.h"
#include "platform/input/pointer_script.h"

#include <set>

using namespace platform;

namespace {

// The width and height differ, so a mixed-up axis would show when fractions are scaled to pixels.
struct InputTest : ::testing::Test {
  World world;
  Input& input = world.GetSubsystem<Input>();
  void SetUp() override { input.SetScreenSize({1000, 500}); }
};

TEST_F(InputTest, PollingViewFollowsThePrimaryPointerThroughOneFrameEach) {
  // Pushed samples are queued and become visible in the next Frame. The id is 3 while the touch is
  // read at index 0: GetTouch takes a position in the list, not a pointer id.
  input.Push(PointerKind::Down, 3, {100, 50});
  world.Frame(0.02f);
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_TRUE(input.GetPointer());
  EXPECT_FALSE(input.GetPointerUp());
  EXPECT_EQ(input.primaryPointerId(), 3);
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

  world.Frame(0.02f);  // nothing new: held, stationary, no longer "down this frame"
  EXPECT_FALSE(input.GetPointerDown());
  EXPECT_TRUE(input.GetPointer());
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  input.Push(PointerKind::Move, 3, {130, 90});
  world.Frame(0.02f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the change since the last frame: (130 - 100, 90 - 50) = (30, 40).
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(30, 40));
  EXPECT_EQ(input.pointerPosition(), Vector2(130, 90));

  input.Push(PointerKind::Up, 3, {130, 90});
  world.Frame(0.02f);
  EXPECT_TRUE(input.GetPointerUp());
  EXPECT_FALSE(input.GetPointer());
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  // A lifted touch stays in the list for the frame of its release, so that its Ended phase can be
  // read, and is gone one frame later.
  EXPECT_EQ(input.touchCount(), 1);

  world.Frame(0.02f);
  EXPECT_FALSE(input.GetPointerUp());
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.primaryPointerId(), kNoPointer);
}

TEST_F(InputTest, ATapWithinOneFrameIsPressedAndReleasedInThatFrame) {
  input.Push(PointerKind::Down, 0, {10, 10});
  input.Push(PointerKind::Up, 0, {10, 10});
  world.Frame(0.02f);
  // Both edges are reported in one frame while the held state is already false. Code that polls
  // GetPointer alone would miss such a tap.
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_TRUE(input.GetPointerUp());
  EXPECT_FALSE(input.GetPointer());
}

TEST_F(InputTest, SingleTouchModeIgnoresEveryOtherFingerUntilTheFirstLifts) {
  input.SetMultiTouchEnabled(false);
  input.Push(PointerKind::Down, 0, {10, 10});
  input.Push(PointerKind::Down, 1, {500, 200});
  world.Frame(0.02f);
  EXPECT_EQ(input.touchCount(), 1);
  // FrameSamples holds what was let through, so the ignored finger leaves no sample at all: one of
  // the two pushed.
  EXPECT_EQ(input.FrameSamples().size(), 1u);

  // The second finger's moves and its lift are ignored too, even after the first one lifts.
  input.Push(PointerKind::Move, 1, {520, 200});
  input.Push(PointerKind::Up, 0, {10, 10});
  world.Frame(0.02f);
  EXPECT_EQ(input.FrameSamples().size(), 1u);
  // At this point no finger owns the stream, yet the late lift is still dropped, because its press
  // was never accepted.
  input.Push(PointerKind::Up, 1, {520, 200});
  world.Frame(0.02f);
  EXPECT_TRUE(input.FrameSamples().empty());
  EXPECT_EQ(input.touchCount(), 0);

  // Once nobody holds the stream, the next press owns it.
  input.Push(PointerKind::Down, 1, {50, 50});
  world.Frame(0.02f);
  EXPECT_EQ(input.primaryPointerId(), 1);

  // With multi-touch on, both fingers count and the earliest press is the primary pointer.
  input.SetMultiTouchEnabled(true);
  input.Push(PointerKind::Down, 2, {60, 60});
  world.Frame(0.02f);
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.primaryPointerId(), 1);
  EXPECT_EQ(input.GetTouch(1).fingerId, 2);
}

TEST_F(InputTest, ReplayDeliversEachSampleInTheFirstFrameThatReachesItsTime) {
  // Replay positions are fractions of the screen: (0.6, 0.5) on 1000 by 500 gives pixel (600,
  // 250). The last two samples share a time and must arrive in one frame, in this order.
  input.SetReplay({{0.05, PointerKind::Down, 0, {0.5f, 0.5f}},
                   {0.10, PointerKind::Move, 0, {0.6f, 0.5f}},
                   {0.10, PointerKind::Up, 0, {0.6f, 0.5f}}});
  std::vector<PointerSample> recorded;
  input.SetRecorder(&recorded);
  int downFrame = -1, upFrame = -1;
  // Frame f ends at (f + 1) * 0.02 s: f = 2 reaches 0.06 and f = 4 reaches 0.10.
  for (int f = 0; f < 10; ++f) {
    world.Frame(0.02f);  // game times 0.02, 0.04, 0.06, ...
    if (input.GetPointerDown()) downFrame = f;
    if (input.GetPointerUp()) {
      upFrame = f;
      EXPECT_EQ(input.pointerPosition(), Vector2(600, 250));  // fractions scaled to the screen
    }
  }
  EXPECT_EQ(downFrame, 2);  // 0.06 is the first frame at or after 0.05
  EXPECT_EQ(upFrame, 4);    // 0.10 exactly
  EXPECT_TRUE(input.ReplayFinished());

  // What was recorded replays into the same frames.
  ASSERT_EQ(recorded.size(), 3u);
  World again;
  Input& in2 = again.GetSubsystem<Input>();
  in2.SetScreenSize({1000, 500});
  // The recording goes through the text form and back. Parse refuses positions off the screen, so
  // the recorder has to store fractions and not pixels for this to replay.
  in2.SetReplay(PointerScript::Parse(PointerScript::Format(recorded), "recorded"));
  int down2 = -1, up2 = -1;
  for (int f = 0; f < 10; ++f) {
    again.Frame(0.02f);
    if (in2.GetPointerDown()) down2 = f;
    if (in2.GetPointerUp()) up2 = f;
  }
  EXPECT_EQ(down2, downFrame);
  EXPECT_EQ(up2, upFrame);
}

TEST(PointerScript, ParsesGoodLinesAndSkipsEachBadOneWithOneError) {
  Log::SetEcho(false);
  // Resets the count so that the tests which compare it with a fixed number do not see earlier
  // errors.
  Log::ResetErrorCount();
  std::vector<std::string> errors;
  Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  const char* text =
      "# a comment\n"
      "\n"
      "0.5 down 0 0.25 0.75\n"        // 3: good
      "0.6 move 0 0.30 0.75   \r\n"   // 4: good, trailing blanks and CR
      "0.6 hover 0 0.3 0.7\n"         // 5: unknown kind
      "0.7 move 0 0.3\n"              // 6: four fields
      "0.4 move 0 0.3 0.7\n"          // 7: goes back in time
      "0.8 up 0 1.5 0.7\n"            // 8: off the screen
      "x up 0 0.5 0.5\n"              // 9: not a time
      "0.8 up -2147483648 0.5 0.5\n"  // 10: the reserved id
      "0.9 up 0 0.5 0.5 extra\n"      // 11: six fields
      "1e300 up 0 0.5 0.5\n"          // 12: beyond any run (and beyond what Format writes)
      "1.0 up 0 0.30 0.75";           // 13: good, no final newline
  int bad = 0;
  auto samples = PointerScript::Parse(text, "taps.txt", &bad);
  // The listener refers to the local list of errors, so it has to be removed before that list goes
  // out of scope.
  Log::ClearListeners();
  Log::SetEcho(true);

  ASSERT_EQ(samples.size(), 3u);
  EXPECT_EQ(samples[0].kind, PointerKind::Down);
  EXPECT_DOUBLE_EQ(samples[0].t, 0.5);
  EXPECT_EQ(samples[0].position, Vector2(0.25f, 0.75f));
  EXPECT_EQ(samples[1].kind, PointerKind::Move);
  EXPECT_EQ(samples[2].kind, PointerKind::Up);
  EXPECT_EQ(bad, 8);
  ASSERT_EQ(errors.size(), 8u);
  const int lines[] = {5, 6, 7, 8, 9, 10, 11, 12};
  for (size_t i = 0; i < errors.size(); ++i) {
    // The colon after the number keeps one line number from matching the start of a longer one.
    EXPECT_NE(errors[i].find("taps.txt:" + std::to_string(lines[i]) + ":"), std::string::npos) << errors[i];
  }
}

TEST(PointerScript, AMissingFileIsOneErrorAndAnEmptyScript) {
  Log::SetEcho(false);
  Log::ResetErrorCount();
  // Starts as true, so the false checked below must have been written by Load.
  bool ok = true;
  auto samples = PointerScript::Load("/nonexistent/dir/input.txt", &ok);
  Log::SetEcho(true);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(samples.empty());
  EXPECT_EQ(Log::ErrorCount(), 1);
}

TEST(PointerScript, OnlyARegularFileIsReadAndItsBytesAreEscapedInTheLog) {
  Log::SetEcho(false);
  std::vector<std::string> errors;
  Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  // /dev/zero opens and reads like a file but has no end, so a loader that read it to the end
  // would never return.
  for (const char* path : {"/tmp", "/dev/zero"}) {
    bool ok = true;
    EXPECT_TRUE(PointerScript::Load(path, &ok).empty()) << path;
    EXPECT_FALSE(ok) << path;
  }
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("is a directory"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("is not a regular file"), std::string::npos) << errors[1];

  // A crafted line cannot reach the terminal raw; and a flood of bad lines is a few lines of log.
  errors.clear();
  // The sample is valid up to its sixth field, which carries terminal control sequences. The log
  // has to quote the line without passing them on. The 500 lines of junk then bring the bad ones
  // to 501.
  std::string text = "0.5 down 0 0.5 0.5 \x1b]0;retitled\x07\x1b[2J\n";
  for (int i = 0; i < 500; ++i) text += "junk\n";
  int bad = 0;
  PointerScript::Parse(text, "evil\x1b.txt", &bad);
  Log::ClearListeners();
  Log::SetEcho(true);
  EXPECT_EQ(bad, 501);
  // One error for each reported line up to the limit, plus a closing line with the number left
  // out. 481 left of 501 means that 20 are reported.
  ASSERT_EQ(errors.size(), static_cast<size_t>(PointerScript::kMaxReportedLines) + 1);
  for (const std::string& e : errors) {
    // No control byte below 0x20 may be left in a log line, a tab excepted. The cast matters where
    // char is signed: bytes from 0x80 up would be negative and fail the check.
    for (char c : e) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t') << e;
  }
  // The doubled backslashes stand for the visible text \x1b, not for the control byte itself.
  EXPECT_NE(errors[0].find("\\x1b]0;retitled\\x07\\x1b[2J"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("evil\\x1b.txt"), std::string::npos) << errors[0];
  EXPECT_NE(errors.back().find("481 more bad lines skipped"), std::string::npos) << errors.back();
}

TEST(Monkey, OneSeedOneScriptOfEveryGestureInOrderWithEveryFingerLiftedInTime) {
  Monkey::Counts counts;
  auto a = Monkey::Script(7, 300.0, 0.5, &counts);
  // Leaves out the third argument and the counts and must still equal a, so asking for counts does
  // not disturb the random sequence.
  auto b = Monkey::Script(7, 300.0);
  auto other = Monkey::Script(8, 300.0);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].t, b[i].t);
    ASSERT_EQ(a[i].position, b[i].position);
  }
  EXPECT_NE(a.size(), other.size());
  for (int n : {counts.taps, counts.drags, counts.longPresses, counts.bursts, counts.multiFinger}) EXPECT_GT(n, 5);
  // 150 gestures in 300 s are one every two seconds on average.
  EXPECT_GT(counts.gestures(), 150) << "a child does something every second or two";
  std::set<int32_t> down;
  double last = 0.0;
  size_t most = 0;
  for (const PointerSample& s : a) {
    ASSERT_GE(s.t, last);
    ASSERT_LT(s.t, 300.0);
    last = s.t;
    ASSERT_TRUE(s.position.x >= 0.0f && s.position.x <= 1.0f && s.position.y >= 0.0f && s.position.y <= 1.0f);
    // Follows each finger through the set of those held: a down must be new to it, a move must
    // find its finger there, and an up must remove it. A second down, or a move or up without a
    // press, gives false.
    bool ok = s.kind == PointerKind::Down   ? down.insert(s.id).second
              : s.kind == PointerKind::Move ? down.count(s.id) == 1
                                            : down.erase(s.id) == 1;
    ASSERT_TRUE(ok) << PointerScript::KindName(s.kind) << " of pointer " << s.id << " at " << s.t;
    // Keeps the largest number of fingers held at one moment, since the set itself is empty again
    // by the end.
    most = std::max(most, down.size());
  }
  EXPECT_TRUE(down.empty());
  EXPECT_GE(most, 3u) << "several fingers at once";
  // The script survives the pointer script's own form (it could be saved and replayed).
  int bad = 0;
  // Parse drops lines that go back in time or leave the screen, so an equal count with no bad
  // lines shows that each sample was written in a form it accepts.
  EXPECT_EQ(PointerScript::Parse(PointerScript::Format(a), "monkey", &bad).size(), a.size());
  EXPECT_EQ(bad, 0);
}

}  // namespace
