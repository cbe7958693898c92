/*
 * Decodes audio files built in memory and compares the resulting clip with the samples that went
 * in. Sine makes the reference signal, MakeWav or MakeOgg turns it into file bytes, and
 * AudioClip::Decode turns those back into floats. WAV is compared value by value, Vorbis by its
 * mean error because the coding is lossy. Damaged input must give an empty pointer together with
 * an error text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "signals.h"

namespace platform {
namespace {

using audio_test::MakeOgg;
using audio_test::MakeWav;

// Channels after the first carry the inverted wave, so swapped or merged channels fail the
// comparison.
std::vector<float> Sine(float hz, int frames, int rate, int channels) {
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) {
    float v = 0.5f * std::sin(2.0f * 3.14159265f * hz * i / rate);
    for (int c = 0; c < channels; ++c) s.push_back(c == 0 ? v : -v);
  }
  return s;
}

TEST(AudioClipDecode, WavFormatsBecomeFloats) {
  struct Case {
    int channels, rate, bits;
    float tolerance;
  };
  // Half a quantisation step is about 0.000015 at 16 bits and 0.004 at 8 bits, hence the wider
  // limit for the 8-bit case.
  const Case cases[] = {{1, 48000, 16, 1e-4f}, {2, 22050, 16, 1e-4f}, {1, 11025, 8, 0.01f}};
  for (const Case& c : cases) {
    auto samples = Sine(440.0f, 1000, c.rate, c.channels);
    auto bytes = MakeWav(samples, c.channels, c.rate, c.bits);
    std::string error;
    AudioClipPtr clip = AudioClip::Decode(bytes.data(), bytes.size(), "w.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->samples(), 1000);
    EXPECT_NEAR(clip->length(), 1000.0f / c.rate, 1e-6f);
    float worst = 0.0f;
    for (size_t i = 0; i < samples.size(); ++i) worst = std::max(worst, std::fabs(clip->data()[i] - samples[i]));
    EXPECT_LT(worst, c.tolerance) << c.bits << "-bit, " << c.channels << " channels";
  }
}

TEST(AudioClipDecode, OggVorbisDecodesToTheSameTone) {
  const int rate = 44100;
  auto samples = Sine(440.0f, rate / 2, rate, 2);
  auto bytes = MakeOgg(samples, 2, rate);
  // MakeOgg returns an empty vector when the encoder cannot be set up, so that case stops here.
  ASSERT_GT(bytes.size(), 100u);
  std::string error;
  AudioClipPtr clip = AudioClip::Decode(bytes.data(), bytes.size(), "t.ogg", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), rate);
  EXPECT_EQ(clip->samples(), rate / 2);
  // Lossy, but the tone and its channels survive: compare away from the edges.
  double err = 0.0;
  for (int i = 1000; i < rate / 2 - 1000; ++i) {
    err += std::fabs(clip->data()[2 * i] - samples[2 * i]) + std::fabs(clip->data()[2 * i + 1] - samples[2 * i + 1]);
  }
  // The loop adds up 22050 - 2000 = 20050 frames of two channels, 40100 values, which equals rate
  // - 4000: the quotient is the mean error per value.
  EXPECT_LT(err / (rate - 4000), 0.02);
}

TEST(AudioClipDecode, BrokenDataFailsWithAReason) {
  auto wav = MakeWav(Sine(440.0f, 1000, 48000, 1), 1, 48000, 16);
  auto ogg = MakeOgg(Sine(440.0f, 4000, 48000, 1), 1, 48000);
  // Twenty bytes hold the 12-byte RIFF header and the 8-byte fmt chunk header; the format fields
  // that start at byte 20 are cut off.
  std::vector<uint8_t> wavHeaderOnly(wav.begin(), wav.begin() + 20);
  std::vector<uint8_t> wavBadFormat = wav;
  wavBadFormat[20] = 0x55;  // format tag: not PCM, not anything SDL knows
  std::vector<uint8_t> oggGarbage = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<uint8_t> oggTruncated(ogg.begin(), ogg.begin() + 40);
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  struct Case {
    const char* what;
    const std::vector<uint8_t>* bytes;
  };
  std::vector<uint8_t> empty;
  const Case cases[] = {{"wav header only", &wavHeaderOnly},
                        {"wav bad format", &wavBadFormat},
                        {"ogg garbage", &oggGarbage},
                        {"ogg truncated", &oggTruncated},
                        {"text", &text},
                        {"empty", &empty}};
  for (const Case& c : cases) {
    std::string error;
    AudioClipPtr clip = AudioClip::Decode(c.bytes->data(), c.bytes->size(), c.what, &error);
    EXPECT_FALSE(clip) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace platform
