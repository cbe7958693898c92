// A sound as data: layers of oscillators or noise, each with its pitch, envelope, modulation and
// filter, mixed and finished (echo, master filters, level, fades). Recipes are read from JSON; the
// same layer model plays notes for the sequencer's instruments.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "soundgen/dsp.h"
#include "soundgen/sound_buffer.h"

namespace soundgen {

struct Layer {
  Wave wave = Wave::Sine;
  NoiseColour noise = NoiseColour::White;
  double freq = 440.0;                            // start frequency (or, with ratio, a multiple of the note)
  double freqEnd = -1.0;                          // end of the sweep; < 0 for none
  bool sweepExp = true;                           // exponential (musical) or linear sweep
  double sweepTime = -1.0;                        // seconds; < 0: the layer's duration
  std::vector<std::pair<double, double>> points;  // (time, frequency): a pitch contour
  bool relative = false;                          // frequencies are ratios of the note played (instruments)
  double duty = 0.5;
  double detuneCents = 0.0;  // a second voice this far apart (a chorus)
  // FM: a sine modulator at freq * fmRatio, phase index fmIndex (gliding to fmIndexEnd).
  double fmRatio = 0.0, fmIndex = 0.0, fmIndexEnd = -1.0;
  double vibRate = 0.0, vibDepth = 0.0;                     // Hz, semitones
  double tremRate = 0.0, tremDepth = 0.0, tremSharp = 1.0;  // Hz, 0..1, pulse sharpness
  FilterType filter = FilterType::None;
  double cutoff = 1000.0, cutoffEnd = -1.0, q = 0.7071;
  int filterStages = 1;
  Adsr env;
  bool hasEnv = false;
  double start = 0.0;
  double dur = -1.0;  // < 0: to the end of the sound (or the note's gate + release)
  double gainDb = 0.0;
  double drive = 0.0;  // soft saturation
  int repeatCount = 1;
  double repeatInterval = 0.1;
  double repeatPitch = 1.0;   // frequency factor from one repeat to the next
  double repeatGainDb = 0.0;  // level step from one repeat to the next
  double repeatSpread = 0.0;  // random pitch spread per repeat, semitones
  double repeatJitter = 0.0;  // random timing spread per repeat, seconds
};

// Levels of finished effects (dB; loudness as Loudness() measures it).
constexpr double kOneShotLoudnessCeiling = -16.0;
constexpr double kOneShotLoudnessFloor = -24.0;
constexpr double kOneShotPeakCeiling = -3.0;  // how far the floor may lift a peak
constexpr double kLoopLoudness = -24.0;
constexpr double kLoopPeakCeiling = -3.0;

struct Recipe {
  std::string name;
  double length = 0.5;
  double peakDb = -3.0;     // one-shots: the peak (then held between the loudness floor and ceiling)
  double lowPass = 6500.0;  // master low-pass; <= 0 for none
  // Master high-pass (24 dB/octave; also removes DC). Phones and tablets play little below
  // 200 Hz: a sub-bass only eats the headroom that the audible part needs.
  double highPass = 90.0;
  double echoTime = 0.0, echoFeedback = 0.0, echoMix = 0.0, echoDamp = 0.3;
  bool loop = false;
  double maxLoudness = 0.0;  // one-shots: loudness ceiling; loops: loudness; 0: the defaults above
  double crossfade = 0.06;   // loop seam blend, seconds
  double fadeIn = 0.004, fadeOut = 0.03;
  std::vector<Layer> layers;
};

// Parses one recipe; false with a message naming the recipe and field on bad data.
bool ParseRecipe(const std::string& name, const nlohmann::json& j, Recipe* recipe, std::string* error);
bool ParseLayer(const nlohmann::json& j, Layer* layer, std::string* error);

// Reads every recipe of a file {"sounds": {name: recipe, ...}} in file order.
bool LoadRecipes(const std::string& path, std::vector<Recipe>* recipes, std::string* error);

// Renders a finished clip (mono): mixed, echoed, filtered, levelled, faded; a loop's length is a
// whole number of cycles of each periodic part and its seam is crossfaded.
SoundBuffer RenderRecipe(const Recipe& recipe, int rate);

// Mixes one layer's events into out (mono) from frame offset. noteFreq scales relative
// frequencies; gate is how long a note holds (envelope sustain), < 0 for the layer's own length;
// seed picks the noise.
void RenderLayer(const Layer& layer, double noteFreq, double gate, double total, uint64_t seed, SoundBuffer& out,
                 int64_t offset, float gain);

// The loop length the renderer uses for a requested one: a whole number of frames.
int64_t LoopFrames(double seconds, int rate);
// A frequency moved to the nearest whole number of cycles in loopSeconds (at least one).
double SnapToLoop(double freq, double loopSeconds);

uint64_t HashName(const std::string& s);

}  // namespace soundgen
