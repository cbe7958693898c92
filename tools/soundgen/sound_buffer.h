// A block of PCM in floats, interleaved, at one rate: what every stage of the generator passes on.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

struct SoundBuffer {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;  // frames * channels values

  SoundBuffer() = default;
  SoundBuffer(int rate, int channels, int64_t frames)
      : rate(rate), channels(channels), samples(static_cast<size_t>(frames * channels), 0.0f) {}

  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
  double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
  float& At(int64_t frame, int channel) { return samples[static_cast<size_t>(frame * channels + channel)]; }
  float At(int64_t frame, int channel) const { return samples[static_cast<size_t>(frame * channels + channel)]; }
};

inline float DbToGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }
inline double GainToDb(double gain) { return gain > 1e-12 ? 20.0 * std::log10(gain) : -240.0; }

}  // namespace soundgen
