/*
 * Turns WAV or Ogg Vorbis bytes into clips of one or two channels at the file's own sample rate.
 * Decode picks the format from the first bytes; a WAV is converted to interleaved floats by SDL,
 * and an Ogg is read through memory callbacks that stand in for a file. A long Ogg may instead be
 * kept encoded, with only its start decoded as a test. Failures give back null, with the reason in
 * *error when the caller passed one.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace platform {

// The division drops a trailing part of a frame and the resize cuts samples_ to match: 5 samples
// on 2 channels give 2 frames and 4 samples. Members are initialised in the order the class
// declares them, so channels_ must come before frames_, and frames_ before samples_, which empties
// the argument.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(frequency),
      frames_(static_cast<int64_t>(samples.size()) / channels_),
      samples_(std::move(samples)) {
  samples_.resize(static_cast<size_t>(frames_ * channels_));
}

// A streamed clip: the frame count has to be passed in, because it cannot be told from the size of
// the encoded bytes.
AudioClip::AudioClip(std::string name, int channels, int frequency, int64_t frames, std::vector<uint8_t> encoded)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(frequency),
      frames_(frames),
      encoded_(std::move(encoded)) {}

AudioClipPtr AudioClip::FromSamples(std::string name, int channels, int frequency, std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), channels, frequency, std::move(samples));
}

AudioClipPtr AudioClip::DecodeWav(const uint8_t* bytes, size_t size, const std::string& name, std::string* error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
    if (error) *error = std::string("not a readable WAV file: ") + (SDL_GetError());
    return nullptr;
  }
  // Mono stays mono and anything wider becomes stereo. The rate is the same on both sides of the
  // conversion, so nothing is resampled.
  int outChannels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  int rc = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, static_cast<Uint8>(outChannels),
                             spec.freq);
  if (rc < 0) {
    SDL_FreeWAV(buf);
    if (error) *error = std::string("unsupported WAV format: ") + (SDL_GetError());
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes of 16-bit
  // samples become 2000 bytes of floats.
  std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (rc > 0 && SDL_ConvertAudio(&cvt) != 0) {
    if (error) *error = std::string("cannot convert WAV samples: ") + (SDL_GetError());
    return nullptr;
  }
  // An rc of 0 means the samples already had the wanted format; no conversion ran to set len_cvt,
  // and the byte count is still len.
  int outBytes = rc > 0 ? cvt.len_cvt : static_cast<int>(len);
  std::vector<float> samples(static_cast<size_t>(outBytes) / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  if (samples.empty()) {
    if (error) *error = "WAV file has no samples";
    return nullptr;
  }
  return FromSamples(name, outChannels, spec.freq, std::move(samples));
}

namespace {

struct MemoryStream {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// Follows fread: gives back the number of whole items read, fewer near the end and 0 at it. The
// subtraction cannot wrap because pos never passes size, a rule SeekMem keeps too.
size_t ReadMem(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  size_t want = size * count;
  size_t n = std::min(want, s->size - s->pos);
  std::memcpy(ptr, s->data + s->pos, n);
  s->pos += n;
  return size ? n / size : 0;
}

// A target outside the data is refused and leaves pos as it was. The end itself is allowed, since
// vorbisfile seeks there to find the length.
int SeekMem(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->pos)
                                          : static_cast<ogg_int64_t>(s->size);
  ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(s->size)) return -1;
  s->pos = static_cast<size_t>(to);
  return 0;
}

long TellMem(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

const char* VorbisError(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not Vorbis data";
    case OV_EBADHEADER: return "bad Vorbis header";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EREAD: return "read error";
    case OV_EFAULT: return "decoder fault";
    case OV_HOLE: return "interruption in the data";
    case OV_EBADLINK: return "bad link in the stream";
    default: return "corrupt Ogg Vorbis data";
  }
}

}  // namespace

namespace {
// Whether the last Ogg page in the bytes is whole and marks the end of its stream: a file cut
// short (or a page garbled at its end) has no such page, though its first pages still decode.
bool OggEndsItsStream(const uint8_t* bytes, size_t size) {
  // Searches backwards from the last place where a 27-byte page header fits, so the first match is
  // the last page. The caller makes sure of those 27 bytes; the test for 0 inside the loop stops
  // at from wrapping.
  for (size_t at = size >= 27 ? size - 27 : 0;; --at) {
    if (std::memcmp(bytes + at, "OggS", 4) == 0 && bytes[at + 4] == 0) {
      size_t segments = bytes[at + 26];
      if (at + 27 + segments > size) return false;
      size_t body = 0;
      for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
      // The segment table adds up to the body length, and the page must end exactly at the last
      // byte. With two segments of 255 and 10 the page takes 27 + 2 + 265 = 294 bytes. Bit 0x04 is
      // the end-of-stream flag.
      return at + 27 + segments + body == size && (bytes[at + 5] & 0x04) != 0;
    }
    if (at == 0) return false;
  }
}
}  // namespace

AudioClipPtr AudioClip::DecodeOgg(const uint8_t* bytes, size_t size, const std::string& name, std::string* error,
                                  bool allowStreaming) {
  if (size < 27 || !OggEndsItsStream(bytes, size)) {
    if (error) *error = "Ogg file cut short or damaged: its last page does not end the stream";
    return nullptr;
  }
  MemoryStream stream{bytes, size, 0};
  // There is no close callback, as the bytes belong to the caller; ov_clear frees only the
  // decoder's own state.
  ov_callbacks callbacks{ReadMem, SeekMem, nullptr, TellMem};
  OggVorbis_File vf;
  int rc = ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks);
  if (rc != 0) {
    if (error) *error = std::string("not a readable Ogg Vorbis file: ") + (VorbisError(rc));
    return nullptr;
  }
  vorbis_info* info = ov_info(&vf, -1);
  int channels = info ? info->channels : 0;
  int rate = info ? static_cast<int>(info->rate) : 0;
  if (channels < 1 || rate <= 0) {
    ov_clear(&vf);
    if (error) *error = "Ogg Vorbis file without a stream";
    return nullptr;
  }
  int outChannels = channels >= 2 ? 2 : 1;
  std::vector<float> samples;
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  // A negative total is an error code, not a length; it fails this test and the file is decoded in
  // full.
  if (allowStreaming && total > static_cast<ogg_int64_t>(kStreamSeconds * rate)) {
    // Streamed: check that the start decodes, keep the file.
    int section = 0;
    float** pcm = nullptr;
    long n = 0;
    for (int tries = 0; tries < 64 && n == 0; ++tries) n = ov_read_float(&vf, &pcm, 1024, &section);
    ov_clear(&vf);
    if (n <= 0) {
      if (error) *error = std::string("corrupt Ogg Vorbis data: ") + VorbisError(static_cast<int>(n));
      return nullptr;
    }
    return std::make_shared<const AudioClip>(name, outChannels, rate, static_cast<int64_t>(total),
                                             std::vector<uint8_t>(bytes, bytes + size));
  }
  if (total > 0) samples.reserve(static_cast<size_t>(total) * outChannels);
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    if (n < 0) {
      // A hole is a gap in the data, not the end of it: the next read carries on after it, and the
      // clip comes out shorter.
      if (n == OV_HOLE) continue;
      ov_clear(&vf);
      if (error) *error = std::string("corrupt Ogg Vorbis data: ") + (VorbisError(static_cast<int>(n)));
      return nullptr;
    }
    // A chained stream may change its layout; each link is read with its own channel count.
    vorbis_info* li = ov_info(&vf, section);
    int ch = li ? li->channels : channels;
    // The clip keeps the layout of the first link, since its channel count is fixed. In a stereo
    // clip a mono link is doubled onto both sides; in a mono clip only the first channel of a
    // stereo link is used.
    for (long i = 0; i < n; ++i) {
      if (outChannels == 1) {
        samples.push_back(pcm[0][i]);
      } else {
        samples.push_back(pcm[0][i]);
        samples.push_back(ch >= 2 ? pcm[1][i] : pcm[0][i]);
      }
    }
  }
  ov_clear(&vf);
  if (samples.empty()) {
    if (error) *error = "Ogg Vorbis file has no samples";
    return nullptr;
  }
  return FromSamples(name, outChannels, rate, std::move(samples));
}

AudioClipPtr AudioClip::Decode(const uint8_t* bytes, size_t size, const std::string& name, std::string* error,
                               bool allowStreaming) {
  // The content decides, not the name. allowStreaming matters for Ogg alone; a WAV is decoded
  // whole whatever its length.
  if (size >= 4 && std::memcmp(bytes, "RIFF", 4) == 0) return DecodeWav(bytes, size, name, error);
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return DecodeOgg(bytes, size, name, error, allowStreaming);
  if (error) *error = size == 0 ? "empty file" : "neither a WAV nor an Ogg Vorbis file";
  return nullptr;
}

}  // namespace platform
