/*
 * Checks clips that are decoded while they play against the same file decoded up front. Load
 * encodes a ten-second tone and returns both forms; the tests render them through mixers without a
 * device and compare output, end, looping, seeking and pausing. The fully decoded clip supplies
 * the reference samples, since the streamed one exposes none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/mixer.h"
#include "signals.h"

namespace platform {
namespace {

using audio_test::MakeOgg;
using audio_test::MeasureHz;

constexpr int kRate = 48000;

// Ten seconds of a cosine (long enough to be streamed) at 480 Hz: 4,800 whole periods.
std::vector<uint8_t> LongOgg(int channels) {
  std::vector<float> s;
  for (int i = 0; i < 10 * kRate; ++i) {
    float v = 0.5f * static_cast<float>(std::cos(2.0 * std::numbers::pi * 480.0 * i / kRate));
    for (int c = 0; c < channels; ++c) s.push_back(c == 0 ? v : -v);
  }
  return MakeOgg(s, channels, kRate);
}

struct Clips {
  AudioClipPtr streamed, decoded;
};
Clips Load(int channels) {
  // Encoding is slow, so the bytes are kept for later tests, indexed by channel count; channels
  // must be 1 or 2.
  static std::vector<uint8_t> bytes[3];
  if (bytes[channels].empty()) bytes[channels] = LongOgg(channels);
  std::string error;
  Clips c;
  c.streamed = AudioClip::Decode(bytes[channels].data(), bytes[channels].size(), "long.ogg", &error);
  c.decoded = AudioClip::Decode(bytes[channels].data(), bytes[channels].size(), "long.ogg", &error,
                                /*allowStreaming=*/false);
  return c;
}

std::vector<float> RenderFrames(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  m.Render(out.data(), frames);
  return out;
}

TEST(AudioStream, LongOggIsStreamedAndSoundsLikeTheDecodedClip) {
  for (int channels : {1, 2}) {
    Clips c = Load(channels);
    ASSERT_TRUE(c.streamed && c.decoded);
    EXPECT_TRUE(c.streamed->streamed());
    EXPECT_FALSE(c.decoded->streamed());
    EXPECT_EQ(c.streamed->data(), nullptr);
    EXPECT_EQ(c.streamed->samples(), c.decoded->samples());
    EXPECT_EQ(c.streamed->channels(), channels);
    EXPECT_LT(c.streamed->SizeBytes() * 10, c.decoded->SizeBytes()) << "streaming keeps only the file";

    // The same decoder behind both: the mixes must agree sample for sample, across many windows.
    Mixer a, b;
    VoiceParams p;
    // A fractional pitch makes reads fall between samples, also where one decoded window meets the
    // next. The 60 blocks cover 61440 * 1.3 = 79872 clip frames, well short of the end.
    p.pitch = 1.3f;
    a.Play(c.streamed, p);
    b.Play(c.decoded, p);
    double worst = 0.0;
    for (int block = 0; block < 60; ++block) {
      auto x = RenderFrames(a, 1024), y = RenderFrames(b, 1024);
      for (size_t i = 0; i < x.size(); ++i) worst = std::max<double>(worst, std::fabs(x[i] - y[i]));
    }
    EXPECT_LT(worst, 1e-5) << channels << " channels";
  }
}

TEST(AudioStream, PitchAndEnd) {
  Clips c = Load(1);
  Mixer m;
  VoiceParams p;
  p.pitch = 2.0f;
  VoiceId v = m.Play(c.streamed, p);
  EXPECT_NEAR(MeasureHz(RenderFrames(m, 24000), kRate), 960.0, 3.0);
  // Ten seconds at double speed end after five.
  for (int i = 0; i < 4; ++i) RenderFrames(m, kRate);
  // 24000 + 4 * 48000 output frames at pitch 2 have used 432000 of the 480000 clip frames; the
  // next second passes the end.
  EXPECT_TRUE(m.IsPlaying(v));
  RenderFrames(m, kRate);
  EXPECT_FALSE(m.IsPlaying(v));
  m.Update();
  EXPECT_EQ(m.HeldClips(), 0u);
}

TEST(AudioStream, LoopsWithoutAClickAndSeeks) {
  Clips c = Load(1);
  Mixer m;
  VoiceParams p;
  p.loop = true;
  p.pitch = 1.1f;
  // Starts 4800 frames before the end, so at pitch 1.1 the seam comes after about 4364 output
  // frames.
  VoiceId v = m.Play(c.streamed, p, 9.9 * kRate);
  auto out = RenderFrames(m, kRate / 2);                                           // through the seam
  double bound = 0.5 * 2.0 * std::numbers::pi * 480.0 / kRate * 1.1 * 1.2 + 0.01;  // lossy coding
  double worst = 0.0;
  for (size_t i = 2; i < out.size(); i += 2) worst = std::max<double>(worst, std::fabs(out[i] - out[i - 2]));
  EXPECT_LT(worst, bound);
  EXPECT_TRUE(m.IsPlaying(v));
  // 475200 + 24000 * 1.1 - 480000 = 21600, just below the limit of 24000.
  EXPECT_LT(m.Position(v), 0.5 * kRate) << "the position came round";

  m.Seek(v, 5.0 * kRate);
  // Back at pitch 1, output frame i is clip frame 240000 + i, which allows a direct comparison.
  m.SetPitch(v, 1.0f);
  out = RenderFrames(m, 64);
  for (int i = 0; i < 64; ++i) EXPECT_NEAR(out[2 * i], c.decoded->data()[5 * kRate + i], 1e-5) << i;
  m.Pause(v);
  RenderFrames(m, 1000);
  // The 64 frames played before the pause count, the 1000 rendered during it do not.
  EXPECT_EQ(m.Position(v), 5.0 * kRate + 64);
  m.Resume(v);
  out = RenderFrames(m, 4);
  EXPECT_NEAR(out[0], c.decoded->data()[5 * kRate + 64], 1e-5);
  m.Stop(v);
  // Update can free the clip only after a Render has taken the stop from the queue.
  RenderFrames(m, 16);
  m.Update();
  EXPECT_EQ(m.HeldClips(), 0u);
}

}  // namespace
}  // namespace platform
