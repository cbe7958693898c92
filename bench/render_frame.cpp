// A busy frame on the offscreen screen at 1280x720: 480 sprites over four textures, 10 hilly
// sprite shapes, 300 particle-like quads and a canvas-like overlay of screen quads, drawn through
// our renderer (sort, cull, batch, then the multi-threaded software painter) against bare SDL
// issuing the very same triangles with SDL_RenderGeometry into its software renderer (recorded
// from our frame drawn through SDL, so the pixels drawn are the same). The OneThread pair holds our
// painter to one thread.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/soft_painter.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape.h"

#include "ratio_reporter.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

std::shared_ptr<Texture> Disc(Color32 c, int size) {
  auto t = Texture::Create(size, size);
  float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      float d = std::sqrt(dx * dx + dy * dy);
      uint8_t a = d < r - 1 ? 255 : d < r ? static_cast<uint8_t>(255 * (r - d)) : 0;
      t->SetPixel(x, y, {c.r, c.g, c.b, a});
    }
  return t;
}

// Particles as one drawable of many quads, as an emitter submits them.
class QuadCloud : public Drawable {
 public:
  std::shared_ptr<Texture> texture;
  std::vector<Vertex> quads;
  Bounds box;
  Bounds GetBounds() const override { return box; }
  void Draw(DrawContext& ctx) override {
    ctx.SubmitQuads(texture.get(), quads.data(), static_cast<int>(quads.size() / 4));
  }
};

void AddQuad(std::vector<Vertex>& q, Vector2 c, Vector2 half, Color32 col) {
  q.push_back({{c.x - half.x, c.y - half.y}, col, {0, 1}});
  q.push_back({{c.x + half.x, c.y - half.y}, col, {1, 1}});
  q.push_back({{c.x + half.x, c.y + half.y}, col, {1, 0}});
  q.push_back({{c.x - half.x, c.y + half.y}, col, {0, 0}});
}

struct BusyScene {
  std::unique_ptr<World> world;
  Renderer2D* renderer = nullptr;
  std::vector<std::shared_ptr<Texture>> textures;

  explicit BusyScene(bool turned) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RenderDevice::OpenOffscreen(kWidth, kHeight);
    world = std::make_unique<World>();
    world->MakeCurrent();
    auto* cam = world->CreateGameObject("cam")->AddComponent<Camera>();
    cam->orthographicSize = 5.0f;
    renderer = &world->GetSubsystem<Renderer2D>();
    renderer->autoPresent = false;
    Color32 colours[4] = {{230, 80, 60, 255}, {250, 200, 40, 255}, {60, 160, 230, 255}, {120, 200, 90, 255}};
    for (Color32 c : colours) textures.push_back(Disc(c, 64));

    // Ten hills, back to front.
    for (int s = 0; s < 10; ++s) {
      auto* shape = world->CreateGameObject("hill")->AddComponent<SpriteShapeRenderer>();
      shape->sortingOrder = -100 + s;
      shape->baseY = -5.5f;
      shape->fillColor = Color::FromHex(0x5DAE4B + s * 0x030303);
      shape->edgeColor = Color::FromHex(0x8B5A2B);
      shape->edgeWidth = 0.3f;
      for (int i = 0; i <= 12; ++i) {
        float x = -10.0f + i * 1.7f;
        shape->spline.AddPoint({x, -2.0f + s * 0.2f + std::sin(i * 0.9f + s) * 0.8f});
        shape->spline.SetTangentMode(i, ShapeTangentMode::Continuous);
        shape->spline.SetRightTangent(i, {0.5f, 0.0f});
      }
    }
    // 480 sprites in 12 sorting orders, 40 of them off screen.
    uint32_t seed = 12345;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
    };
    for (int i = 0; i < 480; ++i) {
      auto* go = world->CreateGameObject("sprite");
      float x = i < 440 ? -8.5f + rnd() * 17.0f : 20.0f + rnd() * 10.0f;
      go->transform().SetPosition({x, -4.5f + rnd() * 9.0f});
      float angle = rnd() * 360.0f;
      if (turned) go->transform().SetRotation(angle);
      float sc = 0.4f + rnd() * 0.8f;
      go->transform().SetLocalScale({sc, sc, 1});
      auto* sr = go->AddComponent<SpriteRenderer>();
      sr->sprite = Sprite::Create(textures[static_cast<size_t>(i % 4)], {0.5f, 0.5f}, 64.0f);
      sr->sortingOrder = i / 40;
    }
    // 300 particles.
    auto* cloud = world->CreateGameObject("particles")->AddComponent<QuadCloud>();
    cloud->texture = textures[1];
    cloud->sortingOrder = 50;
    for (int i = 0; i < 300; ++i) {
      AddQuad(cloud->quads, {-6.0f + rnd() * 6.0f, rnd() * 4.0f}, {0.12f, 0.12f},
              {255, 255, 255, static_cast<uint8_t>(100 + rnd() * 155)});
    }
    cloud->box = Bounds::FromMinMax({-6.2f, -0.2f}, {0.2f, 4.2f});
    // A canvas: panels, buttons and icons in screen pixels.
    auto* canvas = world->CreateGameObject("canvas")->AddComponent<QuadCloud>();
    canvas->space = DrawSpace::Screen;
    canvas->texture = textures[2];
    for (int i = 0; i < 40; ++i) {
      AddQuad(canvas->quads, {80.0f + (i % 10) * 120.0f, 80.0f + (i / 10) * 170.0f}, {50, 50}, {255, 255, 255, 230});
    }
    canvas->box = Bounds::FromMinMax({0, 0}, {kWidth, kHeight});
  }
  ~BusyScene() {
    world.reset();
    RenderDevice::Close();
  }
};

void RunOurs(benchmark::State& state, bool turned) {
  BusyScene scene(turned);
  SDL_Renderer* r = RenderDevice::Renderer();
  for (auto _ : state) {
    scene.world->Frame(1.0f / 60.0f);
    SDL_RenderFlush(r);
  }
  const auto& st = scene.renderer->stats();
  state.counters["batches"] = st.batches;
  state.counters["triangles"] = st.triangles;
  state.counters["drawn"] = st.drawn;
  state.counters["culled"] = st.culled;
  state.counters["blits"] = st.blits;
}

// Bare: the batches our frame produced, replayed straight into SDL each frame (a blit of ours is
// replayed as the quad's two triangles, as bare SDL would draw it).
void RunBare(benchmark::State& state, bool turned) {
  RenderDevice::SetDrawsFromPixels(false);  // the batches as SDL gets them, with its textures
  BusyScene scene(turned);
  struct Batch {
    SDL_Texture* texture;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  std::vector<Batch> batches;
  scene.renderer->batchObserver = [&](SDL_Texture* t, const SDL_Vertex* v, int vn, const int* i, int in) {
    batches.push_back({t, std::vector<SDL_Vertex>(v, v + vn), std::vector<int>(i, i + in)});
  };
  scene.world->Frame(1.0f / 60.0f);
  scene.renderer->batchObserver = nullptr;
  SDL_Renderer* r = RenderDevice::Renderer();
  SDL_RenderFlush(r);
  int triangles = 0;
  for (auto& b : batches) triangles += static_cast<int>(b.indices.size() / 3);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 111, 195, 240, 255);
    SDL_RenderClear(r);
    for (auto& b : batches) {
      SDL_RenderGeometry(r, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                         static_cast<int>(b.indices.size()));
    }
    SDL_RenderFlush(r);
  }
  state.counters["batches"] = static_cast<double>(batches.size());
  state.counters["triangles"] = triangles;
  RenderDevice::SetDrawsFromPixels(true);
}

// Sprites turned every way: they are triangles for us and for SDL alike.
void BM_BusyFrame_Ours(benchmark::State& state) { RunOurs(state, true); }
void BM_BusyFrame_Bare(benchmark::State& state) { RunBare(state, true); }
// Upright sprites, as most of the game's are: our renderer copies them as rectangles.
void BM_BusyUprightFrame_Ours(benchmark::State& state) { RunOurs(state, false); }
void BM_BusyUprightFrame_Bare(benchmark::State& state) { RunBare(state, false); }
// Our painter held to one thread, as on a one-core machine (SDL's software renderer always is).
void BM_BusyUprightFrameOneThread_Ours(benchmark::State& state) {
  SoftPainter::SetDefaultThreads(1);
  RunOurs(state, false);
  SoftPainter::SetDefaultThreads(0);
}
void BM_BusyUprightFrameOneThread_Bare(benchmark::State& state) { RunBare(state, false); }
BENCHMARK(BM_BusyFrame_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyUprightFrame_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyUprightFrame_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyUprightFrameOneThread_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyUprightFrameOneThread_Bare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, [](const std::string&, double ours, double bare) {
    return bench::Format("our frame costs %.2f ms (bare %.2f ms)", ours, bare);
  });
}
