/*
 * Turns JSON descriptions of sounds into Recipe values and renders them as mono clips. Loading
 * runs from LoadRecipes through ParseRecipe to ParseLayer, and an error message gains the recipe's
 * name and the path on its way back up. RenderRecipe works on a copy of the layers, lets
 * RenderLayer add each one into a shared mix, then applies echo, master filters and level in that
 * order. Random parts are seeded from the recipe's name, so a sound comes out the same on every
 * run.
 */
#include "soundgen/recipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "soundgen/processing.h"

namespace soundgen {

using nlohmann::json;

// Mixes in one byte at a time, wrapping modulo 2^64. The result seeds the noise in RenderRecipe,
// so renaming a sound changes its noise.
uint64_t HashName(const std::string& s) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

namespace {

// Refuses unknown fields, since optional ones are read with defaults and a misspelt name would
// otherwise be ignored without a word.
bool CheckKeys(const json& j, const std::set<std::string>& allowed, const std::string& where, std::string* error) {
  if (!j.is_object()) {
    *error = where + ": expected an object";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!allowed.count(it.key())) {
      *error = where + ": unknown field \"" + it.key() + "\"";
      return false;
    }
  }
  return true;
}

// A number, or [start, end] for a sweep.
bool ReadSweep(const json& v, double* start, double* end) {
  // A lone number leaves *end untouched, so a fresh Layer keeps freqEnd at -1 and does not sweep.
  if (v.is_number()) {
    *start = v.get<double>();
    return true;
  }
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    *start = v[0].get<double>();
    *end = v[1].get<double>();
    return true;
  }
  return false;
}

}  // namespace

// Expects a fresh Layer: absent groups keep the struct's defaults, and points are appended. Values
// of the wrong type throw and become an error message in the catch below; l may be half filled by
// then.
bool ParseLayer(const json& j, Layer* l, std::string* error) {
  static const std::set<std::string> kKeys = {"wave",   "freq", "ratio", "curve",  "sweep",  "points", "duty",
                                              "detune", "fm",   "vib",   "trem",   "filter", "env",    "start",
                                              "dur",    "gain", "drive", "repeat", "note"};
  if (!CheckKeys(j, kKeys, "layer", error)) return false;
  try {
    std::string wave = j.value("wave", "sine");
    if (wave == "pink" || wave == "brown" || wave == "white") {
      l->wave = Wave::Noise;
      ParseNoiseColour(wave, &l->noise);
    } else if (!ParseWave(wave, &l->wave)) {
      *error = "layer: unknown wave \"" + wave + "\"";
      return false;
    }
    if (j.contains("freq") && !ReadSweep(j["freq"], &l->freq, &l->freqEnd)) {
      *error = "layer: freq must be a number or [start, end]";
      return false;
    }
    if (j.contains("ratio")) {
      l->relative = true;
      if (!ReadSweep(j["ratio"], &l->freq, &l->freqEnd)) {
        *error = "layer: ratio must be a number or [start, end]";
        return false;
      }
    } else if (!j.contains("freq")) {
      l->relative = true;  // an instrument layer on the note itself
      l->freq = 1.0;
    }
    l->sweepExp = j.value("curve", "exp") != "lin";
    l->sweepTime = j.value("sweep", -1.0);
    if (j.contains("points")) {
      for (const auto& p : j["points"]) l->points.emplace_back(p.at(0).get<double>(), p.at(1).get<double>());
      if (l->points.empty()) {
        *error = "layer: points is empty";
        return false;
      }
    }
    l->duty = j.value("duty", 0.5);
    l->detuneCents = j.value("detune", 0.0);
    if (j.contains("fm")) {
      const json& f = j["fm"];
      if (!CheckKeys(f, {"ratio", "index", "end"}, "fm", error)) return false;
      l->fmRatio = f.value("ratio", 1.0);
      l->fmIndex = f.value("index", 1.0);
      // An end of 0 is a real target, a glide to no modulation, so the mark for no glide has to be
      // negative.
      l->fmIndexEnd = f.value("end", -1.0);
    }
    if (j.contains("vib")) {
      l->vibRate = j["vib"].at(0).get<double>();
      l->vibDepth = j["vib"].at(1).get<double>();
    }
    if (j.contains("trem")) {
      const json& t = j["trem"];
      l->tremRate = t.at(0).get<double>();
      l->tremDepth = t.at(1).get<double>();
      if (t.size() > 2) l->tremSharp = t.at(2).get<double>();
    }
    if (j.contains("filter")) {
      const json& f = j["filter"];
      if (!CheckKeys(f, {"type", "freq", "end", "q", "stages"}, "filter", error)) return false;
      std::string type = f.value("type", "lp");
      if (!ParseFilterType(type, &l->filter)) {
        *error = "filter: unknown type \"" + type + "\"";
        return false;
      }
      l->cutoff = f.value("freq", 1000.0);
      l->cutoffEnd = f.value("end", -1.0);
      l->q = f.value("q", 0.7071);
      // The upper limit matches the array of four filters in RenderLayer, which is indexed up to
      // this count.
      l->filterStages = std::clamp(f.value("stages", 1), 1, 4);
    }
    if (j.contains("env")) {
      const json& e = j["env"];
      if (!CheckKeys(e, {"a", "d", "s", "r"}, "env", error)) return false;
      l->hasEnv = true;
      l->env.attack = e.value("a", 0.005);
      l->env.decay = e.value("d", 0.1);
      l->env.sustain = e.value("s", 0.0);
      l->env.release = e.value("r", 0.02);
    }
    l->start = j.value("start", 0.0);
    l->dur = j.value("dur", -1.0);
    l->gainDb = j.value("gain", 0.0);
    l->drive = j.value("drive", 0.0);
    if (j.contains("repeat")) {
      const json& r = j["repeat"];
      if (!CheckKeys(r, {"count", "every", "pitch", "gain", "spread", "jitter"}, "repeat", error)) return false;
      l->repeatCount = std::max(1, r.value("count", 2));
      l->repeatInterval = r.value("every", 0.1);
      l->repeatPitch = r.value("pitch", 1.0);
      l->repeatGainDb = r.value("gain", 0.0);
      l->repeatSpread = r.value("spread", 0.0);
      l->repeatJitter = r.value("jitter", 0.0);
    }
  } catch (const json::exception& e) {
    *error = std::string("layer: ") + e.what();
    return false;
  }
  return true;
}

bool ParseRecipe(const std::string& name, const json& j, Recipe* r, std::string* error) {
  static const std::set<std::string> kKeys = {"length",    "peak",   "lowpass", "highpass", "echo",  "loop",
                                              "crossfade", "fadein", "fadeout", "layers",   "about", "loudness"};
  r->name = name;
  if (!CheckKeys(j, kKeys, name, error)) return false;
  try {
    r->length = j.value("length", 0.5);
    r->peakDb = j.value("peak", -3.0);
    r->lowPass = j.value("lowpass", 6500.0);
    r->highPass = j.value("highpass", 90.0);
    if (j.contains("echo")) {
      const json& e = j["echo"];
      if (!CheckKeys(e, {"time", "feedback", "mix", "damp"}, name + ".echo", error)) return false;
      // An empty echo object is enough to turn the echo on through these defaults; without one,
      // echoMix stays at 0 and RenderRecipe skips the echo.
      r->echoTime = e.value("time", 0.15);
      r->echoFeedback = e.value("feedback", 0.3);
      r->echoMix = e.value("mix", 0.3);
      r->echoDamp = e.value("damp", 0.3);
    }
    r->loop = j.value("loop", false);
    r->maxLoudness = j.value("loudness", 0.0);
    r->crossfade = j.value("crossfade", 0.06);
    r->fadeIn = j.value("fadein", 0.004);
    r->fadeOut = j.value("fadeout", 0.03);
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
      *error = name + ": needs a non-empty \"layers\" array";
      return false;
    }
    for (const auto& lj : j["layers"]) {
      Layer l;
      if (!ParseLayer(lj, &l, error)) {
        *error = name + ": " + *error;
        return false;
      }
      r->layers.push_back(std::move(l));
    }
  } catch (const json::exception& e) {
    *error = name + ": " + e.what();
    return false;
  }
  if (r->length <= 0.0 || r->length > 30.0) {
    *error = name + ": length must be in (0, 30] seconds";
    return false;
  }
  return true;
}

// Appends to *recipes, and recipes read before a bad one stay there on failure. The default
// nlohmann::json object is a sorted map, so they arrive in order of name.
bool LoadRecipes(const std::string& path, std::vector<Recipe>* recipes, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    *error = "cannot open " + path;
    return false;
  }
  json j;
  try {
    j = json::parse(f, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    *error = path + ": " + e.what();
    return false;
  }
  if (!j.contains("sounds") || !j["sounds"].is_object()) {
    *error = path + ": needs a \"sounds\" object";
    return false;
  }
  for (auto it = j["sounds"].begin(); it != j["sounds"].end(); ++it) {
    Recipe r;
    if (!ParseRecipe(it.key(), it.value(), &r, error)) {
      *error = path + ": " + *error;
      return false;
    }
    recipes->push_back(std::move(r));
  }
  return true;
}

int64_t LoopFrames(double seconds, int rate) { return std::max<int64_t>(1, std::llround(seconds * rate)); }

// 440.3 Hz in a 2 s loop is 880.6 cycles, rounded to 881, which gives 440.5 Hz. Zero and negative
// values pass through unchanged.
double SnapToLoop(double freq, double loopSeconds) {
  if (freq <= 0.0) return freq;
  double cycles = std::max(1.0, std::round(freq * loopSeconds));
  return cycles / loopSeconds;
}

namespace {

// Time t counts from the start of the event. Points take precedence over a sweep, and a sweep over
// the fixed frequency; mul comes last, so a whole contour moves with the note and the repeat.
double FreqAt(const Layer& l, double t, double dur, double mul) {
  double f;
  if (!l.points.empty()) {
    const auto& p = l.points;
    if (t <= p.front().first) {
      f = p.front().second;
    } else if (t >= p.back().first) {
      f = p.back().second;
    } else {
      // Between points the pitch moves by equal ratios: from (0.1, 100) to (0.3, 400), t = 0.2
      // gives k = 0.5 and 100 * 4^0.5 = 200.
      size_t i = 1;
      while (i < p.size() && p[i].first < t) ++i;
      double t0 = p[i - 1].first, t1 = p[i].first;
      double k = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
      double f0 = std::max(p[i - 1].second, 1e-3), f1 = std::max(p[i].second, 1e-3);
      f = f0 * std::pow(f1 / f0, k);
    }
  } else if (l.freqEnd > 0.0) {
    double st = l.sweepTime > 0.0 ? l.sweepTime : dur;
    double k = st > 0.0 ? std::clamp(t / st, 0.0, 1.0) : 1.0;
    f = l.sweepExp ? l.freq * std::pow(l.freqEnd / l.freq, k) : l.freq + (l.freqEnd - l.freq) * k;
  } else {
    f = l.freq;
  }
  return f * mul;
}

}  // namespace

void RenderLayer(const Layer& l, double noteFreq, double gate, double total, uint64_t seed, SoundBuffer& out,
                 int64_t offset, float gain) {
  const int rate = out.rate;
  const double mulBase = l.relative ? noteFreq : 1.0;
  NoiseSource jitterRng(seed ^ 0xA5A5A5A5ull);
  for (int rep = 0; rep < l.repeatCount; ++rep) {
    double t0 = l.start + rep * l.repeatInterval;
    double mul = mulBase * std::pow(l.repeatPitch, rep);
    if (l.repeatSpread > 0.0) mul *= std::pow(2.0, l.repeatSpread * jitterRng.Next() / 12.0);
    if (l.repeatJitter > 0.0 && rep > 0) t0 += l.repeatJitter * jitterRng.Next();
    t0 = std::max(0.0, t0);
    double dur;
    // An explicit dur wins; otherwise a played note lasts its gate plus the release, such as 0.4 +
    // 0.05 = 0.45 s, and a recipe's layer runs to the end of the sound.
    if (l.dur >= 0.0) dur = l.dur;
    else if (gate >= 0.0) dur = gate + (l.hasEnv ? l.env.release : 0.0);
    else dur = total - t0;
    // The gate time handed to the envelope. Without a played note it is set so that the release
    // ends with the event: a dur of 0.5 and a release of 0.1 give 0.4.
    double g8 = gate >= 0.0 ? gate : (l.hasEnv ? dur - l.env.release : dur);
    if (l.dur >= 0.0 && gate >= 0.0) g8 = std::min(gate, dur);
    float eventGain = gain * DbToGain(l.gainDb + l.repeatGainDb * rep);
    int64_t first = offset + static_cast<int64_t>(std::llround(t0 * rate));
    int64_t count = static_cast<int64_t>(dur * rate);
    if (first >= out.Frames()) continue;
    count = std::min(count, out.Frames() - first);
    // Each repeat seeds its own noise, or the bursts of one layer would be identical copies.
    NoiseSource noise(seed + static_cast<uint64_t>(rep) * 7919u, l.noise);
    Biquad filters[4];
    const bool sweepFilter = l.cutoffEnd > 0.0;
    const double detune = std::pow(2.0, l.detuneCents / 1200.0);
    const double vibD = std::pow(2.0, l.vibDepth / 12.0) - 1.0;
    double phase = 0.0, phase2 = 0.25, modPhase = 0.0;
    for (int64_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      // The coefficients must be set on the first sample; a moving cutoff refreshes them every 16
      // samples, which spares a power and a filter setup on the others.
      if (l.filter != FilterType::None && (i == 0 || (sweepFilter && (i & 15) == 0))) {
        double k = dur > 0.0 ? t / dur : 0.0;
        double c = sweepFilter ? l.cutoff * std::pow(l.cutoffEnd / l.cutoff, k) : l.cutoff;
        for (int s = 0; s < l.filterStages; ++s) filters[s].Set(l.filter, c, l.q, rate);
      }
      double v;
      if (l.wave == Wave::Noise) {
        v = noise.Next();
      } else {
        double f = FreqAt(l, t, dur, mul);
        // Uses t0 + t rather than t, so the vibrato runs on across repeats instead of restarting
        // with each.
        if (l.vibRate > 0.0) f *= 1.0 + vibD * std::sin(2.0 * kPi * l.vibRate * (t0 + t));
        // Phase is counted in cycles and advanced sample by sample, so the waveform stays
        // continuous while the frequency moves.
        const double dt = f / rate;
        double pm = 0.0;
        if (l.fmRatio > 0.0) {
          double idx =
              l.fmIndexEnd >= 0.0 && dur > 0.0 ? l.fmIndex + (l.fmIndexEnd - l.fmIndex) * (t / dur) : l.fmIndex;
          // The index is in radians and the phase in cycles, hence the division: an index of 2
          // swings the phase by about 0.318 cycles each way.
          pm = idx * std::sin(2.0 * kPi * modPhase) / (2.0 * kPi);
          modPhase += f * l.fmRatio / rate;
        }
        v = WaveAt(l.wave, phase + pm, dt, l.duty);
        phase += dt;
        if (l.detuneCents != 0.0) {
          v = 0.5 * (v + WaveAt(l.wave, phase2 + pm, dt * detune, l.duty));
          phase2 += dt * detune;
        }
      }
      float x = static_cast<float>(v);
      for (int s = 0; s < l.filterStages; ++s) x = filters[s].Process(x);
      // Dividing by tanh(drive) keeps full scale at 1 while quieter samples rise: with drive 2,
      // 0.5 becomes 0.762 / 0.964 = 0.79.
      if (l.drive > 0.0) x = static_cast<float>(std::tanh(l.drive * x) / std::tanh(l.drive));
      double g = 1.0;
      if (l.hasEnv) g = l.env.At(t, g8);
      if (l.tremRate > 0.0) {
        // The offset puts w at 0 at time zero, so the tremolo begins at its quietest. Raising w to
        // tremSharp narrows the pulse: at w = 0.5 a sharpness of 4 leaves 0.0625.
        double w = 0.5 + 0.5 * std::sin(2.0 * kPi * l.tremRate * (t0 + t) - 0.5 * kPi);
        g *= 1.0 - l.tremDepth + l.tremDepth * std::pow(w, l.tremSharp);
      }
      out.At(first + i, 0) += eventGain * static_cast<float>(g) * x;
    }
  }
}

SoundBuffer RenderRecipe(const Recipe& recipe, int rate) {
  std::vector<Layer> layers = recipe.layers;
  int64_t loopFrames = 0, crossfadeFrames = 0, total;
  double loopSeconds = recipe.length;
  if (recipe.loop) {
    loopFrames = LoopFrames(recipe.length, rate);
    loopSeconds = static_cast<double>(loopFrames) / rate;
    crossfadeFrames = static_cast<int64_t>(recipe.crossfade * rate);
    total = 2 * loopFrames + crossfadeFrames;
    const double totalSeconds = static_cast<double>(total) / rate;
    for (Layer& l : layers) {
      // Every periodic part repeats a whole number of times in the loop.
      l.freq = SnapToLoop(l.freq, loopSeconds);
      // Sweeps and contours are dropped, as their last pitch would not meet the first at the seam.
      l.freqEnd = -1.0;
      l.points.clear();
      if (l.vibRate > 0.0) l.vibRate = SnapToLoop(l.vibRate, loopSeconds);
      if (l.tremRate > 0.0) l.tremRate = SnapToLoop(l.tremRate, loopSeconds);
      // Needs the already snapped freq. In a 1 s loop, 200 Hz with ratio 1.503 puts the modulator
      // at 300.6 Hz, which moves to 301, so the ratio becomes 1.505.
      if (l.fmRatio > 0.0) l.fmRatio = SnapToLoop(l.freq * l.fmRatio, loopSeconds) / l.freq;
      if (l.detuneCents != 0.0) {
        double f2 = SnapToLoop(l.freq * std::pow(2.0, l.detuneCents / 1200.0), loopSeconds);
        l.detuneCents = 1200.0 * std::log2(f2 / l.freq);
      }
      l.cutoffEnd = -1.0;
      l.fmIndexEnd = -1.0;
      if (l.repeatCount > 1 || l.hasEnv) {
        // Events repeat through both passes at a spacing that divides the loop.
        // A single event becomes one per loop.
        double interval = l.repeatCount > 1 ? l.repeatInterval : loopSeconds;
        // An interval of 0.3 s in a 1 s loop rounds 3.33 to 3 events, spaced 1/3 s apart.
        double n = std::max(1.0, std::round(loopSeconds / interval));
        l.repeatInterval = loopSeconds / n;
        l.repeatCount = static_cast<int>(std::ceil(totalSeconds / l.repeatInterval)) + 1;
        // Steps that grow with each repeat would make the second pass differ from the first.
        l.repeatPitch = 1.0;
        l.repeatGainDb = 0.0;
        l.repeatJitter = 0.0;
      }
    }
  } else {
    total = static_cast<int64_t>(std::ceil(recipe.length * rate));
  }
  SoundBuffer mix(rate, 1, total);
  const uint64_t seed = HashName(recipe.name);
  for (size_t i = 0; i < layers.size(); ++i) {
    // noteFreq is 1.0, so a relative layer's ratio counts as hertz here. The seed step gives each
    // layer different noise.
    RenderLayer(layers[i], 1.0, -1.0, static_cast<double>(total) / rate, seed + i * 104729u, mix, 0, 1.0f);
  }
  if (recipe.echoMix > 0.0 && recipe.echoTime > 0.0) {
    const size_t delay = static_cast<size_t>(recipe.echoTime * rate);
    // A ring in which each slot is read one delay after it was written, just before it is
    // overwritten. It holds at least one sample, or the modulo below would divide by zero.
    std::vector<float> line(std::max<size_t>(delay, 1), 0.0f);
    size_t pos = 0;
    float damp = 0.0f;
    for (int64_t i = 0; i < mix.Frames(); ++i) {
      float d = line[pos];
      damp = d * (1.0f - static_cast<float>(recipe.echoDamp)) + damp * static_cast<float>(recipe.echoDamp);
      float x = mix.At(i, 0);
      // Damping smooths only what is fed back, so later echoes grow duller. With mix and feedback
      // at 0.3 and no damping, a click of 1 returns at 0.3, then at 0.09.
      line[pos] = x + damp * static_cast<float>(recipe.echoFeedback);
      pos = (pos + 1) % line.size();
      mix.At(i, 0) = x + static_cast<float>(recipe.echoMix) * d;
    }
  }
  if (recipe.highPass > 0.0) HighPass(mix, recipe.highPass, 2);
  if (recipe.lowPass > 0.0) LowPass(mix, recipe.lowPass, 2);
  // The filters have already run over the whole mix; starting them on the cut loop would put their
  // settling at the seam.
  SoundBuffer out = recipe.loop ? ExtractLoop(mix, loopFrames, crossfadeFrames) : std::move(mix);
  if (recipe.loop) RotateToZeroCrossing(out);
  RemoveDc(out);
  if (!recipe.loop) Fade(out, recipe.fadeIn, recipe.fadeOut);
  if (recipe.loop) {
    // A loop is a steady bed: levelled by loudness, under a generous peak ceiling.
    NormalizeLoudness(out, recipe.maxLoudness < 0.0 ? recipe.maxLoudness : kLoopLoudness, kLoopPeakCeiling);
  } else {
    NormalizePeak(out, recipe.peakDb);
    // Nothing stands out and nothing gets lost: a one-shot's loudness stays between the floor
    // and the ceiling, as far as its peak allows.
    const double ceiling = recipe.maxLoudness < 0.0 ? recipe.maxLoudness : kOneShotLoudnessCeiling;
    const double loudness = Loudness(out);
    if (loudness > ceiling) {
      ApplyGain(out, DbToGain(ceiling - loudness));
    } else if (loudness < kOneShotLoudnessFloor) {
      // The lift stops where the peak reaches its ceiling: a loudness of -30 asks for 6 dB, but a
      // peak at -5 leaves room for 2, so 2 dB are applied. A peak already above -3 means no lift,
      // and no cut either.
      const double room = kOneShotPeakCeiling - GainToDb(Peak(out));
      ApplyGain(out, DbToGain(std::min(kOneShotLoudnessFloor - loudness, std::max(0.0, room))));
    }
  }
  return out;
}

}  // namespace soundgen
