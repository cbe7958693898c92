// A sound as the mixer plays it: decoded PCM in floats, interleaved, one or two channels, at the
// rate it was recorded (the mixer resamples per voice). Clips are immutable once made and shared
// between sources through AudioClipPtr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // samples holds frames * channels values in -1..1; channels is 1 or 2.
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Length in sample frames (one value per channel each).
  int64_t samples() const { return frames_; }
  // Length in seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
  const float* data() const { return samples_.data(); }
  size_t SizeBytes() const { return samples_.size() * sizeof(float); }

  static AudioClipPtr FromSamples(std::string name, int channels, int frequency,
                                  std::vector<float> samples);

  // Decoders. Null on failure, with the reason in *error. Safe on any thread.
  static AudioClipPtr DecodeWav(const uint8_t* bytes, size_t size, const std::string& name,
                                std::string* error);
  static AudioClipPtr DecodeOgg(const uint8_t* bytes, size_t size, const std::string& name,
                                std::string* error);
  // Picks the decoder from the data's signature ("RIFF" or "OggS").
  static AudioClipPtr Decode(const uint8_t* bytes, size_t size, const std::string& name,
                             std::string* error);

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int64_t frames_;
  std::vector<float> samples_;
};

}  // namespace platform
