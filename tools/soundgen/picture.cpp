/*
 * Draws a clip as a waveform over a spectrogram and writes images as PNG without a compression
 * library. DrawClip fills an Image from the first channel, using Fft for the spectrum, and Tile
 * can lay several images out on one sheet. WritePng packs the pixels into chunks: Stored wraps
 * them in a valid but uncompressed zlib stream, and Chunk adds length and checksum. WritePicture
 * joins drawing and writing for a single clip.
 */
#include "soundgen/picture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <vector>

#include "soundgen/dsp.h"

namespace soundgen {

namespace {

// CRC-32 by table, the table being filled on the first call. The final inversion is left to the
// caller, so a result can be passed back in as crc to continue over more data.
uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xffffffffu) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    ready = true;
  }
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return crc;
}

// Most significant byte first, as both PNG fields and the zlib checksum require.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  // Type and data are joined because the checksum covers both, while the length written before
  // them counts the data alone.
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc(body.data(), body.size()) ^ 0xffffffffu);
}

// Uncompressed zlib stream ("stored" deflate blocks).
std::vector<uint8_t> Stored(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t pos = 0;
  // The body runs at least once, so empty input still gets the final block that a deflate stream
  // must have.
  do {
    // A stored block has a 16-bit length: 70000 bytes become blocks of 65535 and 4465, and only
    // the second is marked last.
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n & 0xff));
    z.push_back(static_cast<uint8_t>(n >> 8));
    // The length is repeated with its bits inverted, which decoders compare with the first copy.
    z.push_back(static_cast<uint8_t>(~n & 0xff));
    z.push_back(static_cast<uint8_t>((~n >> 8) & 0xff));
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the raw bytes, not of the blocks, closes the stream.
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  return z;
}

// In-place radix-2 transform without scaling; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the input in bit-reversed order, with j as the reversed i: for 8 points, 1 swaps with 4
  // and 3 with 6. The test i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> wl(std::cos(-2 * kPi / len), std::sin(-2 * kPi / len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
      for (size_t j = 0; j < len / 2; ++j) {
        auto u = a[i + j], v = a[i + j + len / 2] * w;
        a[i + j] = u + v;
        a[i + j + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

}  // namespace

Image DrawClip(const SoundBuffer& clip, int width, int height) {
  Image img;
  img.width = width;
  img.height = height;
  const int waveH = height / 3, spectrumH = height - waveH;
  img.rgb.assign(static_cast<size_t>(width * height * 3), 16);
  auto set = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t i = static_cast<size_t>((y * width + x) * 3);
    img.rgb[i] = r;
    img.rgb[i + 1] = g;
    img.rgb[i + 2] = b;
  };
  const int64_t frames = clip.Frames();
  // An empty clip gives the plain background.
  if (frames == 0) return img;
  // Waveform: min and max of each column, first channel; grid at 0 and +-0.5.
  for (int x = 0; x < width; ++x) {
    set(x, waveH / 2, 60, 60, 70);
    set(x, waveH / 4, 40, 40, 50);
    set(x, 3 * waveH / 4, 40, 40, 50);
    // At least one frame per column, even when the clip has fewer frames than the picture has
    // columns: with 100 frames over 400 columns, column 5 covers frame 1 alone.
    int64_t a = frames * x / width, b = std::max(a + 1, frames * (x + 1) / width);
    // Starting from 0 makes each bar touch the centre line, even where the samples are all on one
    // side.
    float lo = 0, hi = 0;
    for (int64_t i = a; i < b && i < frames; ++i) {
      lo = std::min(lo, clip.At(i, 0));
      hi = std::max(hi, clip.At(i, 0));
    }
    int y0 = static_cast<int>((0.5f - 0.5f * hi) * (waveH - 1)),
        y1 = static_cast<int>((0.5f - 0.5f * lo) * (waveH - 1));
    for (int y = y0; y <= y1; ++y) set(x, y, 120, 220, 140);
  }
  // Spectrogram: 1024-point Hann frames, 0 to 11 kHz, dB from -90 to 0 under the loudest bin.
  const size_t n = 1024;
  const double top = 11025.0;
  std::vector<double> db(static_cast<size_t>(width * spectrumH));
  double maxDb = -300.0;
  std::vector<std::complex<double>> a(n);
  for (int x = 0; x < width; ++x) {
    int64_t centre = frames * x / width;
    for (size_t i = 0; i < n; ++i) {
      int64_t k = centre - static_cast<int64_t>(n / 2) + static_cast<int64_t>(i);
      double s = (k >= 0 && k < frames) ? clip.At(k, 0) : 0.0;
      a[i] = s * (0.5 - 0.5 * std::cos(2 * kPi * i / (n - 1)));
    }
    Fft(a);
    for (int y = 0; y < spectrumH; ++y) {
      // The top row is 11025 Hz and the bottom row 0 Hz.
      double f = top * (spectrumH - 1 - y) / (spectrumH - 1);
      // At 44100 Hz the top row reads bin 256; the cap at n / 2 keeps low sample rates from
      // reading past the Nyquist bin.
      size_t bin = std::min(n / 2, static_cast<size_t>(f * n / clip.rate));
      double v = 10.0 * std::log10(std::norm(a[bin]) + 1e-20);
      // Levels are stored first and coloured in a second pass, because the loudest bin is known
      // only once every column is done.
      db[static_cast<size_t>(x * spectrumH + y)] = v;
      maxDb = std::max(maxDb, v);
    }
  }
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < spectrumH; ++y) {
      // A bin 45 dB under the loudest gives 0.5; 90 dB or more under gives 0.
      double v = std::clamp((db[static_cast<size_t>(x * spectrumH + y)] - maxDb + 90.0) / 90.0, 0.0, 1.0);
      set(x, waveH + y, static_cast<uint8_t>(255 * std::pow(v, 1.5)), static_cast<uint8_t>(200 * v * v),
          static_cast<uint8_t>(90 + 120 * v * (1 - v)));
    }
  // The row formula turned round: at height 340 the wave takes 113 rows and the line falls on row
  // 113 + 62 = 175.
  const int line8k = waveH + static_cast<int>((1.0 - 8000.0 / top) * (spectrumH - 1));
  for (int x = 0; x < width; x += 3) set(x, line8k, 255, 255, 255);
  return img;
}

Image Tile(const std::vector<Image>& images, int columns, int gap) {
  Image out;
  if (images.empty() || columns <= 0) return out;
  const int w = images[0].width, h = images[0].height;
  // Rounds up, so 7 images in 3 columns take 3 rows. Cells have the size of the first image:
  // larger ones are cropped, smaller ones leave background showing.
  const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
  out.width = columns * w + (columns + 1) * gap;
  out.height = rows * h + (rows + 1) * gap;
  out.rgb.assign(static_cast<size_t>(out.width * out.height * 3), 70);
  for (size_t k = 0; k < images.size(); ++k) {
    const int ox = gap + static_cast<int>(k % columns) * (w + gap),
              oy = gap + static_cast<int>(k / columns) * (h + gap);
    for (int y = 0; y < h && y < images[k].height; ++y)
      for (int x = 0; x < w && x < images[k].width; ++x)
        for (int c = 0; c < 3; ++c)
          out.rgb[static_cast<size_t>(((oy + y) * out.width + ox + x) * 3 + c)] =
              images[k].rgb[static_cast<size_t>((y * images[k].width + x) * 3 + c)];
  }
  return out;
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(image.height * (image.width * 3 + 1)));
  for (int y = 0; y < image.height; ++y) {
    // Each PNG row begins with its filter type; 0 means the bytes are stored unfiltered.
    raw.push_back(0);
    raw.insert(raw.end(), image.rgb.begin() + y * image.width * 3, image.rgb.begin() + (y + 1) * image.width * 3);
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(image.width));
  Put32(ihdr, static_cast<uint32_t>(image.height));
  // 8 bits per channel, RGB, then the standard compression and filter methods and no interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", Stored(raw));
  Chunk(png, "IEND", {});
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Also catches a file that could not be opened, since writing to it leaves the stream failed.
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool WritePicture(const std::string& path, const SoundBuffer& clip, int width, std::string* error) {
  return WritePng(path, DrawClip(clip, width, 340), error);
}

}  // namespace soundgen
