// The committed clips, read back as the game reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "measure.h"
#include "soundgen/audio_file.h"
#include "soundgen/manifest.h"
#include "soundgen/processing.h"
#include "soundgen/recipe.h"
#include "soundgen/sound_names.h"

namespace soundgen {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Checks the committed manifest and the clips it names against the generator's name tables,
// recipes and level limits. The Manifest tests compare the JSON with the enumerations, rebuild it
// from the folder and the playback settings, and try the builder on a small made-up folder. The
// Clips tests take their paths from the manifest, decode each clip with ReadOgg and measure its
// length, level, spectrum and ends, so they depend on the manifest being readable. The last test
// writes and reads back a buffer of its own.
const std::string kSounds = std::string(BUSYROAD_ASSETS_DIR) + "/sounds";

json LoadManifest() {
  std::ifstream f(kSounds + "/manifest.json");
  if (!f) return json();
  // With exceptions turned off, malformed text gives a discarded value and a missing file gives
  // null. Neither is an object, which is what the first test asserts.
  return json::parse(f, nullptr, false);
}

template <size_t N>
void ExpectGroupCovers(const json& group, const std::array<std::string_view, N>& names) {
  ASSERT_TRUE(group.is_object());
  // Together with the lookups below, the size check catches entries that the enumeration does not
  // have.
  EXPECT_EQ(group.size(), N);
  for (size_t i = 0; i < N; ++i) {
    const std::string name(names[i]);
    ASSERT_TRUE(group.contains(name)) << name;
    // The id is the name's position in the array, so reordering an enumeration without rebuilding
    // the manifest fails here.
    EXPECT_EQ(group[name]["id"], i) << name;
    // The list is optional because character voices keep their clips per driver; where it exists
    // it must name at least one clip.
    if (group[name].contains("files")) {
      EXPECT_FALSE(group[name]["files"].empty()) << name;
    }
  }
}

TEST(Manifest, CoversEveryValueOfEveryEnumeration) {
  json m = LoadManifest();
  ASSERT_TRUE(m.is_object()) << "no manifest in " << kSounds;
  ExpectGroupCovers(m["sounds"], kSoundTypes);
  ExpectGroupCovers(m["voices"], kVoiceTypes);
  ExpectGroupCovers(m["music"], kMusicTypes);
  ExpectGroupCovers(m["charVoices"], kCharVoiceTypes);
  // Indexing a missing key in a mutable json object adds a null, and null counts as empty, so an
  // absent driver is reported by name instead of throwing.
  for (std::string_view line : kCharVoiceTypes)
    for (std::string_view driver : kDrivers)
      EXPECT_FALSE(m["charVoices"][std::string(line)]["drivers"][std::string(driver)].empty()) << line << " " << driver;
  EXPECT_TRUE(m["sounds"]["CarEngineIdle"]["loop"]);
  EXPECT_FALSE(m["sounds"]["MenuBtn"]["loop"]);
  EXPECT_EQ(m["sounds"]["MenuBtn"]["files"][0], "sfx/MenuBtn.ogg");
}

TEST(Manifest, MatchesWhatIsOnDisk) {
  // Rebuilding it from the folder gives the committed file: no clip is missing or stale.
  json m = LoadManifest();
  std::ifstream recipes(std::string(SOUNDGEN_SOURCE_DIR) + "/recipes/sfx.json");
  // BuildManifest is told which sounds loop, so the names are taken from the committed manifest
  // itself.
  std::set<std::string> loops;
  for (const auto& [name, entry] : m["sounds"].items())
    if (entry["loop"].get<bool>()) loops.insert(name);
  std::vector<std::string> missing;
  json rebuilt = BuildManifest(kSounds, loops, &missing);
  // The streamed message is evaluated only on failure, when missing has a first element to show.
  EXPECT_TRUE(missing.empty()) << missing.front();
  std::ifstream pf(std::string(SOUNDGEN_SOURCE_DIR) + "/recipes/playback.json");
  // The last argument lets the settings file contain comments, which plain JSON forbids.
  json playback = json::parse(pf, nullptr, false, true);
  std::string error;
  // The committed file holds the playback settings too, so they must be merged in before the
  // comparison.
  ASSERT_TRUE(MergePlayback(rebuilt, playback, &error)) << error;
  EXPECT_EQ(rebuilt, m);
  EXPECT_TRUE(m["sounds"]["MenuBtn"]["unstopable"]);
  EXPECT_LT(m["voices"]["HippoVoice"]["minLoopDelay"].get<double>(),
            m["voices"]["HippoVoice"]["maxLoopDelay"].get<double>());
}

TEST(Manifest, PlaybackSettingsOnlyWhereTheyBelong) {
  std::vector<std::string> missing;
  const json base = BuildManifest(kSounds, {}, &missing);
  struct Case {
    const char* playback;
    const char* expect;  // empty: accepted
  };
  // Each refused row breaks one rule: an unknown name, a setting from another group, an unknown
  // group, or no object at all. minLoopDelay is a real setting for HippoVoice, yet a sound may not
  // have it.
  const Case cases[] = {
      {R"({"sounds": {"Siren": {"volume": 0.7}}})", ""},
      {R"({"sounds": {"Sirens": {"volume": 0.7}}})", "no value \"Sirens\""},
      {R"({"sounds": {"Siren": {"minLoopDelay": 2}}})", "not a playback setting"},
      {R"({"noises": {}})", "no group"},
      {R"([1, 2])", "must be an object"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one row's settings out of the next.
    json m = base;
    std::string error;
    const bool ok = MergePlayback(m, json::parse(c.playback), &error);
    EXPECT_EQ(ok, std::string(c.expect).empty()) << c.playback;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    if (ok) {
      EXPECT_EQ(m["sounds"]["Siren"]["volume"], 0.7);
    }
  }
}

TEST(Manifest, ReportsWhatIsMissing) {
  const fs::path dir = fs::temp_directory_path() / "soundgen_manifest_test";
  // Clears what an interrupted earlier run may have left, since stray clips would change the count
  // of missing ones.
  fs::remove_all(dir);
  fs::create_directories(dir / "sfx");
  fs::create_directories(dir / "voice");
  // One letter is enough content: the builder is expected to list these files by name, without
  // decoding them.
  std::ofstream(dir / "sfx" / "MenuBtn.ogg") << "x";
  std::ofstream(dir / "voice" / "HurryUp_2.ogg") << "x";
  std::ofstream(dir / "voice" / "HurryUp_10.ogg") << "x";
  std::ofstream(dir / "voice" / "HurryUpPolice_1.ogg") << "x";  // not a HurryUp variant
  std::ofstream(dir / "voice" / "HurryUp_x.ogg") << "x";
  std::vector<std::string> missing;
  json m = BuildManifest(dir.string(), {}, &missing);
  EXPECT_EQ(m["sounds"]["MenuBtn"]["files"], json({"sfx/MenuBtn.ogg"}));
  // Variants are ordered by number, so 2 comes before 10; sorting the names as text would put 10
  // first. The suffix x is no number and is left out.
  EXPECT_EQ(m["voices"]["HurryUp"]["files"], json({"voice/HurryUp_2.ogg", "voice/HurryUp_10.ogg"}));
  // One sound has a clip, and two voices do, HurryUp and HurryUpPolice. Character voices are
  // counted once for each pair of line and driver.
  EXPECT_EQ(missing.size(), kSoundTypes.size() - 1 + kVoiceTypes.size() - 2 + kCharVoiceTypes.size() * kDrivers.size() +
                                kMusicTypes.size());
  // Missing clips are reported in enumeration order, beginning with the sounds.
  EXPECT_EQ(missing.front(), "sound BackBtn");
  fs::remove_all(dir);
}

TEST(Clips, EveryClipDecodesCleanAndSoft) {
  json m = LoadManifest();
  std::vector<std::string> files = ManifestFiles(m);
  // Keeps the loop below from passing merely because the manifest lists few clips or none.
  ASSERT_GT(files.size(), 200u);
  std::map<std::string, int> seen;
  for (const std::string& rel : files) {
    SCOPED_TRACE(rel);
    SoundBuffer b;
    std::string error;
    ASSERT_TRUE(ReadOgg(kSounds + "/" + rel, &b, &error)) << error;
    ASSERT_GT(b.Frames(), 0);
    // -1 dB is about 0.89 of full scale.
    EXPECT_LT(GainToDb(Peak(b)), -1.0);       // headroom, and never clipped
    EXPECT_LT(std::abs(DcOffset(b)), 0.002);  // centred
    // Computed once and used for both energy checks, as the transform is the costly part.
    const std::vector<double> spectrum = test::PowerSpectrum(b, 2048);
    EXPECT_LT(test::EnergyAbove(spectrum, b.rate, 8000), 0.01);  // nothing shrill
    // Phones and tablets play little below 250 Hz: most of every sound must sit above that.
    EXPECT_GT(test::EnergyAbove(spectrum, b.rate, 250), 0.25);
    // "sfx/MenuBtn.ogg" gives "sfx"; the folder decides which length and channel limits apply.
    const std::string group = rel.substr(0, rel.find('/'));
    ++seen[group];
    if (group == "voice" || group == "charvoice") {
      EXPECT_LE(b.Seconds(), 1.5);
      EXPECT_EQ(b.channels, 1);
    } else if (group == "music") {
      EXPECT_GE(b.Seconds(), 30.0);
      EXPECT_LE(b.Seconds(), 60.0);
      EXPECT_EQ(b.channels, 2);
    } else {
      EXPECT_LE(b.Seconds(), 3.0);
      EXPECT_EQ(b.channels, 1);
    }
  }
  // Sounds and music have exactly one clip for each value. Voices come in variants, so their
  // number is not fixed here.
  EXPECT_EQ(seen["sfx"], static_cast<int>(kSoundTypes.size()));
  EXPECT_EQ(seen["music"], static_cast<int>(kMusicTypes.size()));
}

TEST(Clips, EffectsSitInOneLoudnessBand) {
  // Between the quietest and the loudest effect there are eight dB or so: none is lost under the
  // music, none jumps out (the band is the generator's, plus a little for the codec).
  json m = LoadManifest();
  for (const auto& [name, entry] : m["sounds"].items()) {
    SoundBuffer b;
    std::string error;
    ASSERT_TRUE(ReadOgg(kSounds + "/" + entry["files"][0].get<std::string>(), &b, &error)) << error;
    const double l = Loudness(b);
    EXPECT_GE(l, kOneShotLoudnessFloor - 1.0) << name;
    EXPECT_LE(l, kOneShotLoudnessCeiling + 0.5) << name;
  }
}

TEST(Clips, OneShotsStartAndEndInSilence) {
  json m = LoadManifest();
  for (const auto& [name, entry] : m["sounds"].items()) {
    // A loop may end in mid-wave, because its last sample runs on into its first; its ends are
    // judged in the wrap test instead.
    if (entry["loop"].get<bool>()) continue;
    SoundBuffer b;
    std::string error;
    ASSERT_TRUE(ReadOgg(kSounds + "/" + entry["files"][0].get<std::string>(), &b, &error)) << error;
    // Channel 0 is the whole clip, as effects are required to be mono. The limit of 0.01 is 40 dB
    // below full scale.
    EXPECT_LT(std::abs(b.At(0, 0)), 0.01) << name;
    EXPECT_LT(std::abs(b.At(b.Frames() - 1, 0)), 0.01) << name;
  }
}

TEST(Clips, LoopsAndMusicWrapAroundWithoutAClick) {
  json m = LoadManifest();
  std::vector<std::string> loops;
  for (const auto& [name, entry] : m["sounds"].items())
    if (entry["loop"].get<bool>()) loops.push_back(entry["files"][0]);
  // Effects are added first and music after them, so an index below this count means an effect.
  const size_t effectLoops = loops.size();
  for (const auto& [name, entry] : m["music"].items()) loops.push_back(entry["files"][0]);
  ASSERT_GT(loops.size(), 25u);
  for (const std::string& rel : loops) {
    SoundBuffer b;
    std::string error;
    ASSERT_TRUE(ReadOgg(kSounds + "/" + rel, &b, &error)) << error;
    for (int c = 0; c < b.channels; ++c) {
      // Each channel is judged alone, so a click on one side of the music cannot hide behind the
      // other. The 0.999 percentile sets aside the sharpest steps: one second at 44100 Hz has
      // 44099 of them, and the top 44 are passed over.
      std::vector<float> x = test::Channel(b, c);
      // After the codec (which knows nothing of the wrap and smears each end a little) the seam
      // is judged against the clip's own busiest moments, with a quarter more room.
      EXPECT_LE(test::SeamStep(x), 1.25 * test::InnerStepPercentile(x, 0.999)) << rel << " channel " << c;
      // Effect loops start next to a zero crossing: no click from silence.
      if (&rel - &loops[0] < static_cast<ptrdiff_t>(effectLoops)) {
        // The index comes from the element's address, which works because rel refers into loops
        // and the vector does not change during the loop. Music is exempt from this check.
        EXPECT_LE(std::abs(x.front()), test::InnerStepPercentile(x, 0.999)) << rel;
      }
    }
  }
}

TEST(Clips, SpokenLinesSitAtTheVoiceLevel) {
  // Every line of voices/lines.txt (the helper, the passengers, the officer, the drivers) is
  // levelled to -18 with a peak of at most -2 dBFS (the codec moves the loudness a little). The animals'
  // calls, also voices, are one-shot recipes and are held in the effects' band instead.
  std::ifstream lines(std::string(SOUNDGEN_SOURCE_DIR) + "/voices/lines.txt");
  std::set<std::string> spoken;
  std::string kind, name;
  // The first two words of a line are its kind and name; blank lines and other kinds are skipped.
  // The set folds repeated names into one.
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    if (words >> kind >> name && (kind == "voice" || kind == "charvoice")) spoken.insert(kind + " " + name);
  }
  ASSERT_GE(spoken.size(), 15u);
  json m = LoadManifest();
  std::vector<std::string> files;
  for (const auto& [value, entry] : m["voices"].items())
    if (spoken.count("voice " + value))
      for (const auto& f : entry["files"]) files.push_back(f);
  for (const auto& [value, entry] : m["charVoices"].items()) {
    // A character voice must have a spoken line, whereas a voice without one is simply passed over
    // above.
    EXPECT_TRUE(spoken.count("charvoice " + value)) << value;
    for (const auto& [driver, list] : entry["drivers"].items())
      for (const auto& f : list) files.push_back(f);
  }
  ASSERT_GT(files.size(), 75u);
  for (const std::string& rel : files) {
    SoundBuffer b;
    std::string error;
    ASSERT_TRUE(ReadOgg(kSounds + "/" + rel, &b, &error)) << error;
    EXPECT_EQ(b.rate, 22050) << rel;
    // Allows -18.75 to -17.25.
    EXPECT_NEAR(Loudness(b), -18.0, 0.75) << rel;
    EXPECT_LE(GainToDb(Peak(b)), -2.0) << rel;  // levelled with room for the codec
    EXPECT_GT(b.Seconds(), 0.2) << rel;         // a word, not a click
  }
}

TEST(Clips, MusicSitsBelowTheEffects) {
  json m = LoadManifest();
  // The median keeps one unusually loud or quiet clip from shifting the group's level. With an
  // even count it takes the upper of the middle two: of four values, the third smallest. Clips
  // that cannot be read are left out.
  auto median = [&](const char* group) {
    std::vector<double> values;
    for (const auto& [name, entry] : m[group].items()) {
      SoundBuffer b;
      std::string error;
      if (ReadOgg(kSounds + "/" + entry["files"][0].get<std::string>(), &b, &error)) values.push_back(Loudness(b));
    }
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
  };
  const double effects = median("sounds"), music = median("music");
  // With effects at -16, the music has to lie between -24 and -17: quieter, but still heard.
  EXPECT_LT(music, effects - 1.0);
  EXPECT_GT(music, effects - 8.0);
}

TEST(AudioFiles, RoundTripAndRefuseGarbage) {
  // The two channels differ on purpose, a wave and a constant, so swapped or mixed channels would
  // fail the sample comparison.
  SoundBuffer b(22050, 2, 3000);
  for (int64_t i = 0; i < b.Frames(); ++i) {
    b.At(i, 0) = 0.5f * std::sin(i * 0.03f);
    b.At(i, 1) = -0.25f;
  }
  const fs::path dir = fs::temp_directory_path();
  std::string error;
  for (WavFormat format : {WavFormat::Pcm16, WavFormat::Float32}) {
    // Both formats use the same path, so the second write has to replace the first file
    // completely.
    const std::string path = (dir / "soundgen_rt.wav").string();
    ASSERT_TRUE(WriteWav(path, b, format, &error)) << error;
    SoundBuffer back;
    ASSERT_TRUE(ReadWav(path, &back, &error)) << error;
    EXPECT_EQ(back.rate, 22050);
    EXPECT_EQ(back.channels, 2);
    ASSERT_EQ(back.Frames(), b.Frames());
    // The tolerance is one 16-bit step, the coarser of the two formats.
    for (size_t i = 0; i < b.samples.size(); ++i) ASSERT_NEAR(back.samples[i], b.samples[i], 1.0 / 32767);
  }
  const std::string ogg = (dir / "soundgen_rt.ogg").string();
  ASSERT_TRUE(WriteOgg(ogg, b, 0.3f, &error)) << error;
  SoundBuffer back;
  ASSERT_TRUE(ReadOgg(ogg, &back, &error)) << error;
  EXPECT_EQ(back.Frames(), b.Frames());  // sample-exact length, which loops depend on
  // Vorbis is lossy, so the overall level is compared here instead of single samples.
  EXPECT_NEAR(Rms(back), Rms(b), 0.02);

  const std::string junk = (dir / "soundgen_junk.bin").string();
  // Begins like a WAV header but has no valid chunks after it, so checking the first twelve bytes
  // is not enough to refuse it. The temporary stream closes at the end of the statement, which
  // puts the bytes on disk before the reads.
  std::ofstream(junk) << "RIFF1234WAVEnot really";
  EXPECT_FALSE(ReadWav(junk, &back, &error));
  EXPECT_FALSE(ReadOgg(junk, &back, &error));
  EXPECT_NE(error.find("not an OGG"), std::string::npos) << error;
  // An absent file must give a different message from a damaged one.
  EXPECT_FALSE(ReadOgg((dir / "soundgen_absent.ogg").string(), &back, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace soundgen
