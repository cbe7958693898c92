/*
 * Reads instruments from JSON and songs from a line-based text, and renders a song as a stereo
 * buffer meant to be looped. ParseScore expands patterns into note events timed in beats;
 * RenderScore turns beats into frames, renders each distinct note once and mixes it in wherever it
 * occurs. Pitched notes go through RenderLayer and drum pieces through RenderRecipe. The
 * instrument map given to RenderScore must hold every instrument and piece the score names, since
 * it looks them up with at().
 */
#include "soundgen/sequencer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "soundgen/processing.h"

namespace soundgen {

using nlohmann::json;

// Adds to the map and replaces entries of the same name; instruments read before a bad one stay
// there on failure.
bool LoadInstruments(const std::string& path, std::map<std::string, Instrument>* instruments, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    *error = "cannot open " + path;
    return false;
  }
  json j;
  try {
    j = json::parse(f, nullptr, true, true);
  } catch (const json::exception& e) {
    *error = path + ": " + e.what();
    return false;
  }
  if (!j.contains("instruments") || !j["instruments"].is_object()) {
    *error = path + ": needs an \"instruments\" object";
    return false;
  }
  for (auto it = j["instruments"].begin(); it != j["instruments"].end(); ++it) {
    Instrument inst;
    inst.name = it.key();
    const json& v = it.value();
    try {
      inst.lowPass = v.value("lowpass", 0.0);
      inst.gainDb = v.value("gain", 0.0);
      if (v.contains("kit")) {
        for (auto p = v["kit"].begin(); p != v["kit"].end(); ++p) {
          Recipe r;
          // A drum piece is a whole recipe. Its full name, such as "drums.kick", also seeds its
          // noise, so the same piece in two kits sounds slightly different where it uses noise.
          if (!ParseRecipe(inst.name + "." + p.key(), p.value(), &r, error)) {
            *error = path + ": " + *error;
            return false;
          }
          inst.kit[p.key()] = std::move(r);
        }
      } else {
        if (!v.contains("layers") || !v["layers"].is_array()) {
          *error = path + ": instrument " + inst.name + " needs \"layers\" or \"kit\"";
          return false;
        }
        for (const auto& lj : v["layers"]) {
          Layer l;
          if (!ParseLayer(lj, &l, error)) {
            *error = path + ": instrument " + inst.name + ": " + *error;
            return false;
          }
          if (!l.hasEnv) {
            l.hasEnv = true;  // notes always get an envelope, or they would click
            l.env = Adsr{0.005, 0.0, 1.0, 0.05};
          }
          inst.layers.push_back(std::move(l));
        }
      }
    } catch (const json::exception& e) {
      *error = path + ": instrument " + inst.name + ": " + e.what();
      return false;
    }
    (*instruments)[inst.name] = std::move(inst);
  }
  return true;
}

// Gives the MIDI number, or -1 for text that is not a note. A4 is (4 + 1) * 12 + 9 = 69, and Bb3
// is (3 + 1) * 12 + 11 - 1 = 58.
int ParseNoteName(const std::string& s) {
  if (s.size() < 2) return -1;
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = s[0];
  if (letter < 'A' || letter > 'G') return -1;
  int semis = kSteps[letter - 'A'];
  size_t i = 1;
  if (s[i] == '#') {
    ++semis;
    ++i;
  } else if (s[i] == 'b') {
    --semis;
    ++i;
  }
  if (i >= s.size()) return -1;
  int octave = 0;
  bool neg = false;
  if (s[i] == '-') {
    neg = true;
    ++i;
  }
  if (i >= s.size()) return -1;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    octave = octave * 10 + (s[i] - '0');
  }
  if (neg) octave = -octave;
  return (octave + 1) * 12 + semis;
}

double MidiToFreq(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

namespace {

std::vector<std::string> Split(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Accepts a decimal or a fraction such as 3/4, giving 0.75. The whole text must be used up, so
// "2x" fails, as does a zero divisor. *v may have been written even when this returns false.
bool ParseNumber(const std::string& s, double* v) {
  if (s.empty()) return false;
  size_t slash = s.find('/');
  try {
    size_t used = 0;
    if (slash != std::string::npos) {
      double a = std::stod(s.substr(0, slash), &used);
      if (used != slash) return false;
      std::string rest = s.substr(slash + 1);
      double b = std::stod(rest, &used);
      if (used != rest.size() || b == 0.0) return false;
      *v = a / b;
    } else {
      *v = std::stod(s, &used);
      if (used != s.size()) return false;
    }
  } catch (...) {
    return false;
  }
  return true;
}

struct PatternNote {
  double beats;
  std::vector<int> midis;
  std::vector<std::string> pieces;
  float velocity;
};

// One note token; lastBeats carries the running length.
bool ParseToken(const std::string& token, const Instrument* kitOwner, double* lastBeats, PatternNote* out,
                std::string* error) {
  // Suffixes come off from the back, so the order is notes, length, velocity: "C4+E4:1/2!0.8"
  // gives 60 and 64 for half a beat at 0.8.
  std::string body = token;
  out->velocity = 1.0f;
  size_t bang = body.find('!');
  if (bang != std::string::npos) {
    double v;
    if (!ParseNumber(body.substr(bang + 1), &v)) {
      *error = "bad velocity in \"" + token + "\"";
      return false;
    }
    out->velocity = static_cast<float>(std::clamp(v, 0.0, 1.0));
    body = body.substr(0, bang);
  }
  size_t colon = body.find(':');
  if (colon != std::string::npos) {
    double b;
    if (!ParseNumber(body.substr(colon + 1), &b) || b <= 0.0) {
      *error = "bad length in \"" + token + "\"";
      return false;
    }
    *lastBeats = b;
    body = body.substr(0, colon);
  }
  // Without a colon the previous length still applies; a rest with a length sets it too.
  out->beats = *lastBeats;
  if (body == "r") return true;
  std::stringstream parts(body);
  std::string part;
  while (std::getline(parts, part, '+')) {
    int m = ParseNoteName(part);
    if (m >= 0) {
      out->midis.push_back(m);
    } else if (kitOwner && kitOwner->kit.count(part)) {
      out->pieces.push_back(part);
    } else {
      *error = "not a note" + std::string(kitOwner && !kitOwner->kit.empty() ? " or drum" : "") + ": \"" + part + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

// Reads the text once from top to bottom, so a pattern must stand above the track that uses it.
// Transpose is applied as notes are expanded and reaches only those below it, whereas tempo, meter
// and bars may stand anywhere. On failure score is left partly filled.
bool ParseScore(const std::string& name, const std::string& text, const std::map<std::string, Instrument>& instruments,
                Score* score, std::string* error) {
  score->name = name;
  // Kept unexpanded until a track uses them, so redefining a pattern leaves tracks already read as
  // they were.
  std::map<std::string, std::vector<std::string>> patterns;  // raw tokens
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& msg) {
    *error = name + ":" + std::to_string(lineNo) + ": " + msg;
    return false;
  };
  // Holds indices, not pointers, as adding a track may move the others in memory.
  std::map<std::string, size_t> trackIndex;
  // Kept per track, so the running length carries over from pattern to pattern and to later "+="
  // lines. It starts at 0, so a track's first note needs its own length.
  std::map<std::string, double> lastBeats;
  // Expands a pattern reference (with ^ and *) or a plain note into events appended to the track.
  std::function<bool(Track&, const std::string&, int, int)> expand;
  // An item reads NAME^SHIFT*COUNT, and the star is cut off first: "riff^-12*2" plays riff twice,
  // an octave down. Shifts of nested patterns add up.
  expand = [&](Track& track, const std::string& item, int transpose, int depth) -> bool {
    // Stops a pattern that refers to itself, which would otherwise recurse without end.
    if (depth > 8) return fail("patterns nest too deep at \"" + item + "\"");
    const Instrument& inst = instruments.at(track.instrument);
    std::string ref = item;
    int reps = 1, shift = 0;
    size_t star = ref.find('*');
    if (star != std::string::npos) {
      double v;
      if (!ParseNumber(ref.substr(star + 1), &v) || v < 1) return fail("bad repeat in \"" + item + "\"");
      reps = static_cast<int>(v);
      ref = ref.substr(0, star);
    }
    size_t caret = ref.find('^');
    if (caret != std::string::npos) {
      double v;
      if (!ParseNumber(ref.substr(caret + 1), &v)) return fail("bad transpose in \"" + item + "\"");
      shift = static_cast<int>(v);
      ref = ref.substr(0, caret);
    }
    // A pattern wins over a note of the same name.
    auto p = patterns.find(ref);
    for (int r = 0; r < reps; ++r) {
      if (p != patterns.end()) {
        for (const std::string& t : p->second)
          if (!expand(track, t, transpose + shift, depth + 1)) return false;
        continue;
      }
      if (item == "|") return true;
      PatternNote note;
      std::string err;
      if (!ParseToken(ref, &inst, &lastBeats[track.name], &note, &err)) return fail(err);
      for (int m : note.midis) {
        NoteEvent e;
        // All notes of a chord start at the track's current end; that end moves on only after the
        // whole token, and for rests too.
        e.beat = track.lengthBeats;
        e.beats = note.beats;
        // C4 is 60; in a pattern used with ^12 and under a score transpose of -2 it becomes 70.
        // Drum pieces are not transposed.
        e.midi = m + transpose + shift + score->transpose;
        e.velocity = note.velocity;
        track.events.push_back(e);
      }
      for (const std::string& piece : note.pieces) {
        NoteEvent e;
        e.beat = track.lengthBeats;
        e.beats = note.beats;
        e.piece = piece;
        e.velocity = note.velocity;
        track.events.push_back(e);
      }
      track.lengthBeats += note.beats;
    }
    return true;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // "#" starts a comment at the line's start or after a space; in a note it is a sharp.
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        line.resize(i);
        break;
      }
    }
    std::vector<std::string> w = Split(line);
    if (w.empty()) continue;
    const std::string& key = w[0];
    auto number = [&](size_t i, double* v) { return i < w.size() && ParseNumber(w[i], v); };
    double v = 0.0;
    if (key == "tempo") {
      if (!number(1, &v) || v < 20 || v > 300) return fail("tempo must be 20..300");
      score->tempo = v;
    } else if (key == "meter") {
      if (!number(1, &v) || v < 1 || v > 16) return fail("meter must be 1..16");
      score->meter = static_cast<int>(v);
    } else if (key == "bars") {
      if (!number(1, &v) || v < 1 || v > 256) return fail("bars must be 1..256");
      score->bars = static_cast<int>(v);
    } else if (key == "transpose") {
      if (!number(1, &v)) return fail("transpose needs a number");
      score->transpose = static_cast<int>(v);
    } else if (key == "reverb") {
      if (!number(1, &v)) return fail("reverb needs a wet level");
      score->reverbWet = v;
      if (number(2, &v)) score->reverbSize = v;
    } else if (key == "legato") {
      if (!number(1, &v) || v <= 0 || v > 1) return fail("legato must be in (0, 1]");
      score->legato = v;
    } else if (key == "accent") {
      if (!number(1, &v) || v < 0 || v > 1) return fail("accent must be in [0, 1]");
      score->accent = v;
    } else if (key == "level") {
      if (!number(1, &v)) return fail("level needs dB");
      score->levelDb = v;
      score->hasLevel = true;
    } else if (key == "pattern") {
      if (w.size() < 3 || (w[2] != "=" && w[2] != "+=")) return fail("pattern NAME = notes...");
      auto& tokens = patterns[w[1]];
      // "=" starts the pattern afresh and "+=" extends it; either creates one that did not exist.
      // Bar lines are only for the reader and are dropped.
      if (w[2] == "=") tokens.clear();
      for (size_t i = 3; i < w.size(); ++i)
        if (w[i] != "|") tokens.push_back(w[i]);
    } else if (key == "track") {
      if (w.size() >= 3 && w[2] == "+=") {
        auto it = trackIndex.find(w[1]);
        if (it == trackIndex.end()) return fail("no track \"" + w[1] + "\" to append to");
        Track& t = score->tracks[it->second];
        for (size_t i = 3; i < w.size(); ++i)
          if (w[i] != "|" && !expand(t, w[i], 0, 0)) return false;
        continue;
      }
      if (w.size() < 6 || w[5] != ":") return fail("track NAME INSTRUMENT GAIN PAN : items...");
      Track t;
      t.name = w[1];
      t.instrument = w[2];
      if (!instruments.count(t.instrument)) return fail("unknown instrument \"" + t.instrument + "\"");
      if (!number(3, &t.gainDb) || !number(4, &t.pan)) return fail("track gain and pan must be numbers");
      if (trackIndex.count(t.name)) return fail("track \"" + t.name + "\" defined twice");
      trackIndex[t.name] = score->tracks.size();
      score->tracks.push_back(t);
      Track& added = score->tracks.back();
      for (size_t i = 6; i < w.size(); ++i)
        if (w[i] != "|" && !expand(added, w[i], 0, 0)) return false;
    } else {
      return fail("unknown line \"" + key + "\"");
    }
  }
  lineNo = 0;
  const double loopBeats = static_cast<double>(score->bars) * score->meter;
  if (score->tracks.empty()) return fail("no tracks");
  for (Track& t : score->tracks) {
    // Also protects the loop below, which advances by lengthBeats and would never end at 0.
    if (t.lengthBeats <= 0.0) return fail("track \"" + t.name + "\" is empty");
    if (t.lengthBeats > loopBeats + 1e-6)
      return fail("track \"" + t.name + "\" is " + std::to_string(t.lengthBeats) + " beats, longer than the loop (" +
                  std::to_string(loopBeats) + ")");
    // Repeat a short track until the loop is full.
    const std::vector<NoteEvent> once = t.events;
    // A 6-beat track in a 16-beat loop is copied at 6 and 12; of the last copy only events before
    // its beat 4 are kept. An event near the end keeps its full length and rings past the loop.
    for (double off = t.lengthBeats; off < loopBeats - 1e-6; off += t.lengthBeats)
      for (NoteEvent e : once) {
        e.beat += off;
        if (e.beat < loopBeats - 1e-6) t.events.push_back(e);
      }
    t.lengthBeats = loopBeats;
  }
  return true;
}

bool LoadScore(const std::string& path, const std::map<std::string, Instrument>& instruments, Score* score,
               std::string* error) {
  std::ifstream f(path);
  if (!f) {
    *error = "cannot open " + path;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  // The score's name is the file name up to its first dot: "songs/menu.v2.txt" gives "menu".
  // Without a slash, npos + 1 wraps to 0 and the whole path is used.
  std::string stem = path.substr(path.find_last_of('/') + 1);
  stem = stem.substr(0, stem.find('.'));
  return ParseScore(stem, ss.str(), instruments, score, error);
}

namespace {

SoundBuffer RenderNote(const Instrument& inst, int midi, double gate, int rate) {
  double release = 0.0;
  for (const Layer& l : inst.layers) release = std::max(release, l.hasEnv ? l.env.release : 0.0);
  // Room for the gate, the longest release and 10 ms more; layers with a fixed dur may stretch it
  // further.
  double length = gate + release + 0.01;
  for (const Layer& l : inst.layers)
    if (l.dur >= 0.0) length = std::max(length, l.start + l.dur);
  SoundBuffer note(rate, 1, static_cast<int64_t>(length * rate));
  const double freq = MidiToFreq(midi);
  const uint64_t seed = HashName(inst.name) + static_cast<uint64_t>(midi) * 31u;
  for (size_t i = 0; i < inst.layers.size(); ++i)
    RenderLayer(inst.layers[i], freq, gate, length, seed + i, note, 0, DbToGain(inst.gainDb));
  if (inst.lowPass > 0.0) LowPass(note, inst.lowPass, 1);
  return note;
}

}  // namespace

// Plays the loop twice in a row and returns the second pass. Notes, reverb and filters still
// ringing from the end of the first pass are thus present at the start of the second, as they
// should be when the clip repeats.
SoundBuffer RenderScore(const Score& score, const std::map<std::string, Instrument>& instruments, int rate,
                        double peakCeilingDb, bool normalize) {
  const double secondsPerBeat = 60.0 / score.tempo;
  const int64_t loopFrames = LoopFrames(score.LoopSeconds(), rate);
  const int64_t tail = static_cast<int64_t>(4.0 * rate);
  SoundBuffer dry(rate, 2, 2 * loopFrames + tail);
  // Velocity, accent, pan and track gain are left out of the key because they are applied while
  // mixing, so loud and soft notes share a clip. Drum pieces ignore the note's length, so their
  // key holds 0 for it.
  std::map<std::tuple<std::string, int, int64_t, std::string>, SoundBuffer> cache;
  for (const Track& t : score.tracks) {
    const Instrument& inst = instruments.at(t.instrument);
    // Equal-power pan: the centre gives an angle of pi/4 and a gain of 1 on both sides, full left
    // gives sqrt(2) and 0.
    const double angle = (std::clamp(t.pan, -1.0, 1.0) + 1.0) * 0.25 * kPi;
    const float gl = static_cast<float>(std::cos(angle) * std::sqrt(2.0)) * DbToGain(t.gainDb);
    const float gr = static_cast<float>(std::sin(angle) * std::sqrt(2.0)) * DbToGain(t.gainDb);
    for (const NoteEvent& e : t.events) {
      // At 120 beats per minute, one beat with legato 0.9 holds for 0.45 s; the next note still
      // starts at 0.5 s.
      const int64_t gateFrames = static_cast<int64_t>(e.beats * secondsPerBeat * score.legato * rate);
      auto key = std::make_tuple(inst.name, e.midi, e.midi >= 0 ? gateFrames : 0, e.piece);
      auto it = cache.find(key);
      if (it == cache.end()) {
        SoundBuffer clip = e.midi >= 0 ? RenderNote(inst, e.midi, static_cast<double>(gateFrames) / rate, rate)
                                       : RenderRecipe(inst.kit.at(e.piece), rate);
        // RenderNote applies the instrument's gain itself; a drum clip gets it here, once, before
        // it is cached.
        if (e.midi < 0) ApplyGain(clip, DbToGain(inst.gainDb));
        it = cache.emplace(key, std::move(clip)).first;
      }
      const SoundBuffer& clip = it->second;
      // The bar's first beat leads, the other beats follow, what falls between is lighter.
      const double inBar = std::fmod(e.beat, static_cast<double>(score.meter));
      // In meter 4 with accent 0.3, beat 0 plays at 1.0, beats 1 to 3 at 0.85 and beat 1.5 at 0.7.
      const bool onBeat = std::abs(inBar - std::round(inBar)) < 1e-6;
      const float accent =
          static_cast<float>(inBar < 1e-6 ? 1.0 : (onBeat ? 1.0 - 0.5 * score.accent : 1.0 - score.accent));
      const float velocity = e.velocity * accent;
      for (int pass = 0; pass < 2; ++pass) {
        const int64_t start = pass * loopFrames + static_cast<int64_t>(std::llround(e.beat * secondsPerBeat * rate));
        const int64_t n = std::min(clip.Frames(), dry.Frames() - start);
        for (int64_t i = 0; i < n; ++i) {
          float s = clip.At(i, 0) * velocity;
          dry.At(start + i, 0) += gl * s;
          dry.At(start + i, 1) += gr * s;
        }
      }
    }
  }
  SoundBuffer wet = dry;
  if (score.reverbWet > 0.0) {
    Reverb reverb(rate, score.reverbSize);
    for (int64_t i = 0; i < dry.Frames(); ++i)
      reverb.Process(dry.At(i, 0), dry.At(i, 1), static_cast<float>(score.reverbWet), &wet.At(i, 0), &wet.At(i, 1));
  }
  // Filtering comes before the cut, so the filters have a whole pass to settle before the part
  // that is kept.
  HighPass(wet, 60.0, 2);  // small speakers: no sub-bass to eat the headroom
  LowPass(wet, 9000.0, 1);
  SoundBuffer out(rate, 2, loopFrames);
  // Samples are interleaved, two per frame, so the second pass spans loopFrames * 2 to loopFrames
  // * 4.
  std::copy(wet.samples.begin() + loopFrames * 2, wet.samples.begin() + loopFrames * 4, out.samples.begin());
  RemoveDc(out);
  // Without normalize the mix keeps its raw level, and neither levelDb nor the peak ceiling is
  // used.
  if (normalize) NormalizeLoudness(out, score.levelDb, peakCeilingDb);
  return out;
}

}  // namespace soundgen
