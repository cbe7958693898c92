// One voice's way through a streamed clip: a Vorbis decoder over the clip's file and a window of
// decoded frames. Made and freed on the main thread (opening a decoder allocates); read on the
// audio thread, where it only decodes into the window it already has.
//
// Frames are counted on an endless line when looping (frame n is the clip's frame 0 again), so the
// window runs across the loop's seam and interpolation sees no jump there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

class AudioStream {
 public:
  // Positioned at startFrame. Check ok() afterwards.
  AudioStream(const AudioClip& clip, double startFrame);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;
  bool ok() const { return ok_; }

  // --- audio thread ---------------------------------------------------------------------------
  // Makes frames first and first + 1 readable (decoding ahead as needed). Frames only move forward.
  void Ensure(int64_t first, bool loop);
  // A frame's sample on channel c (0 or 1; a mono clip gives its one channel for both); silence
  // past the end of a clip that does not loop.
  float Sample(int64_t frame, int c) const {
    int64_t i = frame - windowStart_;
    if (i < 0 || i >= windowFrames_) return 0.0f;
    return window_[static_cast<size_t>(i * channels_ + (c < channels_ ? c : 0))];
  }
  // The voice wrapped its position back by frames: count the window from there too.
  void Rebase(int64_t frames) { windowStart_ -= frames; }

 private:
  struct Decoder;
  void Fill(bool loop);

  std::unique_ptr<Decoder> decoder_;
  bool ok_ = false;
  bool ended_ = false;  // a non-looping stream decoded its last frame
  int channels_;
  std::vector<float> window_;  // kWindowFrames x channels
  int64_t windowStart_ = 0;    // the first frame in the window
  int64_t windowFrames_ = 0;   // frames in the window
};

}  // namespace platform
