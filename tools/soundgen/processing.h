// Whole-clip processing: levels, loudness, fades, filtering, resampling and loop seams.
#pragma once

#include <cstdint>

#include "soundgen/sound_buffer.h"

namespace soundgen {

float Peak(const SoundBuffer& b);
double Rms(const SoundBuffer& b);
// Mean of all samples (per channel averaged): a clip that is not centred on zero has a DC offset.
double DcOffset(const SoundBuffer& b);

// A loudness figure in dB, close in spirit to LUFS: a low-cut and presence-lift pre-filter, mean
// square over 400 ms blocks (75 % overlap), blocks 70 dB down and then 10 dB below the mean gated
// out. Clips shorter than a block are measured as one block.
double Loudness(const SoundBuffer& b);

void ApplyGain(SoundBuffer& b, float gain);
// Scales so that the peak is at peakDb (does nothing to silence).
void NormalizePeak(SoundBuffer& b, double peakDb);
// Scales to the loudness target, then lowers the level if the peak would pass peakCeilingDb.
void NormalizeLoudness(SoundBuffer& b, double targetDb, double peakCeilingDb);
// The share (0..1) of the clip's energy above freq, from Hann-windowed spectra of 2048 frames.
double ShareAbove(const SoundBuffer& b, double freq);

// A look-ahead peak limiter: wherever a sample would pass ceilingDb, the gain comes down smoothly
// over windowSeconds either side of it (no clipping, no click), elsewhere it stays 1.
void LimitPeaks(SoundBuffer& b, double ceilingDb, double windowSeconds);

// Raised-cosine fades at both ends, in seconds (clamped to half the clip).
void Fade(SoundBuffer& b, double inSeconds, double outSeconds);
// Butterworth-like low-pass of the given order (2 per biquad stage).
void LowPass(SoundBuffer& b, double cutoff, int stages = 1);
void HighPass(SoundBuffer& b, double cutoff, int stages = 1);
// Removes the mean (per channel).
void RemoveDc(SoundBuffer& b);

// Plays the clip faster by factor (pitch and formants up, shorter) with cubic interpolation.
SoundBuffer Resample(const SoundBuffer& b, double factor);
// Resamples to a new rate, keeping pitch.
SoundBuffer ConvertRate(const SoundBuffer& b, int rate);
// Cuts silence (below thresholdDb under the peak) at both ends, keeping a little margin.
void TrimSilence(SoundBuffer& b, double thresholdDb, double marginSeconds);
// Appends silence.
void Pad(SoundBuffer& b, double seconds);

// Turns a loop (which may start anywhere) so that it starts at its quietest upward zero crossing:
// a loop started from silence then does not click, and its seam stays where it was smooth.
void RotateToZeroCrossing(SoundBuffer& loop);

// How a spoken line is finished: sped up by shift (lifting pitch and formants: a smaller voice),
// high-passed (small speakers play little below 250 Hz: a voice's low fundamental would only take
// the headroom), gently low-passed, trimmed, faded and brought to a loudness; a line whose peaks
// would pass the ceiling at that loudness has them limited rather than the whole line lowered.
// A line that keeps less than minShareAbove250 of its energy above 250 Hz (a hummed "m" on a low
// fundamental) is finished again with the high-pass raised in steps, up to 300 Hz.
struct VoiceFinish {
  int rate = 22050;
  double shift = 1.0;
  double highPass = 90.0;  // Hz
  double presence = 0.0;   // a share of the line above 1.2 kHz mixed back in: clearer consonants
  double lowPass = 6000.0;
  double levelDb = -18.0;
  double peakCeilingDb = -2.5;  // the codec lifts a peak by up to a few tenths: the clip stays at -2 or under
  double minShareAbove250 = 0.0;
};
// Mono at finish.rate, whatever the input's rate and channels.
SoundBuffer FinishVoice(const SoundBuffer& raw, const VoiceFinish& finish);

// From a render of at least 2 * loopFrames + crossfadeFrames, the steady-state loop of loopFrames
// frames starting at loopFrames, its seam crossfaded with what follows the second pass, so that the
// last frame leads smoothly into the first.
SoundBuffer ExtractLoop(const SoundBuffer& render, int64_t loopFrames, int64_t crossfadeFrames);

}  // namespace soundgen
