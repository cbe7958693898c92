/*
 * Score texts are parsed against the instrument recipes, then checked as event lists or rendered
 * to sound and measured. The fixture loads the recipes afresh for each test, and Parse uses them
 * to turn a text into a Score. From there a test looks at beats, pitches and velocities, at the
 * message of a refused score, or at the samples RenderScore makes. Note names and frequencies are
 * tested apart, without the recipes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "measure.h"
#include "soundgen/processing.h"
#include "soundgen/sequencer.h"

namespace soundgen {
namespace {

using test::Channel;

class SequencerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadInstruments(std::string(SOUNDGEN_SOURCE_DIR) + "/recipes/instruments.json", &instruments, &error))
        << error;
  }
  // Uses EXPECT, since gtest's ASSERT cannot return from a function with a result: after a failed
  // parse the test goes on with whatever s holds.
  Score Parse(const std::string& text) {
    Score s;
    std::string error;
    EXPECT_TRUE(ParseScore("test", text, instruments, &s, &error)) << error;
    return s;
  }
  std::map<std::string, Instrument> instruments;
};

TEST(NoteNames, MapToMidiNumbers) {
  // Octave -1 starts at 0, so C4 is 12 x (4 + 1) = 60. As 0 is a real note, a refused name gives
  // -1.
  const std::pair<const char*, int> cases[] = {{"C4", 60}, {"A4", 69}, {"C#4", 61}, {"Bb3", 58}, {"B3", 59}, {"E2", 40},
                                               {"C-1", 0}, {"H4", -1}, {"C", -1},   {"C#", -1},  {"Cx4", -1}};
  for (auto [name, midi] : cases) EXPECT_EQ(ParseNoteName(name), midi) << name;
  EXPECT_NEAR(MidiToFreq(69), 440.0, 1e-9);
  EXPECT_NEAR(MidiToFreq(57), 220.0, 1e-9);
}

TEST_F(SequencerTest, PatternsExpandWithTransposeRepeatAndFill) {
  Score s = Parse(R"(
tempo 120   # two beats a second
bars 2
transpose 1
pattern up = C4:1/2 E4 | G4:1
track a piano 0 0 : up up^12*2 r:1   # 2 + 4 + 1 = 7 beats
track b piano 0 0 : C4+E4:2           # repeats to fill 8 beats
track d drums 0 0 : K:1 K+S:1!0.5
)");
  ASSERT_EQ(s.tracks.size(), 3u);
  const Track& a = s.tracks[0];
  ASSERT_EQ(a.events.size(), 9u + 2u);  // 9 notes, then the fill repeats the first beat
  // C4 is 60, plus 1 for the transpose line; up^12 adds its 12 on top, hence 73 below.
  EXPECT_EQ(a.events[0].midi, 61);
  EXPECT_DOUBLE_EQ(a.events[1].beat, 0.5);
  EXPECT_DOUBLE_EQ(a.events[1].beats, 0.5);  // the length carries on
  EXPECT_EQ(a.events[3].midi, 73);           // up^12
  EXPECT_DOUBLE_EQ(a.events[6].beat, 4.0);   // second repeat of up^12
  EXPECT_DOUBLE_EQ(a.events[9].beat, 7.0);   // the fill starts over
  EXPECT_EQ(a.events[10].midi, 65);
  EXPECT_EQ(s.tracks[1].events.size(), 8u);  // a chord of two, four times
  EXPECT_DOUBLE_EQ(s.tracks[1].events[6].beat, 6.0);
  const Track& d = s.tracks[2];
  // The pattern lasts 2 beats and holds 3 hits (K, then K and S together), so four passes fill the
  // 8 beats.
  ASSERT_EQ(d.events.size(), 12u);
  EXPECT_EQ(d.events[1].piece, "K");
  EXPECT_EQ(d.events[2].piece, "S");
  EXPECT_FLOAT_EQ(d.events[2].velocity, 0.5f);
  EXPECT_DOUBLE_EQ(s.LoopSeconds(), 4.0);
}

TEST_F(SequencerTest, BadScoresSayWhereAndWhat) {
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"bars 1\ntrack a kazoo 0 0 : C4:4\n", "test:2: unknown instrument"},
      {"bars 1\ntrack a piano 0 0 : C4:4 D4:1\n", "longer than the loop"},
      {"bars 1\ntrack a piano 0 0 : C4:4 X9\n", "not a note: \"X9\""},
      {"bars 1\ntrack a piano 0 0 : C4:0\n", "bad length"},
      {"bars 1\nvolume 3\n", "test:2: unknown line"},
      {"tempo 2000\n", "tempo"},
      {"bars 1\n", "no tracks"},
      {"bars 1\ntrack a drums 0 0 : Q:4\n", "not a note or drum"},
      {"bars 1\npattern p = p p\ntrack a piano 0 0 : p\n", "nest too deep"},
      {"bars 1\ntrack a += C4\n", "no track"},
  };
  for (const Case& c : cases) {
    Score s;
    std::string error;
    EXPECT_FALSE(ParseScore("test", c.text, instruments, &s, &error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

TEST_F(SequencerTest, RenderedTrackIsSampleExactAndLoopsWithoutASeam) {
  // Long notes and a big reverb ring over the loop's end: the second pass carries them into
  // the start.
  Score s = Parse(R"(
tempo 100
bars 2
reverb 0.4 1.2
track pad pad 0 0 : C4+E4+G4:4 A3+C4+E4:4
track bell bell 0 0.5 : r:7 G5:1
)");
  // Eight beats at tempo 100 last 4.8 seconds, or 211680 frames. The rest of 7 beats puts the bell
  // on the last one, so its ring has to cross the seam.
  SoundBuffer b = RenderScore(s, instruments, 44100);
  EXPECT_EQ(b.channels, 2);
  EXPECT_EQ(b.Frames(), LoopFrames(s.LoopSeconds(), 44100));
  for (int c = 0; c < 2; ++c) {
    std::vector<float> x = Channel(b, c);
    EXPECT_LE(test::SeamStep(x), test::MaxInnerStep(x)) << "channel " << c;
    // The bell struck at the last beat still sounds at the start.
    double head = 0.0;
    for (int i = 0; i < 2000; ++i) head += std::abs(x[static_cast<size_t>(i)]);
    EXPECT_GT(head / 2000, 1e-3);
  }
  EXPECT_NEAR(Loudness(b), s.levelDb, 0.1);
  EXPECT_LT(test::EnergyAbove(b, 8000), 0.01);
}

}  // namespace
}  // namespace soundgen
