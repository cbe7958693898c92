/*
 * Tests the audio source component by rendering the shared mixer by hand and looking at the
 * samples, play positions and voice counts that result. A test makes a source in a world, gives it
 * a generated clip and renders a chosen number of frames, so time advances by exact sample counts
 * instead of by the clock. The mixer and the listener volumes are global and carry over between
 * tests, which is why the fixture resets them and drains the mixer. The last test replaces manual
 * rendering with the audio module's per-frame step.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_module.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "signals.h"

namespace platform {
namespace {

using audio_test::Constant;
using audio_test::MeasureHz;
using audio_test::Tone;

// The sources play through the engine's mixer; without a device the test mixes it.
class AudioSourceTest : public ::testing::Test {
 protected:
  // A device would pull frames from the mixer on its own and make the exact positions below
  // unpredictable, so the absence of one is asserted. At 48000 Hz, 4800 frames are a tenth of a
  // second.
  void SetUp() override {
    world.MakeCurrent();
    ASSERT_FALSE(Mixer::Get().HasDevice());
    Mixer::Get().SetOutputRate(48000);
    AudioListener::SetMusicVolume(1.0f);
    AudioListener::SetEffectsVolume(1.0f);
    AudioListener::SetVolume(1.0f);
  }
  void TearDown() override {
    Mixer::Get().StopAll();
    // StopAll takes effect on the audio side at the next render, and the Update inside Render then
    // frees the clips, so the next test starts with an empty mixer.
    Render(16);
  }
  // Output is interleaved stereo: frame n has its left sample at 2n and its right at 2n + 1.
  // Update follows each render so that ended voices give up their clips.
  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    Mixer::Get().Render(out.data(), frames);
    Mixer::Get().Update();
    return out;
  }
  AudioSource* MakeSource(AudioClipPtr clip) {
    auto* s = world.CreateGameObject("source")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    return s;
  }
  World world;
};

// Position counts clip samples, not output frames. 12000 frames at pitch 1 reach sample 12000
// (0.25 s); 12000 more at pitch 2 advance 24000, reaching 36000.
TEST_F(AudioSourceTest, PlaysFollowsPitchAndReportsTime) {
  AudioSource* s = MakeSource(Tone(440.0f, 2.0f));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  EXPECT_NEAR(MeasureHz(Render(12000), 48000), 440.0, 2.0);
  EXPECT_EQ(s->timeSamples(), 12000);
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  s->SetPitch(2.0f);  // the engine sound follows the car's speed
  EXPECT_NEAR(MeasureHz(Render(12000), 48000), 880.0, 4.0);
  EXPECT_EQ(s->timeSamples(), 36000);
  // The clip has 96000 samples, so 60000 remain. At double speed they last 30000 frames, well
  // inside this render, and the time then reads 0 again.
  Render(48000);
  EXPECT_FALSE(s->isPlaying()) << "a two-second clip at double speed is over after 1.25 s";
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

// A start time set before Play is honoured, and pausing freezes it: 0.5 s plus 4800 frames gives
// 0.6 s, which 4800 paused frames leave alone.
TEST_F(AudioSourceTest, PauseUnPauseStopAndSetTime) {
  AudioSource* s = MakeSource(Tone(300.0f, 2.0f));
  s->SetTime(0.5f);
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  s->Play();
  Render(4800);
  EXPECT_FLOAT_EQ(s->time(), 0.6f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Render(4800);
  EXPECT_FLOAT_EQ(s->time(), 0.6f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Render(4800);
  EXPECT_FLOAT_EQ(s->time(), 0.7f);
  s->SetTimeSamples(100);
  // Reads back at once, without a render in between, so the source must report the requested
  // position before the mixer has acted on it.
  EXPECT_EQ(s->timeSamples(), 100);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio_test::Rms(Render(1000)), 0.0);
  s->Play();
  EXPECT_EQ(s->timeSamples(), 0) << "Play after Stop starts over";
}

// Output is the sum of clip level, source volume and group volume multiplied per source: 0.4 x
// 0.25 for the music plus 0.2 x 0.5 for the effect.
TEST_F(AudioSourceTest, GroupsFollowTheListenerVolumes) {
  AudioSource* music = MakeSource(Constant(0.4f, 4800));
  music->SetGroup(AudioGroup::Music);
  music->SetLoop(true);
  AudioSource* effect = MakeSource(Constant(0.2f, 4800));
  effect->SetLoop(true);
  effect->SetVolume(0.5f);
  music->Play();
  effect->Play();
  AudioListener::SetMusicVolume(0.25f);
  auto out = Render(4800);
  // The left sample of the last frame, read late because volume changes glide and the first frames
  // still carry the old level.
  EXPECT_NEAR(out[2 * 4799], 0.1f + 0.1f, 1e-4);
  AudioListener::SetEffectsVolume(0.0f);
  out = Render(4800);
  EXPECT_NEAR(out[2 * 4799], 0.1f, 1e-4);
  // Changes the group of a source that is already playing. It now follows the music volume: 0.2 x
  // 0.5 x 0.25 = 0.025.
  effect->SetGroup(AudioGroup::Music);
  out = Render(4800);
  EXPECT_NEAR(out[2 * 4799], 0.1f + 0.025f, 1e-4);
}

// A fade of 0.1 s lasts 4800 frames, so the source still plays after 2400 and has stopped after
// 4900. The second fade is cut short by Stop, and neither may affect the next Play.
TEST_F(AudioSourceTest, FadeOutStopsAndAStopDuringAFadeStops) {
  AudioSource* s = MakeSource(Constant(0.5f, 4800));
  s->SetLoop(true);
  s->Play();
  s->FadeOut(0.1f);
  Render(2400);
  EXPECT_TRUE(s->isPlaying());
  Render(2500);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->FadeOut(1.0f);
  Render(2400);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio_test::Rms(Render(4800)), 0.0);
  s->Play();
  auto out = Render(100);
  EXPECT_FLOAT_EQ(out[198], 0.5f) << "a new play is not faded";
}

// The main clip and each one-shot take a voice of their own, so three sound at once and their
// levels add up to 0.35. Stop has to reach all of them.
TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheSource) {
  auto blip = Constant(0.1f, 48000);
  AudioSource* s = MakeSource(Constant(0.2f, 48000));
  s->Play();
  s->PlayOneShot(blip);
  s->PlayOneShot(blip, 0.5f);
  auto out = Render(100);
  EXPECT_NEAR(out[198], 0.2f + 0.1f + 0.05f, 1e-5);
  EXPECT_EQ(Mixer::Get().ActiveVoices(), 3);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(blip);
  EXPECT_TRUE(s->isPlaying()) << "a one-shot alone counts as playing";
  s->Stop();
  Render(10);
  EXPECT_EQ(Mixer::Get().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeDisableAndDestroy) {
  GameObject* go = world.CreateGameObject("music");
  // The object is inactive while the component is set up; otherwise it would awake before it had a
  // clip or playOnAwake was set.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(Constant(0.3f, 48000));
  s->playOnAwake = true;
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Enabling again starts playback again, not just the first time.
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  world.DestroyImmediate(go);
  Render(10);
  EXPECT_EQ(Mixer::Get().ActiveVoices(), 0);
  EXPECT_EQ(Mixer::Get().HeldClips(), 0u);
}

// A new clip does not carry on playing by itself; Play must be called again. Mute only silences
// the output, so the voice goes on and can be heard again later.
TEST_F(AudioSourceTest, ChangingTheClipStopsAndMuteSilences) {
  AudioSource* s = MakeSource(Constant(0.3f, 48000));
  s->Play();
  s->SetClip(Constant(0.6f, 48000));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->SetMute(true);
  auto out = Render(4800);
  EXPECT_LT(std::fabs(out[2 * 4799]), 1e-4);
  EXPECT_TRUE(s->isPlaying());
  s->SetMute(false);
  out = Render(4800);
  EXPECT_NEAR(out[2 * 4799], 0.6f, 1e-4);
}

TEST_F(AudioSourceTest, HeadlessRunsAdvanceTheMixerByFrameTime) {
  // Headless runs mix on the main thread by the frames' real time, so a run is the same each time.
  AudioModule module;
  AppOptions options;
  options.headless = true;
  ASSERT_TRUE(module.Start(world, options));
  EXPECT_FALSE(Mixer::Get().HasDevice());
  AudioSource* s = MakeSource(Constant(0.5f, 96000));
  s->Play();
  for (int i = 0; i < 60; ++i) {
    world.Frame(1.0f / 60.0f);
    module.AfterFrame(world);
  }
  // Sixty frames of 1/60 s make one second, 48000 samples; the margin of 1 allows for rounding the
  // float frame times.
  EXPECT_NEAR(s->timeSamples(), 48000, 1);
  // The clip lasts 120 frames. One more than the remaining 60 takes the mixer past its end even if
  // rounding has left it a sample short.
  for (int i = 0; i < 61; ++i) {
    world.Frame(1.0f / 60.0f);
    module.AfterFrame(world);
  }
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Mixer::Get().HeldClips(), 0u) << "the module frees what has ended";
  module.Shutdown(world);
}

}  // namespace
}  // namespace platform
