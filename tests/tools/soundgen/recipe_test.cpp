#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "measure.h"
#include "soundgen/dsp.h"
#include "soundgen/processing.h"
#include "soundgen/recipe.h"

namespace soundgen {
namespace {

using nlohmann::json;
using test::Channel;

constexpr int kRate = 44100;

Recipe Parse(const std::string& text, const std::string& name = "test") {
  Recipe r;
  std::string error;
  EXPECT_TRUE(ParseRecipe(name, json::parse(text), &r, &error)) << error;
  return r;
}

TEST(Recipe, EveryWaveSoundsAtItsFrequency) {
  struct Case {
    const char* wave;
    double freq;
  };
  const Case cases[] = {{"sine", 440}, {"triangle", 330}, {"square", 220}, {"saw", 523.25}, {"sine", 55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wave) + " " + std::to_string(c.freq));
    Recipe r = Parse(R"({"length": 1.0, "lowpass": 0, "layers": [{"wave": ")" + std::string(c.wave) + R"(", "freq": )" +
                     std::to_string(c.freq) + "}]}");
    SoundBuffer b = RenderRecipe(r, kRate);
    ASSERT_EQ(b.Frames(), kRate);
    std::vector<float> x = Channel(b);
    double zc = test::ZeroCrossingFrequency(x, kRate, kRate / 10, kRate * 9 / 10);
    EXPECT_NEAR(zc, c.freq, c.freq * 0.005);
    EXPECT_NEAR(test::PeakFrequency(b), c.freq, kRate / 8192.0 + 0.5);
  }
}

TEST(Recipe, SweepGlidesFromStartToEnd) {
  Recipe r = Parse(R"({"length": 1.0, "fadeout": 0, "layers": [{"wave": "sine", "freq": [200, 800]}]})");
  std::vector<float> x = Channel(RenderRecipe(r, kRate));
  EXPECT_NEAR(test::ZeroCrossingFrequency(x, kRate, 0, kRate / 20), 200 * std::pow(4.0, 0.025), 8);
  EXPECT_NEAR(test::ZeroCrossingFrequency(x, kRate, kRate * 95 / 100, kRate), 800 / std::pow(4.0, 0.025), 20);
  // Exponential: the middle is the geometric mean.
  EXPECT_NEAR(test::ZeroCrossingFrequency(x, kRate, kRate * 48 / 100, kRate * 52 / 100), 400, 10);
}

TEST(Recipe, LowPassTakesTheTopOffNoise) {
  Recipe open = Parse(R"({"length": 1.0, "lowpass": 0, "layers": [{"wave": "white"}]})");
  Recipe closed = Parse(
      R"({"length": 1.0, "lowpass": 0, "layers": [{"wave": "white", "filter": {"type": "lp", "freq": 1000, "stages": 2}}]})");
  EXPECT_GT(test::EnergyAbove(RenderRecipe(open, kRate), 4000), 0.7);
  EXPECT_LT(test::EnergyAbove(RenderRecipe(closed, kRate), 4000), 0.01);
}

TEST(Recipe, EnvelopeShapesTheLevel) {
  Adsr e{0.1, 0.1, 0.5, 0.2};
  EXPECT_NEAR(e.At(0.05, 1.0), 0.5, 1e-9);
  EXPECT_NEAR(e.At(0.1, 1.0), 1.0, 1e-9);
  EXPECT_NEAR(e.At(0.5, 1.0), 0.5, 1e-9);  // sustain
  EXPECT_NEAR(e.At(1.0, 1.0), 0.5, 1e-9);  // release starts at the gate
  EXPECT_NEAR(e.At(1.2, 1.0), 0.0, 1e-9);  // and ends after it
  EXPECT_LT(e.At(1.1, 1.0), 0.5);
  EXPECT_EQ(e.At(-0.1, 1.0), 0.0);
  // A gate shorter than the attack releases from where it got to.
  EXPECT_NEAR(e.At(0.05, 0.05), 0.5, 1e-9);
}

TEST(Recipe, FinishedClipIsLevelledFadedAndCentred) {
  // The peak asked for, unless that leaves the loudness outside the band: a whisper is lifted
  // (as far as the peak ceiling lets it), a shout is lowered.
  struct Case {
    double peak;
    double expectPeak;      // NAN: not checked
    double expectLoudness;  // NAN: not checked
  };
  const Case cases[] = {{-14.0, -14.0, NAN}, {-40.0, NAN, kOneShotLoudnessFloor}, {-3.0, NAN, kOneShotLoudnessCeiling}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peak);
    Recipe r = Parse(R"({"length": 0.5, "peak": )" + std::to_string(c.peak) +
                     R"(, "layers": [{"wave": "square", "freq": 300}]})");
    SoundBuffer b = RenderRecipe(r, kRate);
    const double loudness = Loudness(b);
    EXPECT_GE(loudness, kOneShotLoudnessFloor - 0.05);
    EXPECT_LE(loudness, kOneShotLoudnessCeiling + 0.05);
    if (!std::isnan(c.expectPeak)) {
      EXPECT_NEAR(GainToDb(Peak(b)), c.expectPeak, 0.01);
    }
    if (!std::isnan(c.expectLoudness)) {
      EXPECT_NEAR(loudness, c.expectLoudness, 0.05);
    }
    EXPECT_LE(GainToDb(Peak(b)), kOneShotPeakCeiling + 0.01);
    EXPECT_LT(std::abs(b.At(0, 0)), 1e-3);
    EXPECT_LT(std::abs(b.At(b.Frames() - 1, 0)), 1e-3);
    EXPECT_LT(std::abs(DcOffset(b)), 3e-4);
  }
}

TEST(Recipe, RendersTheSameEveryTime) {
  Recipe r = Parse(R"({"length": 0.3, "layers": [{"wave": "pink"}, {"wave": "saw", "freq": 200,
      "repeat": {"count": 3, "every": 0.1, "spread": 2, "jitter": 0.01}}]})");
  EXPECT_EQ(RenderRecipe(r, kRate).samples, RenderRecipe(r, kRate).samples);
}

TEST(Recipe, BadDataNamesTheRecipeAndField) {
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {R"({"length": 0.5, "layers": [{"wave": "sine", "frq": 400}]})", "frq"},
      {R"({"length": 0.5, "layers": [{"wave": "kazoo"}]})", "kazoo"},
      {R"({"length": 0.5, "layers": []})", "layers"},
      {R"({"length": 0.5, "colour": 2, "layers": [{}]})", "colour"},
      {R"({"length": -1, "layers": [{}]})", "length"},
      {R"({"length": 0.5, "layers": [{"filter": {"type": "notch"}}]})", "notch"},
      {R"({"length": 0.5, "layers": [{"freq": "high"}]})", "freq"},
  };
  for (const Case& c : cases) {
    Recipe r;
    std::string error;
    EXPECT_FALSE(ParseRecipe("Broken", json::parse(c.text), &r, &error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

// A loop's seam must be no bigger a step than the wave makes anyway.
void ExpectSeamless(const SoundBuffer& b, double slack = 1.0) {
  for (int c = 0; c < b.channels; ++c) {
    std::vector<float> x = Channel(b, c);
    EXPECT_LE(test::SeamStep(x), slack * test::MaxInnerStep(x) + 1e-6)
        << "seam " << test::SeamStep(x) << " inner max " << test::MaxInnerStep(x);
  }
}

TEST(Recipe, LoopHoldsWholeCyclesSoTheSeamIsSmooth) {
  // 441.3 Hz does not fit 0.1 s; a plain render ends mid-cycle and jumps at the seam.
  const char* text = R"({"length": 0.1, "lowpass": 0, "highpass": 0, "LOOP" "layers": [
      {"wave": "saw", "freq": 441.3, "filter": {"type": "lp", "freq": 3000}}]})";
  std::string plainText = text, loopText = text;
  plainText.replace(plainText.find("\"LOOP\" "), 7, "\"fadein\": 0, \"fadeout\": 0, ");
  loopText.replace(loopText.find("\"LOOP\" "), 7, "\"loop\": true, ");
  std::vector<float> plain = Channel(RenderRecipe(Parse(plainText), kRate));
  EXPECT_GT(test::SeamStep(plain), 3.0 * test::InnerStepPercentile(plain, 0.5));

  SoundBuffer loop = RenderRecipe(Parse(loopText), kRate);
  EXPECT_EQ(loop.Frames(), LoopFrames(0.1, kRate));
  ExpectSeamless(loop);
  double snapped = SnapToLoop(441.3, 0.1);
  EXPECT_NEAR(snapped * 0.1, std::round(snapped * 0.1), 1e-9);
  EXPECT_NEAR(snapped, 440.0, 1e-9);
}

TEST(Recipe, EveryLoopingEffectHasASmoothSeam) {
  std::vector<Recipe> recipes;
  std::string error;
  ASSERT_TRUE(LoadRecipes(std::string(SOUNDGEN_SOURCE_DIR) + "/recipes/sfx.json", &recipes, &error)) << error;
  int loops = 0, engines = 0;
  for (const Recipe& r : recipes) {
    if (!r.loop) continue;
    ++loops;
    SCOPED_TRACE(r.name);
    SoundBuffer b = RenderRecipe(r, kRate);
    ExpectSeamless(b);
    // It starts at a zero crossing (or in silence), so starting it does not click either.
    std::vector<float> x = Channel(b);
    EXPECT_LE(std::abs(x.front()), 0.5 * test::MaxInnerStep(x));
    if (r.name.find("Engine") != std::string::npos || r.name.rfind("CarIdle", 0) == 0) {
      // The car plays its engine at pitch 1 to 2, so the mixer may read it twice as fast:
      // still nothing shrill up there.
      ++engines;
      EXPECT_LT(test::EnergyAbove(Resample(b, 2.0), 8000), 0.005);
    }
  }
  EXPECT_GE(loops, 10);
  EXPECT_EQ(engines, 5);
}

TEST(Processing, LoudnessFollowsGainAndNormalisingHitsTheTarget) {
  Recipe r = Parse(R"({"length": 2.0, "layers": [{"wave": "triangle", "freq": 300}, {"wave": "pink", "gain": -12}]})");
  SoundBuffer b = RenderRecipe(r, kRate);
  double l = Loudness(b);
  SoundBuffer louder = b;
  ApplyGain(louder, DbToGain(6.0));
  EXPECT_NEAR(Loudness(louder) - l, 6.0, 0.05);
  NormalizeLoudness(b, -24.0, -1.0);
  EXPECT_NEAR(Loudness(b), -24.0, 0.05);
  // The peak ceiling wins over the target.
  NormalizeLoudness(b, -3.0, -6.0);
  EXPECT_NEAR(GainToDb(Peak(b)), -6.0, 0.01);
  EXPECT_EQ(Loudness(SoundBuffer(kRate, 1, 1000)), -240.0);
}

TEST(Processing, ResampleRaisesPitchAndShortens) {
  Recipe r = Parse(R"({"length": 1.0, "lowpass": 0, "layers": [{"wave": "sine", "freq": 300}]})");
  SoundBuffer b = RenderRecipe(r, kRate);
  SoundBuffer up = Resample(b, 1.25);
  EXPECT_EQ(up.Frames(), static_cast<int64_t>(kRate / 1.25));
  std::vector<float> x = Channel(up);
  EXPECT_NEAR(test::ZeroCrossingFrequency(x, kRate, 2000, x.size() - 2000), 375.0, 1.0);
}

TEST(Processing, TrimSilenceKeepsTheSoundAndAMargin) {
  SoundBuffer b(kRate, 1, kRate);
  for (int i = 20000; i < 24000; ++i) b.At(i, 0) = std::sin(i * 0.05f) * 0.5f;
  TrimSilence(b, -40.0, 0.01);
  EXPECT_NEAR(static_cast<double>(b.Frames()), 4000 + 2 * 441, 20);
}

}  // namespace
}  // namespace soundgen

namespace soundgen {
namespace {

TEST(Processing, FinishedVoiceIsTrimmedSmallerSoftAndLevelled) {
  // A stand-in for a spoken word: a quarter second of buzz between half-second silences, stereo,
  // at a synthesiser's rate.
  SoundBuffer raw(22050, 2, 22050 * 5 / 4);
  for (int64_t i = 11025; i < 11025 + 5512; ++i) {
    float v = 0.3f * static_cast<float>(std::sin(i * 2.0 * kPi * 180.0 / 22050) +
                                        0.3 * std::sin(i * 2.0 * kPi * 7000.0 / 22050));
    raw.At(i, 0) = v;
    raw.At(i, 1) = v;
  }
  VoiceFinish finish;
  finish.shift = 1.2;
  SoundBuffer out = FinishVoice(raw, finish);
  EXPECT_EQ(out.rate, 22050);
  EXPECT_EQ(out.channels, 1);
  // The word, 1.2 times faster, and 20 ms either side.
  EXPECT_NEAR(out.Seconds(), 0.25 / 1.2 + 0.04, 0.01);
  EXPECT_NEAR(Loudness(out), -18.0, 0.1);
  EXPECT_LE(GainToDb(Peak(out)), -2.0 + 1e-6);
  EXPECT_LT(std::abs(out.At(0, 0)), 1e-3);
  EXPECT_LT(std::abs(out.At(out.Frames() - 1, 0)), 1e-3);
  // The buzz went up with the shift; its top was taken off.
  EXPECT_NEAR(test::PeakFrequency(out), 216.0, 4.0);
  EXPECT_LT(test::EnergyAbove(out, 6500), 0.02);
}

TEST(Processing, PeakLimiterBringsOnlyThePeaksDownAndSmoothly) {
  // A quiet tone with a short loud burst in the middle and one at the very start.
  SoundBuffer b(22050, 1, 22050);
  for (int64_t i = 0; i < b.Frames(); ++i) {
    const bool burst = (i >= 11000 && i < 11040) || i < 20;
    b.At(i, 0) = (burst ? 0.95f : 0.2f) * static_cast<float>(std::sin(i * 2.0 * kPi * 300.0 / 22050));
  }
  const SoundBuffer before = b;
  LimitPeaks(b, -6.0, 0.004);
  EXPECT_LE(GainToDb(Peak(b)), -6.0 + 1e-4);
  const int64_t w = static_cast<int64_t>(0.004 * 22050);
  float largestStep = 0.0f, last = -1.0f;
  for (int64_t i = 1; i < b.Frames(); ++i) {
    if (std::abs(before.At(i, 0)) > 0.01f) {  // the gain, where it can be read off
      const float g = b.At(i, 0) / before.At(i, 0);
      if (last >= 0.0f) largestStep = std::max(largestStep, std::abs(g - last));
      last = g;
    }
    if (i > 20 + 2 * w && (i < 11000 - 2 * w || i >= 11040 + 2 * w)) {
      ASSERT_EQ(b.At(i, 0), before.At(i, 0)) << i;  // untouched away from the bursts
    }
  }
  EXPECT_LT(largestStep, 0.05f);  // a ramp over milliseconds, not a step
  SoundBuffer empty(22050, 1, 0);
  LimitPeaks(empty, -6.0, 0.004);
  EXPECT_EQ(empty.Frames(), 0);
}

TEST(Processing, FinishedVoiceReachesItsLoudnessUnderThePeakCeiling) {
  // A line with one hard consonant far louder than the rest: levelled by its peak alone it would
  // end up well under -18; the limiter takes the click down instead.
  SoundBuffer raw(22050, 1, 22050);
  for (int64_t i = 2000; i < 20000; ++i)
    raw.At(i, 0) = 0.05f * static_cast<float>(std::sin(i * 2.0 * kPi * 400.0 / 22050));
  for (int64_t i = 3000; i < 3060; ++i)
    raw.At(i, 0) = 0.9f * static_cast<float>(std::sin(i * 2.0 * kPi * 2000.0 / 22050));
  VoiceFinish finish;
  SoundBuffer out = FinishVoice(raw, finish);
  EXPECT_NEAR(Loudness(out), -18.0, 0.3);
  EXPECT_LE(GainToDb(Peak(out)), -2.0 + 1e-6);
}

TEST(Processing, FinishedVoiceWithALowHumGetsAHigherHighPassUntilMostIsAbove250) {
  // A hummed "m": a strong 190 Hz fundamental and a weak 1.5 kHz part. At a 150 Hz high-pass most
  // of it stays under 250 Hz; asked for 30 % above, the finish raises the high-pass until it holds.
  SoundBuffer raw(22050, 1, 22050);
  for (int64_t i = 0; i < raw.Frames(); ++i)
    raw.At(i, 0) = static_cast<float>(0.3 * std::sin(i * 2.0 * kPi * 190.0 / 22050) +
                                      0.12 * std::sin(i * 2.0 * kPi * 1500.0 / 22050));
  VoiceFinish finish;
  finish.highPass = 150.0;
  const SoundBuffer plain = FinishVoice(raw, finish);
  EXPECT_LT(ShareAbove(plain, 250.0), 0.2);
  finish.minShareAbove250 = 0.3;
  const SoundBuffer lifted = FinishVoice(raw, finish);
  EXPECT_GE(ShareAbove(lifted, 250.0), 0.3);
  EXPECT_NEAR(ShareAbove(lifted, 250.0), test::EnergyAbove(lifted, 250.0), 0.02);  // the tests' own measure agrees
  EXPECT_NEAR(Loudness(lifted), -18.0, 0.3);
  // A line that already holds is finished exactly as without the rule.
  SoundBuffer bright(22050, 1, 22050);
  for (int64_t i = 0; i < bright.Frames(); ++i)
    bright.At(i, 0) = 0.3f * static_cast<float>(std::sin(i * 2.0 * kPi * 800.0 / 22050));
  finish.minShareAbove250 = 0.0;
  const SoundBuffer a = FinishVoice(bright, finish);
  finish.minShareAbove250 = 0.3;
  EXPECT_EQ(FinishVoice(bright, finish).samples, a.samples);
}

}  // namespace
}  // namespace soundgen
