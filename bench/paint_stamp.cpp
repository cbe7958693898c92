// One brush stamp and the upload of the region it changed, at a vehicle body's texture size
// (512 x 256), as the garage paints at every step of a finger: our paint kit (a soft round stamp
// into the layer, clipped to the body's shape, the changed box uploaded to the renderer's copy)
// against a bare pixel loop doing the same stamp into a plain buffer and SDL_UpdateTexture of
// the same box. The stamps walk along a stroke so every one changes fresh pixels.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/paint/paint_layer.h"
#include "platform/render/render_device.h"
#include "platform/render/texture.h"
#include "ratio_reporter.h"

using namespace platform;

namespace {

constexpr int kWidth = 512, kHeight = 256;
constexpr float kBrush = 40.0f;  // pixels across, a finger on a phone
constexpr float kHardness = 0.5f;

std::shared_ptr<Texture> Body() {
  // A rounded body: opaque inside an ellipse, clear outside.
  auto t = Texture::Create(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      float dx = (x - kWidth * 0.5f) / (kWidth * 0.5f), dy = (y - kHeight * 0.5f) / (kHeight * 0.5f);
      t->SetPixel(x, y, dx * dx + dy * dy < 1.0f ? Color32{120, 90, 200, 255} : Color32{0, 0, 0, 0});
    }
  return t;
}

void Where(int i, float& x, float& y) {
  x = 60.0f + static_cast<float>((i * 7) % 390);
  y = 70.0f + static_cast<float>((i * 3) % 110);
}

void BM_StampUpload_Ours(benchmark::State& state) {
  RenderDevice::OpenOffscreen(64, 64);
  RenderDevice::SetDrawsFromPixels(false);
  auto body = Body();
  paint::PaintLayer layer;
  layer.Reset(body.get(), 0, 0);
  layer.SetClip(body.get());
  layer.result()->Bind();  // the renderer's copy, as a drawn layer has one
  paint::BrushSettings brush;
  brush.size = kBrush;
  brush.hardness = kHardness;
  brush.colour = {232, 71, 59, 255};
  int i = 0;
  layer.BeginStep();  // a stroke's stamps, as a finger paints them
  for (auto _ : state) {
    float x, y;
    Where(i++, x, y);
    benchmark::DoNotOptimize(layer.Stamp(x, y, 1.0f, brush));
    layer.Render();
  }
  layer.EndStep();
  RenderDevice::SetDrawsFromPixels(true);
  RenderDevice::Close();
}

void BM_StampUpload_Bare(benchmark::State& state) {
  RenderDevice::OpenOffscreen(64, 64);
  SDL_Renderer* r = RenderDevice::Renderer();
  SDL_Texture* gpu = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  auto body = Body();
  std::vector<Color32> px(body->data(), body->data() + kWidth * kHeight);
  std::vector<uint8_t> clip(px.size());
  for (size_t k = 0; k < px.size(); ++k) clip[k] = px[k].a;
  SDL_UpdateTexture(gpu, nullptr, px.data(), kWidth * 4);
  const float cr = 232, cg = 71, cb = 59;
  int i = 0;
  for (auto _ : state) {
    float cx, cy;
    Where(i++, cx, cy);
    float rad = kBrush * 0.5f;
    int x0 = std::max(0, static_cast<int>(std::floor(cx - rad))),
        y0 = std::max(0, static_cast<int>(std::floor(cy - rad)));
    int x1 = std::min(kWidth, static_cast<int>(std::ceil(cx + rad))),
        y1 = std::min(kHeight, static_cast<int>(std::ceil(cy + rad)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        float dx = (x + 0.5f - cx) / rad, dy = (y + 0.5f - cy) / rad;
        float d = std::sqrt(dx * dx + dy * dy);
        if (d >= 1.0f) continue;
        float a = d <= kHardness ? 1.0f : (1.0f - d) / (1.0f - kHardness);
        size_t k = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
        a *= clip[k] / 255.0f;
        if (a <= 0.0f) continue;
        Color32& p = px[k];
        p.r = static_cast<uint8_t>(p.r + (cr - p.r) * a);
        p.g = static_cast<uint8_t>(p.g + (cg - p.g) * a);
        p.b = static_cast<uint8_t>(p.b + (cb - p.b) * a);
      }
    SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    SDL_UpdateTexture(gpu, &box, &px[static_cast<size_t>(y0) * kWidth + static_cast<size_t>(x0)], kWidth * 4);
    benchmark::DoNotOptimize(px.data());
  }
  SDL_DestroyTexture(gpu);
  RenderDevice::Close();
}

BENCHMARK(BM_StampUpload_Ours);
BENCHMARK(BM_StampUpload_Bare);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, [](const std::string&, double ours, double bare) {
    return bench::Format("%.2f us per stamp and upload (bare %.2f us), at %.0f x 256", ours / 1000.0, bare / 1000.0,
                         kWidth);
  });
}
