// Draws the video banner's built-in clip: a little red car drives across green hills under a
// smiling sun, its wheels turning, and the clip loops without a jump. "dusk" draws the same scene
// at evening with a blue car: a clip that tells itself apart from the built-in one (a stand-in
// for a downloaded promotion in tests and tools).
//
//   clipgen OUT.mp4 [seconds] [dusk]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/video/video_writer.h"

namespace {

constexpr int W = 384, H = 216, kFps = 25;
constexpr float kPi = 3.14159265f;

struct Px {
  uint8_t* p;
  void Set(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    uint8_t* q = p + (static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4;
    q[0] = static_cast<uint8_t>(rgb >> 16);
    q[1] = static_cast<uint8_t>(rgb >> 8);
    q[2] = static_cast<uint8_t>(rgb);
    q[3] = 255;
  }
  void Disc(float cx, float cy, float r, uint32_t rgb) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
      for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, rgb);
  }
  void Box(float x0, float y0, float x1, float y1, uint32_t rgb) {
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) Set(x, y, rgb);
  }
};

bool g_dusk = false;

void Draw(int frame, int frames, uint8_t* rgba) {
  Px px{rgba};
  float t = static_cast<float>(frame) / static_cast<float>(frames);  // 0..1 over the loop
  for (int y = 0; y < H; ++y) {
    float k = static_cast<float>(y) / H;
    uint32_t r = static_cast<uint32_t>(127 + 80 * k), g = static_cast<uint32_t>(211 + 30 * k), b = 247;
    if (g_dusk)
      r = static_cast<uint32_t>(120 + 120 * k), g = static_cast<uint32_t>(70 + 90 * k),
      b = static_cast<uint32_t>(160 - 40 * k);
    for (int x = 0; x < W; ++x) px.Set(x, y, (r << 16) | (g << 8) | b);
  }
  // The sun, breathing a little.
  float sunR = 24 + 2 * std::sin(t * 2 * kPi * 2);
  px.Disc(320, 44, sunR + 6, 0xFFE9A0);
  px.Disc(320, 44, sunR, 0xFFC83D);
  px.Disc(312, 40, 2.5f, 0x3B4252);
  px.Disc(328, 40, 2.5f, 0x3B4252);
  for (int a = 0; a < 12; ++a) {
    float ang = kPi * (0.15f + 0.7f * static_cast<float>(a) / 11.0f);
    px.Disc(320 + 9 * std::cos(ang), 47 + 6 * std::sin(ang), 1.2f, 0x3B4252);
  }
  // Hills scrolling by once a loop.
  for (int x = 0; x < W; ++x) {
    float u = (static_cast<float>(x) / W + t) * 2 * kPi;
    int top = static_cast<int>(150 + 12 * std::sin(u) + 6 * std::sin(2 * u + 1));
    for (int y = top; y < H; ++y) px.Set(x, y, y < top + 4 ? 0x6CC04A : 0x4FA83D);
  }
  px.Box(0, 176, W, 196, 0x5B6470);
  for (int i = 0; i < 8; ++i) {
    float x = std::fmod(static_cast<float>(i) * 48 - t * 384 + 384, 384.0f);
    px.Box(x, 185, x + 24, 188, 0xF5F5F5);
  }
  // The car bobs on its springs; its wheels turn.
  float bob = 2 * std::sin(t * 2 * kPi * 6);
  float cx = 170;
  uint32_t body = g_dusk ? 0x2F6FDE : 0xE84A3C;
  px.Box(cx - 52, 146 + bob, cx + 52, 170 + bob, body);
  px.Box(cx - 28, 126 + bob, cx + 24, 148 + bob, body);
  px.Box(cx - 22, 130 + bob, cx - 2, 146 + bob, 0xBFE8FF);
  px.Box(cx + 2, 130 + bob, cx + 18, 146 + bob, 0xBFE8FF);
  px.Box(cx + 46, 152 + bob, cx + 52, 158 + bob, 0xFFE28A);
  for (float wx : {cx - 30.0f, cx + 30.0f}) {
    px.Disc(wx, 172, 13, 0x2E3440);
    px.Disc(wx, 172, 6, 0xD8DEE9);
    float ang = -t * 2 * kPi * 8;
    px.Disc(wx + 9 * std::cos(ang), 172 + 9 * std::sin(ang), 2.5f, 0xD8DEE9);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: clipgen OUT.mp4 [seconds] [dusk]\n");
    return 2;
  }
  float seconds = argc > 2 ? std::strtof(argv[2], nullptr) : 4.0f;
  g_dusk = argc > 3 && std::string(argv[3]) == "dusk";
  if (!(seconds > 0 && seconds <= 60)) {
    std::fprintf(stderr, "clipgen: seconds must be above 0 and at most 60\n");
    return 2;
  }
  platform::VideoWriterOptions o;
  o.width = W;
  o.height = H;
  o.fps = kFps;
  o.frames = std::max(1, static_cast<int>(seconds * kFps));
  o.bitRate = 500000;
  std::string error;
  int frames = o.frames;
  if (!platform::WriteVideo(
          argv[1], o, [frames](int i, uint8_t* px) { Draw(i, frames, px); }, &error)) {
    std::fprintf(stderr, "clipgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
