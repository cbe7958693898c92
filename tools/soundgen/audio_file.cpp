/*
 * Converts sound between interleaved float samples in a SoundBuffer and WAV or Ogg Vorbis files.
 * The writers build the complete file in a byte vector and pass it to one shared helper that puts
 * it on disk, so nothing is opened for writing until encoding has finished. The WAV reader does
 * the opposite, loading the whole file and then walking its chunks, while the Ogg reader decodes
 * block by block through vorbisfile. The error pointer is written without a null check, so callers
 * must pass a real string.
 */
#include "soundgen/audio_file.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace soundgen {

namespace {

// WAV stores numbers low byte first, and shifting instead of copying memory gives that order on
// any machine.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::ofstream f(path, std::ios::binary);
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    *error = "write failed: " + path;
    return false;
  }
  return true;
}

}  // namespace

bool WriteWav(const std::string& path, const SoundBuffer& buffer, WavFormat format, std::string* error) {
  const bool fl = format == WavFormat::Float32;
  const uint32_t bytesPerSample = fl ? 4 : 2;
  const uint32_t dataSize = static_cast<uint32_t>(buffer.samples.size() * bytesPerSample);
  std::vector<uint8_t> out;
  out.reserve(44 + dataSize);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte tag and size field: 44 header bytes plus data minus 8.
  // For 100 stereo 16-bit frames, dataSize is 400 and this is 436.
  Put32(out, 36 + dataSize);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, fl ? 3 : 1);
  Put16(out, static_cast<uint32_t>(buffer.channels));
  Put32(out, static_cast<uint32_t>(buffer.rate));
  Put32(out, static_cast<uint32_t>(buffer.rate) * buffer.channels * bytesPerSample);
  Put16(out, buffer.channels * bytesPerSample);
  Put16(out, bytesPerSample * 8);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataSize);
  for (float s : buffer.samples) {
    if (fl) {
      uint32_t bits;
      std::memcpy(&bits, &s, 4);
      Put32(out, bits);
    } else {
      // Clamping comes before scaling because a louder sample would not fit in 16 bits. 1.0
      // becomes 32767 and -1.0 becomes -32767.
      float c = std::clamp(s, -1.0f, 1.0f);
      auto v = static_cast<int16_t>(std::lround(c * 32767.0f));
      Put16(out, static_cast<uint16_t>(v));
    }
  }
  return WriteBytes(path, out, error);
}

bool ReadWav(const std::string& path, SoundBuffer* buffer, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    *error = path + ": not a WAV file";
    return false;
  }
  // Zeros make a file without a fmt chunk fail the layout check after the loop.
  int fmtTag = 0, channels = 0, rate = 0, bits = 0;
  size_t pos = 12;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    size_t size = Get32(chunk + 4);
    size_t body = pos + 8;
    // espeak-ng writes 0x7fffffff-ish sizes when streaming; clamp to what is there.
    size = std::min(size, bytes.size() - body);
    // size is already clamped to the file's end, so requiring 16 also guarantees that the fields
    // read below exist.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      fmtTag = static_cast<int>(Get16(bytes.data() + body));
      channels = static_cast<int>(Get16(bytes.data() + body + 2));
      rate = static_cast<int>(Get32(bytes.data() + body + 4));
      bits = static_cast<int>(Get16(bytes.data() + body + 14));
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = bytes.data() + body;
      dataSize = size;
    }
    // Chunks start on even offsets, so an odd one has a pad byte: size 5 moves on by 6.
    pos = body + size + (size & 1);
  }
  if (!data || channels < 1 || channels > 2 || rate <= 0 ||
      !((fmtTag == 1 && bits == 16) || (fmtTag == 3 && bits == 32))) {
    *error = path + ": unsupported WAV layout (16-bit PCM or 32-bit float, mono or stereo)";
    return false;
  }
  buffer->rate = rate;
  buffer->channels = channels;
  buffer->samples.clear();
  const size_t bytesPer = static_cast<size_t>(bits / 8);
  // Drops a partial frame at the end: 11 bytes of 16-bit stereo give 5 samples, then 2 frames, so
  // count is 4.
  const size_t count = dataSize / bytesPer / channels * channels;
  buffer->samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * bytesPer;
    if (fmtTag == 1) {
      buffer->samples[i] = static_cast<int16_t>(Get16(p)) / 32768.0f;
    } else {
      uint32_t b = Get32(p);
      float v;
      std::memcpy(&v, &b, 4);
      buffer->samples[i] = v;
    }
  }
  return true;
}

bool WriteOgg(const std::string& path, const SoundBuffer& buffer, float quality, std::string* error) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, buffer.channels, buffer.rate, quality) != 0) {
    // Only vi exists at this point, so it is all that needs clearing.
    vorbis_info_clear(&vi);
    *error = "vorbis encoder refused the settings";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "busyroad soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // Without a slash, find_last_of returns npos and adding 1 wraps to 0, which keeps the whole
  // path.
  std::string stem = path.substr(path.find_last_of('/') + 1);
  ogg_stream_init(&os, static_cast<int>(std::hash<std::string>{}(stem)&0x7fffffff));

  std::vector<uint8_t> out;
  auto writePage = [&](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  {
    // A Vorbis stream opens with these three header packets in this order. The flush below ends
    // their page early so that audio starts on a fresh one.
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);
  }
  const int64_t frames = buffer.Frames();
  const int64_t chunk = 4096;
  int64_t done = 0;
  bool eos = false;
  // 10000 frames go in as 4096, 4096 and 1808; the next pass has n = 0 and tells the encoder that
  // the input has ended.
  while (!eos) {
    int64_t n = std::min(chunk, frames - done);
    if (n > 0) {
      float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (int64_t i = 0; i < n; ++i)
        for (int c = 0; c < buffer.channels; ++c) in[c][i] = buffer.At(done + i, c);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        ogg_page og;
        while (ogg_stream_pageout(&os, &og) != 0) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n <= 0 && !eos) {
      // Everything is in; flush what is left.
      ogg_page og;
      while (ogg_stream_flush(&os, &og) != 0) writePage(og);
      eos = true;
    }
  }
  // Teardown runs against the order of setup, as vd and vb still refer to vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return WriteBytes(path, out, error);
}

bool ReadOgg(const std::string& path, SoundBuffer* buffer, std::string* error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = "cannot open " + path;
    return false;
  }
  OggVorbis_File vf;
  if (ov_open_callbacks(f, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
    // vorbisfile takes over f only when the open succeeds, so here it must be closed by hand.
    std::fclose(f);
    *error = path + ": not an OGG Vorbis stream";
    return false;
  }
  vorbis_info* vi = ov_info(&vf, -1);
  buffer->rate = static_cast<int>(vi->rate);
  buffer->channels = vi->channels;
  buffer->samples.clear();
  int section = 0;
  while (true) {
    float** pcm = nullptr;
    // n counts frames per channel and may be below 4096; 0 is the end and a negative value an
    // error. On an error, buffer keeps what was decoded so far.
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    if (n < 0) {
      ov_clear(&vf);
      *error = path + ": corrupt OGG data";
      return false;
    }
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < buffer->channels; ++c) buffer->samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);  // closes f
  return true;
}

}  // namespace soundgen
