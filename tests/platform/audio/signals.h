// Test signals and measurements shared by the audio tests.
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace audio_test {

inline platform::AudioClipPtr Tone(float hz, float seconds, int rate = 48000, float amplitude = 0.5f,
                                   bool cosine = false) {
  // The length is truncated to whole frames: a loop is seamless only if seconds * rate comes out
  // as a whole number of periods.
  int n = static_cast<int>(seconds * rate);
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) {
    // The phase is computed from i in double precision, not added up step by step, so long tones
    // do not drift.
    double ph = 2.0 * std::numbers::pi * hz * i / rate;
    s[i] = static_cast<float>(amplitude * (cosine ? std::cos(ph) : std::sin(ph)));
  }
  return platform::AudioClip::FromSamples("tone", 1, rate, std::move(s));
}

// With a constant signal each output sample is the value times the gain, so tests can read volumes
// directly and looping adds no step of its own.
inline platform::AudioClipPtr Constant(float value, int frames, int rate = 48000) {
  return platform::AudioClip::FromSamples("dc", 1, rate, std::vector<float>(frames, value));
}

// Frequency of the left channel of interleaved stereo, from its rising zero crossings.
inline double MeasureHz(const std::vector<float>& stereo, int rate) {
  int frames = static_cast<int>(stereo.size() / 2);
  int first = -1, last = -1, crossings = 0;
  for (int i = 1; i < frames; ++i) {
    // One strict and one inclusive comparison count a crossing once even when a sample is exactly
    // zero.
    if (stereo[2 * (i - 1)] < 0.0f && stereo[2 * i] >= 0.0f) {
      if (first < 0) first = i;
      last = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  // n crossings enclose n - 1 periods: crossings at frames 100, 200 and 300 at 48000 Hz give 2 *
  // 48000 / 200 = 480 Hz.
  return (crossings - 1) * static_cast<double>(rate) / (last - first);
}

// Measures the left channel. The from argument counts frames, not floats, and a start at or past
// the end gives 0.
inline double Rms(const std::vector<float>& stereo, size_t from = 0) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = from * 2; i < stereo.size(); i += 2, ++n) sum += stereo[i] * stereo[i];
  return n ? std::sqrt(sum / n) : 0.0;
}

// WAV fields are little-endian, so the low byte goes first: 0x1234 is stored as 34 12.
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xff);
  b.push_back(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}

// A PCM WAV file of 16-bit (bits 16) or unsigned 8-bit (bits 8) samples, interleaved.
inline std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate, int bits) {
  int bytesPer = bits / 8;
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * bytesPer);
  std::vector<uint8_t> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows it: 4 bytes of WAVE, 8 + 16 of the fmt chunk and the 8-byte
  // data header make 36.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<uint16_t>(channels));
  Put32(b, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame below: 22050 Hz, two channels and 16 bits give 88200
  // and 4.
  Put32(b, static_cast<uint32_t>(rate * channels * bytesPer));
  Put16(b, static_cast<uint16_t>(channels * bytesPer));
  Put16(b, static_cast<uint16_t>(bits));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (float f : samples) {
    // Going through int16_t keeps the sign in two's complement: -0.5 rounds to -16384 and is
    // stored as 0xC000. Samples must lie within -1 to 1 to fit.
    if (bits == 16) Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(f * 32767.0f))));
    else b.push_back(static_cast<uint8_t>(std::lround(f * 127.0f) + 128));
  }
  return b;
}

// An Ogg Vorbis file of the given interleaved samples, made with libvorbisenc.
inline std::vector<uint8_t> MakeOgg(const std::vector<float>& samples, int channels, int rate) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  ogg_packet header, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  // The page points into libogg's own buffers, which later calls reuse, so its bytes are copied
  // out at once.
  auto emit = [&] {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  while (ogg_stream_flush(&os, &og)) emit();
  // The flush above has closed the header pages, so audio starts on a fresh page, as Ogg Vorbis
  // requires.
  size_t frames = samples.size() / channels;
  size_t at = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min<size_t>(1024, frames - at);
    if (n == 0) {
      // Writing zero frames tells the encoder that the input has ended; it then marks the last
      // packet, and the page carrying that mark ends the outer loop. 4000 frames go in as 1024
      // three times, 928, then 0.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      // libvorbis takes one array per channel, so the interleaved samples are split here.
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) buf[c][i] = samples[(at + i) * channels + c];
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          emit();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // Torn down in reverse order of set-up, because the block and the encoder state refer to the
  // vorbis_info cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace audio_test
