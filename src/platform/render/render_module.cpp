// The render module: opens the window (or the offscreen surface with --headless), pumps the
// window's events and saves --screenshot frames. With --no-render it turns drawing off and on
// again only shortly before a screenshot is due. SVG pictures are rasterised when first drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/app/app_module.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_device.h"
#include "platform/render/render_module.h"
#include "platform/render/renderer2d.h"
#include "platform/render/screenshot.h"
#include "platform/render/soft_painter.h"
#include "platform/render/texture.h"
#include "platform/render/window_events.h"

namespace platform {

namespace WindowEvents {
namespace {
struct Entry {
  ListenerId id;
  Listener fn;
};
std::vector<Entry>& Listeners() {
  static std::vector<Entry> l;
  return l;
}
ListenerId nextId = 0;
}  // namespace
ListenerId AddListener(Listener listener) {
  Listeners().push_back({++nextId, std::move(listener)});
  return nextId;
}
void RemoveListener(ListenerId id) {
  auto& l = Listeners();
  l.erase(std::remove_if(l.begin(), l.end(), [id](const Entry& e) { return e.id == id; }), l.end());
}
void Dispatch(const SDL_Event& event) {
  auto& l = Listeners();
  for (size_t i = 0; i < l.size(); ++i) l[i].fn(event);
}
}  // namespace WindowEvents

namespace {

class RenderModule : public AppModule {
 public:
  const char* Name() const override { return "render"; }

  bool Start(World& world, const AppOptions& o) override {
    if (IMG_Init(IMG_INIT_PNG) == 0) Log::Warning("render: PNG support missing: ", IMG_GetError());
    if (TTF_WasInit() == 0 && TTF_Init() != 0) Log::Error("render: cannot start SDL_ttf: ", TTF_GetError());
    bool ok = o.headless ? RenderDevice::OpenOffscreen(o.width, o.height)
                         : RenderDevice::OpenWindow("Busy Road", o.width, o.height, o.vsync, !o.windowed);
    if (!ok) return false;
    SoftPainter::SetDefaultThreads(o.paintThreads);
    headless_ = o.headless;
    noRender_ = o.headless && o.noRender;
    // Pictures are rasterised when first drawn, if ever: scenes load many they never show (the
    // carousel's vehicles, tile pools), and a run that draws nothing rasterises nothing. The asset
    // check rasterises everything at once, to report what is broken.
    deferred_ = !o.checkAssets;
    if (deferred_) Texture::SetDeferSvgRasters(true);
    dir_ = o.screenshotDir;
    times_ = o.screenshotTimes;
    std::sort(times_.begin(), times_.end());
    every_ = o.screenshotEvery;
    if (!dir_.empty() && times_.empty() && every_ <= 0.0) every_ = 1.0;
    next_ = every_;
    Renderer2D& r = world.GetSubsystem<Renderer2D>();
    if (noRender_) r.drawing = ScreenshotSoon(world);
    if (!dir_.empty()) {
      World* w = &world;
      r.beforePresent = [this, w] { MaybeCapture(*w); };
    }
    return true;
  }

  bool PumpEvents(World& world) override {
    SDL_Event e;
    bool keepGoing = true;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) keepGoing = false;
      if (e.type == SDL_WINDOWEVENT &&
          (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        RenderDevice::RefreshOutputSize();
      }
      WindowEvents::Dispatch(e);
    }
    if (noRender_) world.GetSubsystem<Renderer2D>().drawing = ScreenshotSoon(world);
    return keepGoing;
  }

  void Shutdown(World& world) override {
    if (deferred_) Texture::SetDeferSvgRasters(false);
    if (auto* r = world.FindSubsystem<Renderer2D>()) r->beforePresent = nullptr;
    RenderDevice::Close();
    SoftPainter::SetDefaultThreads(0);
  }

 private:
  // Whether the coming frame is within a quarter second of a due screenshot: drawing starts a
  // little early so that pictures re-rasterised for the view are sharp when it is taken.
  bool ScreenshotSoon(World& world) const {
    if (dir_.empty()) return false;
    double next = 1e300;
    if (timeIndex_ < times_.size()) next = times_[timeIndex_];
    if (every_ > 0.0) next = std::min(next, next_);
    double step = std::max(static_cast<double>(world.time().deltaTime), 1.0 / 60.0);
    return next <= world.time().time + step + 0.25;
  }

  void MaybeCapture(World& world) {
    double t = world.time().time;
    bool due = false;
    while (timeIndex_ < times_.size() && times_[timeIndex_] <= t + 1e-6) {
      due = true;
      ++timeIndex_;
    }
    if (every_ > 0.0 && t + 1e-6 >= next_) {
      due = true;
      while (next_ <= t + 1e-6) next_ += every_;
    }
    if (!due) return;
    Screenshot::Capture(Screenshot::FrameFileName(dir_, ++count_, t));
  }

  bool headless_ = false;
  bool noRender_ = false;
  bool deferred_ = false;
  std::string dir_;
  std::vector<double> times_;
  size_t timeIndex_ = 0;
  double every_ = 0.0;
  double next_ = 0.0;
  int count_ = 0;
};

}  // namespace

std::unique_ptr<AppModule> MakeRenderModule() { return std::make_unique<RenderModule>(); }

}  // namespace platform
