/*
 * Decodes a Vorbis file held in memory into a sliding window of floats. The constructor opens the
 * decoder, seeks and fills the first window; after that Ensure slides the window forward and Fill
 * tops it up. The window's start and length say which frames can be read. The decoder reads the
 * clip's own bytes without copying them, so the clip must outlive the stream.
 */
#include "platform/audio/audio_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr int64_t kWindowFrames = 8192;

struct Memory {
  const uint8_t* data;
  size_t size;
  size_t pos;
};
// Stands in for fread: a request past the end is cut to the bytes left, and a result of 0 tells
// the decoder that the file is over.
size_t Read(void* ptr, size_t size, size_t count, void* src) {
  auto* m = static_cast<Memory*>(src);
  size_t n = std::min(size * count, m->size - m->pos);
  std::memcpy(ptr, m->data + m->pos, n);
  m->pos += n;
  return size ? n / size : 0;
}
int Seek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(src);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                          : static_cast<ogg_int64_t>(m->size);
  if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(m->size)) return -1;
  m->pos = static_cast<size_t>(base + offset);
  return 0;
}
long Tell(void* src) { return static_cast<long>(static_cast<Memory*>(src)->pos); }
}  // namespace

struct AudioStream::Decoder {
  Memory memory;
  OggVorbis_File vf;
  bool open = false;
  // ov_clear is for a decoder that opened; after a failed open there is nothing of ours to clear.
  ~Decoder() {
    if (open) ov_clear(&vf);
  }
};

AudioStream::AudioStream(const AudioClip& clip, double startFrame)
    : decoder_(std::make_unique<Decoder>()), channels_(clip.channels()) {
  window_.assign(static_cast<size_t>(kWindowFrames * channels_), 0.0f);
  const auto& bytes = clip.encoded();
  decoder_->memory = {bytes.data(), bytes.size(), 0};
  // The close callback is null because the bytes belong to the clip.
  ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  if (ov_open_callbacks(&decoder_->memory, &decoder_->vf, nullptr, 0, callbacks) != 0) return;
  decoder_->open = true;
  int64_t start = std::clamp<int64_t>(static_cast<int64_t>(startFrame), 0, std::max<int64_t>(clip.samples() - 1, 0));
  if (start > 0 && ov_pcm_seek(&decoder_->vf, start) != 0) return;
  windowStart_ = start;
  ok_ = true;
  Fill(false);  // the first window now, so the audio thread starts with data
}

AudioStream::~AudioStream() = default;

void AudioStream::Fill(bool loop) {
  while (windowFrames_ < kWindowFrames && !ended_) {
    float** pcm = nullptr;
    int section = 0;
    long want = static_cast<long>(kWindowFrames - windowFrames_);
    long n = ov_read_float(&decoder_->vf, &pcm, static_cast<int>(std::min<long>(want, 4096)), &section);
    // A hole is a gap in the data, not the end: decoding goes on with what follows.
    if (n == OV_HOLE) continue;
    if (n <= 0) {
      // The end of the file (or damage past the checked start): go round again, or stop.
      if (loop && n == 0 && ov_pcm_seek(&decoder_->vf, 0) == 0) continue;
      ended_ = true;
      break;
    }
    const int fileChannels = ov_info(&decoder_->vf, section) ? ov_info(&decoder_->vf, section)->channels : 1;
    // Appends after the frames already held. A mono file is copied to both channels of a stereo
    // window.
    float* dst = &window_[static_cast<size_t>(windowFrames_ * channels_)];
    for (long i = 0; i < n; ++i) {
      dst[i * channels_] = pcm[0][i];
      if (channels_ == 2) dst[i * channels_ + 1] = fileChannels >= 2 ? pcm[1][i] : pcm[0][i];
    }
    windowFrames_ += n;
  }
}

void AudioStream::Ensure(int64_t first, bool loop) {
  if (!ok_) return;
  // Interpolation needs first and first + 1. With frames 0 to 8191 held, first = 8190 returns
  // here; first = 8191 moves that one frame to the front and decodes 8191 more behind it.
  if (first + 1 < windowStart_ + windowFrames_) return;
  if (ended_ && !loop) return;
  // Keep from first on, then decode the rest of the window.
  int64_t keep = std::max<int64_t>(0, windowStart_ + windowFrames_ - first);
  if (keep > 0 && first > windowStart_) {
    std::memmove(window_.data(), &window_[static_cast<size_t>((first - windowStart_) * channels_)],
                 static_cast<size_t>(keep * channels_) * sizeof(float));
  }
  // If first lies past the window nothing is kept, and the new window begins where decoding
  // stopped, since the decoder continues from there.
  windowStart_ = keep > 0 ? first : windowStart_ + windowFrames_;
  windowFrames_ = keep;
  // A short clip may hit its end in the constructor's Fill, or looping may be switched on late;
  // clearing the flag lets Fill seek back to 0.
  if (loop) ended_ = false;
  Fill(loop);
}

}  // namespace platform
