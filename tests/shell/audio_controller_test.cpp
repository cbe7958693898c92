/*
 * Drives an audio controller through a small object tree and checks what it plays, stops and
 * refuses. The fixture builds the tree, then a test sends requests to the controller, steps the
 * world and the mixer together, and reads the outcome from the controller's queries or from an
 * AudioSource. Clips are generated in memory, so no audio files are needed. The last test builds
 * its own world, because it needs a tree in which two components claim the same value.
 */
#include <gtest/gtest.h>

#include "platform/audio/mixer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "shell/audio_controller.h"

using namespace platform;
using namespace shell;

namespace {

// One channel at 8000 samples a second, so the default 2 s makes 16000 samples. No test steps more
// than 0.8 s after a single request, so a sound found silent was stopped or never started, and did
// not simply run out.
AudioClipPtr Tone(const char* name, float seconds = 2.0f) {
  std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.25f);
  return AudioClip::FromSamples(name, 1, 8000, std::move(samples));
}

// A controller with a few sounds, a voice, a driver line and two tracks, built like its template.
class AudioControllerTest : public ::testing::Test {
 protected:
  // The controller's holder fields are assigned after AddComponent returns, and so are the type
  // fields of the components below. The controller can therefore read them only later than its own
  // creation.
  void SetUp() override {
    world.Construct([&] {
      GameObject* root = world.CreateGameObject("AudioPlayer");
      GameObject* musics = world.CreateGameObject("musics", &root->transform());
      GameObject* sounds = world.CreateGameObject("sounds", &root->transform());
      GameObject* voices = world.CreateGameObject("voices", &root->transform());
      // Both tracks sit on the one musics object and carry their clip in the Music component.
      // Sounds and voices differ: each has an object and an AudioSource of its own.
      for (auto [type, clip] : {std::pair{MusicType::Menu, Tone("menu")}, std::pair{MusicType::Taxi, Tone("taxi")}}) {
        Music* m = musics->AddComponent<Music>();
        m->musicType = type;
        m->audioClip = clip;
      }
      // The volume given here is the resting level that a fade has to restore, 0.8 for
      // CarEngineIdle.
      auto addSound = [&](SoundType type, float volume, bool unstopable) {
        GameObject* go = world.CreateGameObject(std::string(Name(type)), &sounds->transform());
        AudioSource* src = go->AddComponent<AudioSource>();
        src->SetClip(Tone(std::string(Name(type)).c_str()));
        src->SetVolume(volume);
        Sound* s = go->AddComponent<Sound>();
        s->soundType = type;
        s->unstopable = unstopable;
        return s;
      };
      addSound(SoundType::Sheep, 1.0f, false);
      addSound(SoundType::CarEngineIdle, 0.8f, false);
      // The one sound marked unstopable, which StopAllSounds has to leave playing.
      addSound(SoundType::Siren, 1.0f, true);
      GameObject* hidden = world.CreateGameObject("hidden", &sounds->transform());
      hidden->SetActive(false);  // inactive holders count too
      // Two levels below sounds, so a search of direct children alone would miss it.
      GameObject* crash = world.CreateGameObject("crash", &hidden->transform());
      crash->AddComponent<AudioSource>()->SetClip(Tone("crash"));
      crash->AddComponent<Sound>()->soundType = SoundType::CarCrash;

      GameObject* v = world.CreateGameObject("hurry", &voices->transform());
      v->AddComponent<AudioSource>()->SetClip(Tone("hurry"));
      v->AddComponent<Voice>()->voiceType = VoiceType::HurryUp;
      GameObject* cv = world.CreateGameObject("hello", &voices->transform());
      // This source gets no clip: the controller has to put in the line of the driver who speaks.
      cv->AddComponent<AudioSource>();
      CharVoice* hello = cv->AddComponent<CharVoice>();
      hello->voiceType = CharVoiceType::Hello;
      momLine = Tone("mom hello");
      hello->momTracks = {momLine};
      hello->bromTracks = {Tone("brom hello")};

      controller = root->AddComponent<AudioController>();
      controller->musicsTransform = musics;
      controller->soundsTransform = sounds;
      controller->voiceTransform = voices;
    });
  }
  // One frame is 0.02 s, so Frames(10) is 0.2 s. The mixer is updated by hand after each world
  // step to keep the two in pace.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Frame(0.02f);
      Mixer::Get().Update();
    }
  }
  // Use it only for types that SetUp places, since the result of FindSound is dereferenced
  // directly.
  AudioSource* SourceOf(SoundType t) { return controller->FindSound(t)->AudioSource(); }

  World world;
  AudioController* controller = nullptr;
  // Kept so that a test can compare the clip in the source with the mother's own line.
  AudioClipPtr momLine;
};

TEST_F(AudioControllerTest, TheControllerIsTheSingleton) {
  EXPECT_EQ(AudioController::Instance(), controller);
  ASSERT_NE(controller->FindSound(SoundType::CarCrash), nullptr);  // found below an inactive holder
}

TEST_F(AudioControllerTest, ATestInstallsItsOwnControllerAndLetsItGo) {
  GameObject* other = world.CreateGameObject("OtherAudio");
  auto* mine = other->AddComponent<AudioController>();
  AudioController::Install(mine);
  EXPECT_EQ(AudioController::Instance(), mine) << "the installed controller answers";
  // The component in mine still exists after this, yet Instance must not fall back to it.
  AudioController::Install(nullptr);
  AudioController* made = AudioController::Instance();
  ASSERT_NE(made, nullptr) << "without one installed, the next use builds one";
  EXPECT_NE(made, mine);
  // Gives the fixture's controller its place back after the test has swapped it twice.
  AudioController::Install(controller);
}

TEST_F(AudioControllerTest, DelayedPlayIsCancelledByAStop) {
  controller->PlaySoundDelayed(SoundType::Sheep, 0.5f);
  Frames(10);  // 0.2 s
  controller->StopSound(SoundType::Sheep);
  // Brings the total to 0.8 s, well past the 0.5 s delay, so a request that survived the stop
  // would be heard by now.
  Frames(30);
  EXPECT_FALSE(controller->SoundIsPlaying(SoundType::Sheep));

  controller->PlaySoundDelayed(SoundType::Sheep, 0.5f);
  Frames(10);
  controller->StopAllSounds();  // the same through the general stop
  Frames(30);
  EXPECT_FALSE(controller->SoundIsPlaying(SoundType::Sheep));

  controller->PlaySoundDelayed(SoundType::Sheep, 0.5f);
  // 26 frames are 0.52 s, just past the delay. This run has no stop and shows that a delayed sound
  // does start, which gives the two silent results above their meaning.
  Frames(26);
  EXPECT_TRUE(controller->SoundIsPlaying(SoundType::Sheep));
}

TEST_F(AudioControllerTest, StopAllSoundsSparesUnstopableAndEndsFades) {
  controller->PlaySound(SoundType::Siren, true);
  controller->PlaySound(SoundType::CarEngineIdle, true);
  controller->StopSoundSmooth(SoundType::CarEngineIdle, 1.0f);
  // 0.1 s into a fade of 1 s: the volume has dropped, but the sound is still far from its end.
  Frames(5);
  EXPECT_LT(SourceOf(SoundType::CarEngineIdle)->volume(), 0.8f);
  controller->StopAllSounds();
  EXPECT_TRUE(controller->SoundIsPlaying(SoundType::Siren));
  EXPECT_FALSE(controller->SoundIsPlaying(SoundType::CarEngineIdle));
  // A stop in the middle of a fade must also put the volume back, or the next play would start too
  // quiet.
  EXPECT_FLOAT_EQ(SourceOf(SoundType::CarEngineIdle)->volume(), 0.8f);
}

TEST_F(AudioControllerTest, SmoothStopReachesSilenceAndRestoresTheVolume) {
  controller->PlaySound(SoundType::CarEngineIdle, true);
  controller->StopSoundSmooth(SoundType::CarEngineIdle, 0.5f);
  Frames(12);  // 0.24 s: about half way
  // 0.24 s of 0.5 s leaves a linear fade at 0.8 * 0.52 = 0.416, inside the 0.05 allowed around
  // 0.4.
  EXPECT_NEAR(SourceOf(SoundType::CarEngineIdle)->volume(), 0.8f * 0.5f, 0.05f);
  EXPECT_TRUE(controller->SoundIsPlaying(SoundType::CarEngineIdle));
  // 27 frames in all make 0.54 s, past the end of the fade.
  Frames(15);
  EXPECT_FALSE(controller->SoundIsPlaying(SoundType::CarEngineIdle));
  controller->PlaySound(SoundType::CarEngineIdle, true);
  EXPECT_FLOAT_EQ(SourceOf(SoundType::CarEngineIdle)->volume(), 0.8f);
}

TEST_F(AudioControllerTest, RequestsWhileBlockedAreDroppedButMusicPlays) {
  controller->GameplaySoundBlocked = true;
  controller->PlaySound(SoundType::Sheep);
  controller->PlayVoice(VoiceType::HurryUp);
  controller->PlayCharVoice(CharacterType::Mother, CharVoiceType::Hello);
  controller->PlaySoundDelayed(SoundType::Sheep, 0.1f);
  controller->PlayMusic(MusicType::Menu);
  // The block is lifted before any frame runs. The delayed sound would fall due at 0.1 s, within
  // the 0.2 s stepped next, so its silence shows that the request was dropped when made and not
  // held back.
  controller->GameplaySoundBlocked = false;
  Frames(10);
  EXPECT_FALSE(controller->SoundIsPlaying(SoundType::Sheep));
  EXPECT_FALSE(controller->VoiceIsPlaying(VoiceType::HurryUp));
  EXPECT_FALSE(controller->CharVoiceIsPlaying(CharVoiceType::Hello));
  EXPECT_TRUE(controller->MusicIsPlaying(MusicType::Menu));
  controller->StopMusic();
  EXPECT_TRUE(controller->MusicIsPlaying(MusicType::Menu));  // still the track last set
  EXPECT_FALSE(controller->MusicIsPlaying(MusicType::Taxi));
}

TEST_F(AudioControllerTest, DriverLinesComeFromTheDriversOwnList) {
  controller->PlayCharVoice(CharacterType::Mother, CharVoiceType::Hello);
  CharVoice* v = controller->FindCharVoice(CharVoiceType::Hello);
  EXPECT_EQ(v->AudioSource()->clip(), momLine);
  EXPECT_TRUE(controller->CharVoiceIsPlaying(CharVoiceType::Hello));
  // Silences the mother's line, so that the last check sees only what the second request does.
  controller->StopAllVoices();
  EXPECT_FALSE(controller->CharVoiceIsPlaying(CharVoiceType::Hello));
  // Pellin has no line of this kind: she says nothing, and never the mother's line left behind.
  controller->PlayCharVoice(CharacterType::Pellin, CharVoiceType::Hello);
  EXPECT_FALSE(controller->CharVoiceIsPlaying(CharVoiceType::Hello));
}

TEST_F(AudioControllerTest, ValuesWithoutAComponentPlayNothing) {
  Log::SetEcho(false);
  // SetUp places no component for PastaApply or DinoVoice, so both requests find nothing to play.
  controller->PlaySound(SoundType::PastaApply);
  controller->PlayVoice(VoiceType::DinoVoice);
  Log::SetEcho(true);
  EXPECT_FALSE(controller->SoundIsPlaying(SoundType::PastaApply));
}

TEST(AudioControllerDuplicates, TheFirstOfTwoComponentsForOneValueIsKept) {
  World world;
  Log::SetEcho(false);
  // The count may already include errors from earlier tests, so only the difference is checked.
  int errors = Log::ErrorCount();
  Sound* first = nullptr;
  AudioController* controller = nullptr;
  world.Construct([&] {
    GameObject* root = world.CreateGameObject("AudioPlayer");
    GameObject* sounds = world.CreateGameObject("sounds", &root->transform());
    // The second Coins is the duplicate and must add exactly one error. Star comes after it to
    // show that a duplicate does not end the search.
    for (SoundType t : {SoundType::Coins, SoundType::Coins, SoundType::Star}) {
      GameObject* go = world.CreateGameObject("s", &sounds->transform());
      go->AddComponent<AudioSource>();
      Sound* s = go->AddComponent<Sound>();
      s->soundType = t;
      // Keeps the first Coins component, as later passes find the pointer already set.
      if (!first) first = s;
    }
    controller = root->AddComponent<AudioController>();
    controller->soundsTransform = sounds;
  });
  Log::SetEcho(true);
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_EQ(controller->FindSound(SoundType::Coins), first);
  EXPECT_NE(controller->FindSound(SoundType::Star), nullptr);
}

}  // namespace
