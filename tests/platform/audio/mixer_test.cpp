/*
 * Exercises the mixer mostly without a device: the test calls Render itself and so plays the part
 * of the audio thread, with time moving on by exactly the frames it asks for. Calls such as Play,
 * SetPitch and Stop are queued and reach the sound at the next Render. Clips are released by
 * Update, once a Render has let go of them, so many tests depend on the order of control call,
 * Render and Update. The last test opens a device and lets its thread do the rendering.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "signals.h"

namespace platform {
namespace {

using audio_test::Constant;
using audio_test::MeasureHz;
using audio_test::Rms;
using audio_test::Tone;

// Output is interleaved stereo: frame i has its left sample at out[2 * i] and its right one at
// out[2 * i + 1]. Successive calls continue the same timeline.
std::vector<float> RenderFrames(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  m.Render(out.data(), frames);
  return out;
}

// The expected frequency is toneHz * pitch whatever clipRate is, for example 440 * 1.37 = 602.8.
struct PitchCase {
  float toneHz;
  int clipRate;
  float pitch;
  double expectHz;
};

TEST(Mixer, PitchResamplesTheClip) {
  const PitchCase cases[] = {
      {440.0f, 48000, 2.0f, 880.0},   // an octave up
      {440.0f, 48000, 0.5f, 220.0},   // an octave down
      {440.0f, 48000, 1.37f, 602.8},  // an engine's pitch between steps
      {440.0f, 22050, 1.0f, 440.0},   // the clip's own rate is converted to the output rate
      {440.0f, 44100, 2.0f, 880.0},
  };
  for (const PitchCase& c : cases) {
    Mixer m;
    VoiceParams p;
    p.pitch = c.pitch;
    ASSERT_TRUE(m.Play(Tone(c.toneHz, 2.0f, c.clipRate), p));
    // Half a second of output uses at most one second of clip, at pitch 2, so the two-second tone
    // cannot run out during the measurement.
    auto out = RenderFrames(m, 24000);
    EXPECT_NEAR(MeasureHz(out, 48000), c.expectHz, c.expectHz * 0.005)
        << c.toneHz << " Hz at " << c.clipRate << " Hz, pitch " << c.pitch;
  }
}

TEST(Mixer, PitchChangeWhilePlayingTakesEffect) {
  Mixer m;
  VoiceId v = m.Play(Tone(440.0f, 3.0f), {});
  auto before = RenderFrames(m, 12000);
  m.SetPitch(v, 2.0f);
  // These 10 ms are thrown away so that the measured block holds the new pitch alone.
  RenderFrames(m, 480);
  auto after = RenderFrames(m, 12000);
  EXPECT_NEAR(MeasureHz(before, 48000), 440.0, 2.0);
  EXPECT_NEAR(MeasureHz(after, 48000), 880.0, 4.0);
}

TEST(Mixer, LoopSeamHasNoClick) {
  // 100 whole periods of a cosine: the clip is seamless, so the mix must be too. A cosine is at
  // its peak on both sides of the seam, where reading silence past the end would jump by 0.5.
  Mixer m;
  auto clip = Tone(480.0f, 100.0f / 480.0f, 48000, 0.5f, /*cosine=*/true);
  // Tone truncates its length to whole frames. One frame fewer would break the 100 periods of 100
  // frames each and put a real step at the seam.
  ASSERT_EQ(clip->samples(), 10000);
  const float pitches[] = {1.0f, 1.37f, 0.61f};
  for (float pitch : pitches) {
    VoiceParams p;
    p.loop = true;
    p.pitch = pitch;
    VoiceId v = m.Play(clip, p);
    // At pitch 1 this reads 48000 clip frames and crosses the seam 4 times; at 0.61 it reads 29280
    // and crosses it twice.
    auto out = RenderFrames(m, 48000);  // several passes over the seam
    // The steepest step of the tone itself: amplitude x 2 pi f / rate x pitch.
    double bound = 0.5 * 2.0 * std::numbers::pi * 480.0 / 48000.0 * pitch * 1.05;
    double worst = 0.0;
    for (size_t i = 2; i < out.size(); i += 2) worst = std::max<double>(worst, std::fabs(out[i] - out[i - 2]));
    // At pitch 1 the bound is 0.5 * 2 pi * 0.01 * 1.05, about 0.033, far below the 0.5 jump of a
    // gap at the seam.
    EXPECT_LE(worst, bound) << "pitch " << pitch;
    EXPECT_TRUE(m.IsPlaying(v));
    // Silence would pass the step check too, so the end of the block must still be loud; a cosine
    // of amplitude 0.5 has an RMS of about 0.354.
    EXPECT_GT(Rms(out, 40000), 0.3);
    // Without the stop this voice would sound on under the next pitch and spoil its step
    // measurement.
    m.Stop(v);
  }
}

TEST(Mixer, NonLoopingVoiceEndsAndFreesItsClip) {
  Mixer m;
  auto clip = Constant(0.25f, 1000);
  // The weak pointer watches the clip without keeping it alive, and the move below hands over the
  // test's own reference, so expiry shows when the mixer lets go.
  std::weak_ptr<const AudioClip> weak = clip;
  VoiceId v = m.Play(std::move(clip), {});
  EXPECT_TRUE(m.IsPlaying(v));
  auto out = RenderFrames(m, 1500);
  // The clip has frames 0 to 999: the last one must still sound and the next must be silent, with
  // no frame lost or repeated.
  EXPECT_FLOAT_EQ(out[2 * 999], 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 1000], 0.0f);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_FALSE(weak.expired()) << "only Update on the main thread frees clips";
  m.Update();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, StoppedClipIsFreedOnlyAfterTheAudioSideLetGo) {
  Mixer m;
  auto clip = Constant(0.25f, 48000);
  std::weak_ptr<const AudioClip> weak = clip;
  VoiceParams p;
  p.loop = true;
  VoiceId v = m.Play(std::move(clip), p);
  RenderFrames(m, 256);
  m.Stop(v);
  // This Update comes before any Render has taken the stop from the queue, so it must keep the
  // clip.
  m.Update();
  EXPECT_FALSE(weak.expired()) << "the audio side has not seen the stop yet";
  auto out = RenderFrames(m, 256);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  m.Update();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(m.HeldClips(), 0u);
}

// Silent() lets a mixer without a device skip frames with nothing to mix: it must not say so while
// a voice plays or is paused, a command is on its way, or a clip still waits to be freed.
TEST(Mixer, SilentOnlyWhenNothingPlaysOrWaits) {
  Mixer m;
  EXPECT_TRUE(m.Silent());
  VoiceId ends = m.Play(Constant(0.25f, 100), {});
  EXPECT_FALSE(m.Silent()) << "the start is queued";
  RenderFrames(m, 50);
  EXPECT_FALSE(m.Silent()) << "playing";
  // 50 + 100 frames pass the clip's end at frame 100, so the voice finishes inside this block.
  RenderFrames(m, 100);
  EXPECT_FALSE(m.IsPlaying(ends));
  EXPECT_FALSE(m.Silent()) << "ended, but its clip is held until Update";
  m.Update();
  EXPECT_TRUE(m.Silent());

  VoiceParams loop;
  loop.loop = true;
  VoiceId paused = m.Play(Constant(0.25f, 100), loop);
  RenderFrames(m, 10);
  m.Pause(paused);
  // Rendering consumes the pause command and Update then clears what can be freed, which leaves
  // the paused voice as the one reason not to be silent.
  RenderFrames(m, 10);
  m.Update();
  EXPECT_FALSE(m.Silent()) << "a paused voice is still in use";
  m.Stop(paused);
  EXPECT_FALSE(m.Silent()) << "the stop is queued and the clip held";
  RenderFrames(m, 10);
  m.Update();
  EXPECT_TRUE(m.Silent());
  EXPECT_EQ(m.HeldClips(), 0u);
}

TEST(Mixer, PauseAndResumeKeepThePosition) {
  Mixer m;
  auto clip = Tone(300.0f, 2.0f);
  VoiceId v = m.Play(clip, {});
  RenderFrames(m, 4800);
  m.Pause(v);
  EXPECT_TRUE(m.IsPaused(v));
  EXPECT_FALSE(m.IsPlaying(v));
  auto silent = RenderFrames(m, 4800);
  double paused = m.Position(v);
  // The clip has the output rate and pitch 1, so one rendered frame moves the position by exactly
  // one.
  EXPECT_EQ(paused, 4800.0);
  // Exactly zero over the whole block: the pause takes hold at its first frame, with no tail.
  EXPECT_EQ(Rms(silent), 0.0);
  RenderFrames(m, 4800);
  EXPECT_EQ(m.Position(v), paused);
  m.Resume(v);
  auto resumed = RenderFrames(m, 480);
  EXPECT_EQ(m.Position(v), paused + 480.0);
  // The waveform goes on where it stopped.
  EXPECT_NEAR(resumed[0], clip->data()[4800], 1e-4);
  EXPECT_NEAR(resumed[2 * 100], clip->data()[4900], 1e-4);
}

TEST(Mixer, SeekMovesThePlayPosition) {
  Mixer m;
  auto clip = Tone(300.0f, 2.0f);
  VoiceId v = m.Play(clip, {}, 1000.0);
  // Position must report the requested start at once, though no Render has run yet; the same holds
  // after Seek below.
  EXPECT_EQ(m.Position(v), 1000.0) << "before the audio side has seen the start";
  auto out = RenderFrames(m, 10);
  EXPECT_NEAR(out[0], clip->data()[1000], 1e-5);
  m.Seek(v, 20000.0);
  EXPECT_EQ(m.Position(v), 20000.0);
  out = RenderFrames(m, 10);
  EXPECT_NEAR(out[0], clip->data()[20000], 1e-5);
  EXPECT_EQ(m.Position(v), 20010.0);
}

TEST(Mixer, FadeOutReachesSilenceThenStops) {
  Mixer m;
  VoiceParams p;
  p.loop = true;
  VoiceId v = m.Play(Constant(0.5f, 4800), p);
  RenderFrames(m, 100);
  // Half a second is 24000 frames, so after 12000 the gain is 0.5 and the output 0.5 * 0.5 = 0.25.
  m.Fade(v, 0.0f, 0.5f, /*stopAtEnd=*/true);
  auto out = RenderFrames(m, 12000);  // a quarter of a second: half way
  EXPECT_NEAR(out[2 * 11999], 0.25f, 0.01f);
  EXPECT_TRUE(m.IsPlaying(v));
  // 12000 + 12100 frames run 100 past the end of the fade. Frame 11990 here is fade frame 23990,
  // where the gain is nearly zero.
  out = RenderFrames(m, 12100);
  EXPECT_LT(std::fabs(out[2 * 11990]), 0.01f);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(Rms(RenderFrames(m, 1000)), 0.0);
}

TEST(Mixer, StopDuringFadeStopsAndANewPlayIsAtFullVolume) {
  Mixer m;
  VoiceParams p;
  p.loop = true;
  auto clip = Constant(0.5f, 4800);
  VoiceId v = m.Play(clip, p);
  m.Fade(v, 0.0f, 1.0f, true);
  RenderFrames(m, 12000);
  m.Stop(v);
  EXPECT_FALSE(m.IsPlaying(v));
  // The one-second fade would last 48000 frames and these blocks end at 36000, so a voice kept
  // alive by it would still be heard.
  EXPECT_EQ(Rms(RenderFrames(m, 24000)), 0.0) << "the fade must not keep the voice alive";
  m.Fade(v, 1.0f, 0.1f, false);  // a stale voice is ignored
  EXPECT_EQ(m.ActiveVoices(), 0);
  VoiceId again = m.Play(clip, p);
  // The ids must differ, or a handle kept from the stopped voice could control the new one.
  EXPECT_NE(again, v);
  auto out = RenderFrames(m, 100);
  EXPECT_FLOAT_EQ(out[198], 0.5f);
}

TEST(Mixer, GroupAndMasterVolumesApply) {
  Mixer m;
  VoiceParams music;
  music.loop = true;
  music.group = AudioGroup::Music;
  // The group is left at its default, and the cases expect that to be Effects: with effectsVol 0
  // the 0.2 * 0.5 = 0.1 of this voice disappears and 0.4 remains.
  VoiceParams effect;
  effect.loop = true;
  effect.volume = 0.5f;
  m.Play(Constant(0.4f, 4800), music);
  m.Play(Constant(0.2f, 4800), effect);
  struct Case {
    float musicVol, effectsVol, master, expect;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 0.4f + 0.1f}, {0.5f, 1.0f, 1.0f, 0.2f + 0.1f}, {1.0f, 0.0f, 1.0f, 0.4f},
      {0.0f, 0.0f, 1.0f, 0.0f},        {1.0f, 1.0f, 0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    m.SetGroupVolume(AudioGroup::Music, c.musicVol);
    m.SetGroupVolume(AudioGroup::Effects, c.effectsVol);
    m.SetMasterVolume(c.master);
    auto out = RenderFrames(m, 4800);  // volume changes glide over a few milliseconds
    // The last frame is checked because the glide is over by then. In the final case it is (0.4 +
    // 0.1) * 0.5 = 0.25.
    EXPECT_NEAR(out[2 * 4799], c.expect, 1e-4) << c.musicVol << " " << c.effectsVol << " " << c.master;
    EXPECT_NEAR(out[2 * 4799 + 1], c.expect, 1e-4);
  }
}

TEST(Mixer, VolumeChangeGlidesWithoutAStep) {
  Mixer m;
  VoiceParams p;
  p.loop = true;
  VoiceId v = m.Play(Constant(0.8f, 4800), p);
  RenderFrames(m, 100);
  m.SetVolume(v, 0.0f);
  auto out = RenderFrames(m, 4800);
  double worst = 0.0;
  for (size_t i = 2; i < out.size(); i += 2) worst = std::max<double>(worst, std::fabs(out[i] - out[i - 2]));
  // An immediate cut would be one step of 0.8; steps below 0.01 mean the change is spread over
  // more than 80 frames.
  EXPECT_LT(worst, 0.01);
  EXPECT_LT(std::fabs(out[2 * 4799]), 1e-4);
}

TEST(Mixer, StereoClipKeepsItsChannelsAndMuteSilences) {
  Mixer m;
  auto clip = AudioClip::FromSamples("lr", 2, 48000, {0.3f, -0.6f, 0.3f, -0.6f, 0.3f, -0.6f, 0.3f, -0.6f});
  VoiceParams p;
  p.loop = true;
  VoiceId v = m.Play(clip, p);
  auto out = RenderFrames(m, 8);
  // Indices 4 and 5 are the left and right samples of frame 2. Different values with opposite
  // signs reveal swapped or mixed channels.
  EXPECT_FLOAT_EQ(out[4], 0.3f);
  EXPECT_FLOAT_EQ(out[5], -0.6f);
  m.SetMute(v, true);
  out = RenderFrames(m, 4800);
  EXPECT_LT(std::fabs(out[2 * 4799]), 1e-4);
  EXPECT_TRUE(m.IsPlaying(v)) << "a muted voice goes on playing";
}

TEST(Mixer, RunsOutOfVoicesGracefully) {
  Mixer m;
  auto clip = Constant(0.001f, 48000);
  std::vector<VoiceId> ids;
  for (int i = 0; i < Mixer::kMaxVoices; ++i) ids.push_back(m.Play(clip, {}));
  EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](VoiceId v) { return static_cast<bool>(v); }));
  EXPECT_FALSE(m.Play(clip, {}));
  m.Stop(ids[7]);
  // The stopped voice's place must be free for Play at once, although no Render has run since the
  // Stop.
  EXPECT_TRUE(m.Play(clip, {}));
  EXPECT_FALSE(m.Play(nullptr, {}));
}

TEST(Mixer, CommandsBeyondTheQueueAreAppliedWithoutADevice) {
  Mixer m;
  VoiceParams p;
  p.loop = true;
  VoiceId v = m.Play(Constant(0.5f, 4800), p);
  // No Render empties the queue during this loop, so the commands pile up. The last settings must
  // still win: 0.5 * 0.5 = 0.25 at the end.
  for (int i = 0; i < 20000; ++i) m.SetPitch(v, 1.0f + (i % 7) * 0.1f);
  m.SetPitch(v, 1.0f);
  m.SetVolume(v, 0.5f);
  auto out = RenderFrames(m, 4800);
  EXPECT_NEAR(out[2 * 4799], 0.25f, 1e-4);
}

TEST(Mixer, DeviceMixesOnItsOwnThread) {
  // On SDL's dummy driver, as with no sound card: its thread calls the mixer in real time.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer m;
  ASSERT_TRUE(m.OpenDevice());
  EXPECT_TRUE(m.HasDevice());
  EXPECT_GT(m.OutputRate(), 0);
  VoiceParams p;
  p.loop = true;
  VoiceId v = m.Play(Tone(440.0f, 0.5f), p);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // The deadline makes a device that does not run fail the check below instead of hanging the
  // test.
  while (m.Position(v) == 0.0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(m.Position(v), 0.0);
  // Clips come and go while the device mixes: each must stay alive while the audio thread reads
  // it (the sanitizer build checks this) and be freed afterwards.
  std::weak_ptr<const AudioClip> last;
  for (int i = 0; i < 300; ++i) {
    auto clip = Tone(200.0f + i, 0.05f);
    last = clip;
    VoiceId w = m.Play(std::move(clip), p);
    // Sleeping in every third round gives the audio thread a chance to start reading the clip; in
    // the others Stop follows Play at once.
    if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    m.Stop(w);
    m.Update();
  }
  m.Stop(v);
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // A clip can be freed once the audio thread has handled its stop, so Update has to be repeated
  // until that has happened.
  while (m.HeldClips() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m.Update();
  }
  EXPECT_EQ(m.HeldClips(), 0u);
  EXPECT_TRUE(last.expired());
  m.CloseDevice();
  EXPECT_FALSE(m.HasDevice());
}

}  // namespace
}  // namespace platform
