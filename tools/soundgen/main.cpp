// soundgen: renders the game's sound effects, finishes spoken lines and plays the music scores.
//
//   soundgen sfx <recipes.json> <out dir> [--only NAME] [--wav]
//   soundgen voice <in.wav> <out.ogg> [--shift F] [--highpass HZ] [--presence F] [--lowpass HZ] [--level DB]
//   [--above250 F] [--speed F] soundgen music <score> <out.ogg> [--instruments FILE] [--level DB] [--wav] [--stems]
//   soundgen manifest <sounds dir> <recipes.json>... [--playback FILE]
//   soundgen measure <clip.ogg|clip.wav>...
//   soundgen picture <clip> <out.png> [--width N] [--seconds S]   (waveform and spectrogram)
//   soundgen sheet <out.png> <clip>...                             (small pictures of many clips)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "soundgen/audio_file.h"
#include "soundgen/manifest.h"
#include "soundgen/picture.h"
#include "soundgen/processing.h"
#include "soundgen/recipe.h"
#include "soundgen/sequencer.h"

using namespace soundgen;

namespace {

constexpr int kEffectRate = 44100;
constexpr int kVoiceRate = 22050;
constexpr int kMusicRate = 44100;
// Passed to WriteOgg for every clip, so effects, voices and music share one quality.
constexpr float kQuality = 0.3f;

// Returns 2, so a script can tell a wrong call from a run that failed, which returns 1.
int Usage() {
  std::fprintf(
      stderr,
      "usage:\n"
      "  soundgen sfx <recipes.json> <out dir> [--only NAME] [--wav]\n"
      "  soundgen voice <in.wav> <out.ogg> [--shift F] [--highpass HZ] [--presence F] [--lowpass HZ] [--level DB]\n"
      "                 [--above250 F]\n"
      "  soundgen music <score> <out.ogg> [--instruments FILE] [--level DB] [--wav] [--stems]\n"
      "  soundgen manifest <sounds dir> <recipes.json>... [--playback FILE]\n"
      "  soundgen measure <clip>...\n"
      "  soundgen picture <clip> <out.png> [--width N] [--seconds S]\n"
      "  soundgen sheet <out.png> <clip>...\n");
  return 2;
}

// Value of --name in args, or fallback.
std::string Option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
  // Stopping one short means a name in last place, with no value after it, gives the fallback. The
  // first match wins, and the next argument is taken as it stands, even if it begins with dashes.
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return fallback;
}
bool Flag(const std::vector<std::string>& args, const std::string& name) {
  for (const auto& a : args)
    if (a == name) return true;
  return false;
}

bool Load(const std::string& path, SoundBuffer* b, std::string* error) {
  // The length test keeps size() - 4 from wrapping around. The match is case-sensitive, and
  // everything else is read as Ogg.
  if (path.size() > 4 && path.substr(path.size() - 4) == ".wav") return ReadWav(path, b, error);
  return ReadOgg(path, b, error);
}

// The Ogg file is written in either case; wav adds a float copy beside it, out/horn.ogg giving
// out/horn.wav as well. The WAV goes first, and if it fails the Ogg is not written.
bool Save(const std::string& path, const SoundBuffer& b, bool wav, std::string* error) {
  if (wav) {
    std::string w = path.substr(0, path.find_last_of('.')) + ".wav";
    if (!WriteWav(w, b, WavFormat::Float32, error)) return false;
  }
  return WriteOgg(path, b, kQuality, error);
}

int Sfx(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  std::vector<Recipe> recipes;
  std::string error;
  if (!LoadRecipes(args[0], &recipes, &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  // Throws when the folder can't be made; main catches that. An existing folder is fine.
  std::filesystem::create_directories(args[1]);
  const std::string only = Option(args, "--only", "");
  const bool wav = Flag(args, "--wav");
  for (const Recipe& r : recipes) {
    // A name that matches no recipe renders nothing and still returns 0.
    if (!only.empty() && r.name != only) continue;
    SoundBuffer b = RenderRecipe(r, kEffectRate);
    const std::string path = args[1] + "/" + r.name + ".ogg";
    // The first failure ends the run; clips already written stay.
    if (!Save(path, b, wav, &error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      return 1;
    }
    std::printf("%-22s %5.2f s  peak %6.1f dB  loudness %6.1f dB%s\n", r.name.c_str(), b.Seconds(), GainToDb(Peak(b)),
                Loudness(b), r.loop ? "  loop" : "");
  }
  return 0;
}

int Voice(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  SoundBuffer b;
  std::string error;
  if (!ReadWav(args[0], &b, &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  VoiceFinish finish;
  finish.rate = kVoiceRate;
  // The defaults are text because Option returns text. std::stod throws on a value that isn't a
  // number, and main turns that into a message and status 1.
  finish.shift = std::stod(Option(args, "--shift", "1"));
  finish.highPass = std::stod(Option(args, "--highpass", "90"));
  finish.presence = std::stod(Option(args, "--presence", "0"));
  finish.lowPass = std::stod(Option(args, "--lowpass", "6000"));
  finish.levelDb = std::stod(Option(args, "--level", "-18"));
  finish.minShareAbove250 = std::stod(Option(args, "--above250", "0"));
  // The result replaces the input, so the figures printed below describe the finished clip.
  b = FinishVoice(b, finish);
  if (!WriteOgg(args[1], b, kQuality, &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("%-40s %5.2f s  peak %6.1f dB  loudness %6.1f dB\n", args[1].c_str(), b.Seconds(), GainToDb(Peak(b)),
              Loudness(b));
  return 0;
}

int Music(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  std::map<std::string, Instrument> instruments;
  std::string error;
  const std::string instrumentsPath =
      Option(args, "--instruments", std::string(SOUNDGEN_SOURCE_DIR) + "/recipes/instruments.json");
  // Instruments come first because LoadScore takes them as input.
  if (!LoadInstruments(instrumentsPath, &instruments, &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  Score score;
  if (!LoadScore(args[0], instruments, &score, &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  const std::string level = Option(args, "--level", "");
  // A level written in the score wins; --level only fills in for a score without one.
  if (!level.empty() && !score.hasLevel) score.levelDb = std::stod(level);
  if (Flag(args, "--stems")) {
    // How loud each track is on its own, before the mix is levelled: for balancing the gains.
    for (const Track& t : score.tracks) {
      // A full copy with its track list cut to one, so score stays whole for the real mix below.
      Score solo = score;
      solo.tracks = {t};
      std::printf("%-12s %-10s %6.1f dB\n", t.name.c_str(), t.instrument.c_str(),
                  Loudness(RenderScore(solo, instruments, kMusicRate, 0.0, false)));
    }
  }
  SoundBuffer b = RenderScore(score, instruments, kMusicRate);
  if (!Save(args[1], b, Flag(args, "--wav"), &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("%-22s %5.1f s  %3.0f bpm  peak %6.1f dB  loudness %6.1f dB\n", score.name.c_str(), b.Seconds(),
              score.tempo, GainToDb(Peak(b)), Loudness(b));
  return 0;
}

int Manifest(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  std::set<std::string> loops;
  const std::string playbackPath = Option(args, "--playback", "");
  // args[0] is the sounds folder, so recipe files start at 1.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--playback") {
      // Skips the option's value too, or the playback file would be loaded as a recipe.
      ++i;
      continue;
    }
    std::vector<Recipe> recipes;
    std::string error;
    if (!LoadRecipes(args[i], &recipes, &error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      return 1;
    }
    // The names of looping sounds are gathered from all the recipe files before BuildManifest
    // needs them.
    for (const Recipe& r : recipes)
      if (r.loop) loops.insert(r.name);
  }
  std::vector<std::string> missing;
  nlohmann::json m = BuildManifest(args[0], loops, &missing);
  if (!playbackPath.empty()) {
    std::ifstream pf(playbackPath);
    // The last two arguments turn exceptions off and allow comments. A file that can't be opened
    // or parsed gives a discarded value, tested next.
    nlohmann::json playback = nlohmann::json::parse(pf, nullptr, false, true);
    std::string error;
    if (playback.is_discarded() || !MergePlayback(m, playback, &error)) {
      std::fprintf(stderr, "soundgen: %s: %s\n", playbackPath.c_str(),
                   playback.is_discarded() ? "not valid JSON" : error.c_str());
      return 1;
    }
  }
  const std::string path = args[0] + "/manifest.json";
  std::ofstream f(path);
  f << m.dump(1) << "\n";
  if (!f) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return 1;
  }
  // Missing sounds are reported after the manifest is written, so the file exists even when the
  // status is 1.
  for (const auto& s : missing) std::fprintf(stderr, "soundgen: missing %s\n", s.c_str());
  std::printf("%s: %zu files, %zu missing\n", path.c_str(), ManifestFiles(m).size(), missing.size());
  return missing.empty() ? 0 : 1;
}

int Measure(const std::vector<std::string>& args) {
  int status = 0;
  for (const std::string& path : args) {
    SoundBuffer b;
    std::string error;
    if (!Load(path, &b, &error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      // Remembers the failure but goes on, so one bad clip doesn't hide the figures of the others.
      status = 1;
      continue;
    }
    // How much of it a phone's small speaker, which gives little below about 250 Hz, plays.
    SoundBuffer small = b;
    // Filters in place, which is why it works on a copy.
    HighPass(small, 250.0, 2);
    // Squaring the ratio of the two levels gives a share of power: total 0.2 and kept 0.1 print 25
    // %. A silent clip prints 0 rather than dividing by zero.
    const double total = Rms(b), kept = Rms(small);
    std::printf("%-50s %6.2f s  %d ch  %d Hz  peak %6.1f dB  loudness %6.1f dB  dc %.5f  above 250 Hz %3.0f %%\n",
                path.c_str(), b.Seconds(), b.channels, b.rate, GainToDb(Peak(b)), Loudness(b), DcOffset(b),
                total > 0 ? 100.0 * kept * kept / (total * total) : 0.0);
  }
  return status;
}

int Picture(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  SoundBuffer b;
  std::string error;
  if (!Load(args[0], &b, &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  const double seconds = std::stod(Option(args, "--seconds", "0"));
  // 0, the default, keeps the whole clip. Frames are rounded down before multiplying by the
  // channels, so the cut never splits a frame: 0.5 s of stereo at 22050 Hz is 11025 frames, 22050
  // samples.
  if (seconds > 0.0 && seconds < b.Seconds()) b.samples.resize(static_cast<size_t>(seconds * b.rate) * b.channels);
  if (!WritePicture(args[1], b, std::stoi(Option(args, "--width", "800")), &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int Sheet(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  std::vector<Image> tiles;
  // args[0] is the picture to write. One unreadable clip ends the run before anything is written.
  for (size_t i = 1; i < args.size(); ++i) {
    SoundBuffer b;
    std::string error;
    if (!Load(args[i], &b, &error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      return 1;
    }
    tiles.push_back(DrawClip(b, 150, 90));
  }
  std::string error;
  if (!WritePng(args[0], Tile(tiles, 12, 4), &error)) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  // Catches what the commands let through, such as std::stod and std::stoi on a bad number or a
  // failed create_directories, and reports it like their own errors.
  try {
    if (command == "sfx") return Sfx(args);
    if (command == "voice") return Voice(args);
    if (command == "music") return Music(args);
    if (command == "manifest") return Manifest(args);
    if (command == "measure") return Measure(args);
    if (command == "picture") return Picture(args);
    if (command == "sheet") return Sheet(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }
  // Reached only when no command name matched.
  return Usage();
}
