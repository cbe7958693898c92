// A full canvas in the software renderer at 1280x720: 300 images in grid, row and scroll-view
// layouts under canvas groups and a mask, laid out and drawn through our UI each frame, against a
// bare screen drawable submitting the very same quads (taken from the canvas's own layout), so
// the pixels drawn are the same and the ratio is the cost of the UI itself.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The bare reference: quads in screen pixels, one texture per run, as the canvas submits them.
class QuadList : public Drawable {
 public:
  struct Quad {
    Texture* texture;
    Vector2 corners[4];
    Rect uv;
    Color32 color;
  };
  std::vector<Quad> quads;
  Bounds GetBounds() const override { return {{kWidth * 0.5f, kHeight * 0.5f}, {kWidth * 0.5f, kHeight * 0.5f}}; }
  void Draw(DrawContext& ctx) override {
    for (const Quad& q : quads) ctx.SubmitQuad(q.texture, q.corners, q.uv, q.color);
  }
};

struct Scene {
  std::unique_ptr<World> world;
  Renderer2D* renderer = nullptr;
  Canvas* canvas = nullptr;
  std::vector<Image*> images;
  std::vector<std::shared_ptr<Sprite>> sprites;

  Scene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RenderDevice::OpenOffscreen(kWidth, kHeight);
    world = std::make_unique<World>();
    world->MakeCurrent();
    GameObject* camGo = world->CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    renderer = &world->GetSubsystem<Renderer2D>();
    renderer->autoPresent = false;
    const Color32 colours[] = {{255, 90, 95, 255}, {0, 166, 153, 255}, {123, 97, 255, 255}};
    for (auto c : colours) sprites.push_back(Sprite::Create(Texture::Create(64, 64, c)));
  }
  ~Scene() {
    world.reset();
    RenderDevice::Close();
  }

  Image* AddImage(Transform* parent, Vector2 size, int i) {
    RectTransform* rt = CreateUIElement("img", parent);
    rt->sizeDelta = size;
    Image* img = rt->gameObject().AddComponent<Image>();
    img->sprite = sprites[static_cast<size_t>(i) % sprites.size()];
    images.push_back(img);
    return img;
  }

  void BuildCanvas() {
    canvas = world->CreateGameObject("Canvas")->AddComponent<Canvas>();
    canvas->gameObject().AddComponent<CanvasScaler>();
    Transform* root = &canvas->transform();
    // A grid panel of 200 icons.
    RectTransform* grid = CreateUIElement("grid", root);
    grid->SetAnchors({0, 0}, {0.6f, 1});
    grid->sizeDelta = {};
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {80, 80};
    g->spacing = {8, 8};
    grid->gameObject().AddComponent<CanvasGroup>()->alpha = 0.9f;
    for (int i = 0; i < 200; ++i) AddImage(&grid->transform(), {80, 80}, i);
    // A column of 40 buttons.
    RectTransform* col = CreateUIElement("column", root);
    col->SetAnchors({0.62f, 0}, {0.75f, 1});
    col->sizeDelta = {};
    auto* v = col->gameObject().AddComponent<VerticalLayoutGroup>();
    v->spacing = 4;
    v->childControlWidth = true;
    for (int i = 0; i < 40; ++i) AddImage(&col->transform(), {0, 22}, i)->gameObject().AddComponent<Button>();
    // A masked scroll view of 60 items, half of them outside the view.
    RectTransform* view = CreateUIElement("view", root);
    view->SetAnchors({0.77f, 0.1f}, {0.98f, 0.9f});
    view->sizeDelta = {};
    view->gameObject().AddComponent<RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = CreateUIElement("content", &view->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    auto* list = content->gameObject().AddComponent<VerticalLayoutGroup>();
    list->fitToContent = true;
    list->spacing = 6;
    list->childControlWidth = true;
    scroll->content = content;
    for (int i = 0; i < 60; ++i) AddImage(&content->transform(), {0, 40}, i);
  }
};

void BM_CanvasFrame(benchmark::State& state) {
  Scene s;
  s.BuildCanvas();
  s.world->Frame(1.0f / 60.0f);
  for (auto _ : state) s.world->Frame(1.0f / 60.0f);
  state.counters["batches"] = s.renderer->stats().batches;
  state.counters["triangles"] = s.renderer->stats().triangles;
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMicrosecond);

// The same quads, clipped as the canvas clips them, submitted by one bare drawable.
void BM_BareQuadsFrame(benchmark::State& state) {
  Scene s;
  s.BuildCanvas();
  s.world->Frame(1.0f / 60.0f);
  auto* bare = s.world->CreateGameObject("bare")->AddComponent<QuadList>();
  bare->space = DrawSpace::Screen;
  RectTransform* view = s.canvas->transform().Find("view")->gameObject().GetComponent<RectTransform>();
  Vector2 vc[4];
  view->GetWorldCorners(vc);
  const Rect clip = Rect::MinMax(vc[0], vc[2]);
  for (size_t i = 0; i < s.images.size(); ++i) {
    Image* img = s.images[i];
    Vector2 c[4];
    img->rectTransform()->GetWorldCorners(c);
    Rect uv = img->sprite->uv();
    if (i >= 240) {  // the scroll view's items: cut to the mask as the canvas does
      Rect q = Rect::MinMax(c[0], c[2]);
      float x0 = std::max(q.xMin(), clip.xMin()), x1 = std::min(q.xMax(), clip.xMax());
      float y0 = std::max(q.yMin(), clip.yMin()), y1 = std::min(q.yMax(), clip.yMax());
      if (x1 <= x0 || y1 <= y0) continue;
      float v0 = uv.y + uv.height * (q.yMax() - y1) / q.height;
      float v1 = uv.y + uv.height * (q.yMax() - y0) / q.height;
      uv = {uv.x, v0, uv.width, v1 - v0};
      c[0] = {x0, y0};
      c[1] = {x1, y0};
      c[2] = {x1, y1};
      c[3] = {x0, y1};
    }
    // The grid's canvas group fades it to 0.9.
    Color col = img->color.WithAlpha(img->color.a * (i < 200 ? 0.9f : 1.0f));
    bare->quads.push_back({img->sprite->texture(), {c[0], c[1], c[2], c[3]}, uv, Color32(col)});
  }
  s.canvas->gameObject().SetActive(false);
  s.world->Frame(1.0f / 60.0f);
  for (auto _ : state) s.world->Frame(1.0f / 60.0f);
  state.counters["batches"] = s.renderer->stats().batches;
  state.counters["triangles"] = s.renderer->stats().triangles;
}
BENCHMARK(BM_BareQuadsFrame)->Unit(benchmark::kMicrosecond);

// Layout alone: the canvas's pass over its 300 elements, with no drawing.
void BM_CanvasLayout(benchmark::State& state) {
  Scene s;
  s.BuildCanvas();
  for (auto _ : state) s.canvas->ForceUpdateLayout();
  state.counters["graphics"] = s.canvas->graphicCount();
}
BENCHMARK(BM_CanvasLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
