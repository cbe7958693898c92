// A sound as the mixer plays it: decoded PCM in floats, interleaved, one or two channels, at the
// rate it was recorded (the mixer resamples per voice). Clips are immutable once made and shared
// between sources through AudioClipPtr.
//
// Long Ogg Vorbis clips (music) are streamed: the clip keeps the compressed file, and each voice
// that plays it decodes its own way through it as it goes (data() is then null). A decoded
// half-minute stereo track would take 10 MB; streamed it takes its file size.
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
  // A streamed clip over an Ogg Vorbis file of frames sample frames.
  AudioClip(std::string name, int channels, int frequency, int64_t frames, std::vector<uint8_t> encoded);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Length in sample frames (one value per channel each).
  int64_t samples() const { return frames_; }
  // Length in seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
  // Null for a streamed clip.
  const float* data() const { return streamed() ? nullptr : samples_.data(); }
  bool streamed() const { return !encoded_.empty(); }
  const std::vector<uint8_t>& encoded() const { return encoded_; }
  size_t SizeBytes() const { return samples_.size() * sizeof(float) + encoded_.size(); }

  // Ogg clips longer than this are streamed (unless decoding is forced).
  static constexpr float kStreamSeconds = 8.0f;

  static AudioClipPtr FromSamples(std::string name, int channels, int frequency, std::vector<float> samples);

  // Decoders. Null on failure, with the reason in *error. Safe on any thread.
  static AudioClipPtr DecodeWav(const uint8_t* bytes, size_t size, const std::string& name, std::string* error);
  static AudioClipPtr DecodeOgg(const uint8_t* bytes, size_t size, const std::string& name, std::string* error,
                                bool allowStreaming = true);
  // Picks the decoder from the data's signature ("RIFF" or "OggS").
  static AudioClipPtr Decode(const uint8_t* bytes, size_t size, const std::string& name, std::string* error,
                             bool allowStreaming = true);

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int64_t frames_;
  std::vector<float> samples_;
  std::vector<uint8_t> encoded_;
};

}  // namespace platform
