/*
 * Turns pointer positions on the screen into strokes on one paintable layer. A position goes
 * through the main camera into the world, then through the renderer's transform, pivot and flips
 * into layer pixels, where the shared controller's brush is stamped. Setup has to succeed before
 * strokes, base changes or result copies take effect, and PointerDown has to open a stroke before
 * PointerHeld can add to it. The stroke and stamp methods change the pixels first, then call
 * Render to upload them.
 */
#include "platform/paint/paint_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace platform::paint {

PaintController& PaintController::Get() {
  static PaintController controller;
  return controller;
}

std::shared_ptr<Texture> CopySpritePixels(const Sprite& sprite) {
  const Texture* tex = sprite.texture();
  int w = std::max(1, sprite.rect().width), h = std::max(1, sprite.rect().height);
  auto out = Texture::Create(w, h);
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return out;
  // The rectangle in the texture as it is now (an SVG may have been rasterised finer since).
  const Rect& uv = sprite.uv();
  float sx = uv.x * static_cast<float>(tex->width()), sy = uv.y * static_cast<float>(tex->height());
  // Each output pixel takes the texel under its centre, without blending. If a 100 pixel wide
  // sprite now covers 200 texels, kx is 2: x = 0 reads sx + 1, x = 1 reads sx + 3.
  float kx = uv.width * static_cast<float>(tex->width()) / static_cast<float>(w);
  float ky = uv.height * static_cast<float>(tex->height()) / static_cast<float>(h);
  const Color32* src = tex->data();
  Color32* dst = out->data();
  for (int y = 0; y < h; ++y) {
    int ty = std::clamp(static_cast<int>(sy + (static_cast<float>(y) + 0.5f) * ky), 0, tex->height() - 1);
    for (int x = 0; x < w; ++x) {
      int tx = std::clamp(static_cast<int>(sx + (static_cast<float>(x) + 0.5f) * kx), 0, tex->width() - 1);
      dst[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          src[static_cast<size_t>(ty) * static_cast<size_t>(tex->width()) + static_cast<size_t>(tx)];
    }
  }
  out->MarkAllChanged();
  return out;
}

bool PaintManager::Setup(SpriteRenderer* renderer, SpriteRenderer* clip, std::shared_ptr<Texture> base) {
  if (!renderer || !renderer->sprite) {
    Log::Error("paint: a layer needs a renderer with a picture");
    return false;
  }
  renderer_ = renderer;
  std::shared_ptr<Sprite> own = renderer->sprite;
  // A base of another size is passed over for a copy of the sprite's own pixels, so Setup still
  // succeeds.
  bool fits = base && base->width() == own->rect().width && base->height() == own->rect().height;
  baseTexture_ = fits ? std::move(base) : CopySpritePixels(*own);
  layer_.Reset(baseTexture_.get(), 0, 0);
  if (clip && clip->sprite) {
    auto shape = CopySpritePixels(*clip->sprite);
    layer_.SetClip(shape.get());
  } else {
    // Without a clip renderer the base picture's own shape is the limit, so paint stays off its
    // transparent pixels.
    layer_.SetClip(baseTexture_.get());
  }
  shown_ = Sprite::Create(layer_.result(), own->pivot(), own->pixelsPerUnit());
  shown_->name = own->name;
  renderer->sprite = shown_;
  return true;
}

void PaintManager::Deactivate() {
  PointerUp();
  active_ = false;
}

bool PaintManager::SetBaseTexture(std::shared_ptr<Texture> tex) {
  if (!tex || !IsSetup()) return false;
  if (tex->width() != layer_.width() || tex->height() != layer_.height()) {
    Log::Error("paint: a base picture of ", tex->width(), "x", tex->height(), " does not fit a layer of ",
               layer_.width(), "x", layer_.height());
    return false;
  }
  // SetBase drops the undo steps, so the open stroke ends here as well: PointerHeld is ignored
  // until the next PointerDown.
  stroking_ = false;
  layer_.SetBase(*tex);
  baseTexture_ = std::move(tex);
  return true;
}

void PaintManager::Render() { layer_.Render(); }

std::shared_ptr<Texture> PaintManager::GetResultTexture() const {
  if (!IsSetup()) return nullptr;
  return layer_.CopyResult();
}

Vector3 PaintManager::PaintObjectPosition() const {
  SpriteRenderer* r = renderer_.Get();
  return r ? r->transform().position() : transform().position();
}

float PaintManager::PixelsPerWorldUnit() const {
  SpriteRenderer* r = renderer_.Get();
  if (!r || !shown_) return 100.0f;
  float scale = std::fabs(r->transform().lossyScale().x);
  // 100 pixels per unit at scale 2 give 50 layer pixels per world unit, so a brush of 0.3 units is
  // 15 pixels wide. The floor keeps a zero scale from dividing by zero.
  return shown_->pixelsPerUnit() / std::max(1e-4f, scale);
}

BrushSettings PaintManager::CurrentBrush() const {
  const PaintController& c = PaintController::Get();
  BrushSettings b;
  b.tool = c.tool;
  b.texture = c.brushTexture;
  b.size = std::max(1.0f, c.size * PixelsPerWorldUnit());
  b.hardness = c.hardness;
  b.colour = c.colour;
  return b;
}

bool PaintManager::ScreenToLayer(Vector2 screen, Vector2& out) const {
  Camera* cam = Camera::main();
  if (!cam) return false;
  Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return WorldToLayer({w.x, w.y}, out);
}

bool PaintManager::WorldToLayer(Vector2 world, Vector2& out) const {
  SpriteRenderer* r = renderer_.Get();
  if (!r || !shown_) return false;
  Vector2 local = r->transform().InverseTransformPoint(world);
  Vector2 size = shown_->size();
  if (size.x <= 0.0f || size.y <= 0.0f) return false;
  float fx = local.x / size.x + shown_->pivot().x;
  float fy = local.y / size.y + shown_->pivot().y;
  if (r->flipX) fx = 1.0f - fx;
  if (r->flipY) fy = 1.0f - fy;
  // Sprite y runs up and layer y down, hence 1 - fy. For a 2 x 2 unit sprite with a centred pivot
  // and a 200 x 200 layer, local (0.5, 0.5) gives fx = fy = 0.75, so pixel (150, 50).
  out = {fx * static_cast<float>(layer_.width()), (1.0f - fy) * static_cast<float>(layer_.height())};
  return true;
}

Vector2 PaintManager::LayerToWorld(Vector2 pixel) const {
  SpriteRenderer* r = renderer_.Get();
  if (!r || !shown_) return transform().TransformPoint({0, 0});
  float fx = pixel.x / static_cast<float>(std::max(1, layer_.width()));
  float fy = 1.0f - pixel.y / static_cast<float>(std::max(1, layer_.height()));
  // WorldToLayer's steps run backwards here, so the flip comes off before the pivot is subtracted.
  if (r->flipX) fx = 1.0f - fx;
  if (r->flipY) fy = 1.0f - fy;
  Vector2 size = shown_->size();
  Vector2 local{(fx - shown_->pivot().x) * size.x, (fy - shown_->pivot().y) * size.y};
  return r->transform().TransformPoint(local);
}

bool PaintManager::IsInBounds(Vector2 screen) const {
  Vector2 p;
  if (!ScreenToLayer(screen, p)) return false;
  // A plain cast would turn -0.4 into 0 and count a point just outside the edge as inside; floor
  // gives -1.
  return layer_.Covers(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

void PaintManager::PointerDown(Vector2 screen, float pressure) {
  if (!active_ || !IsSetup()) return;
  Vector2 p;
  if (!ScreenToLayer(screen, p)) return;
  // Closes a stroke that had no pointer-up, so that it does not run on into the new one.
  PointerUp();
  stroking_ = true;
  carried_ = 0.0f;
  last_ = p;
  BrushSettings b = CurrentBrush();
  if (b.tool != PaintTool::BrushSampler) layer_.BeginStep();
  layer_.Stamp(p.x, p.y, pressure, b);
  Render();
}

void PaintManager::PointerHeld(Vector2 screen, float pressure) {
  if (!active_ || !stroking_) return;
  Vector2 p;
  if (!ScreenToLayer(screen, p)) return;
  BrushSettings b = CurrentBrush();
  if (b.tool == PaintTool::BrushSampler) {
    layer_.Stamp(p.x, p.y, pressure, b);
  } else {
    // A 15 pixel brush at a strokeSpacing of 0.2 is stamped every 3 pixels. carried_ takes the
    // distance left over into the next segment, so the spacing stays even however the pointer's
    // path is cut up.
    float spacing = std::max(1.0f, b.size * PaintController::Get().strokeSpacing);
    carried_ = layer_.Line(last_.x, last_.y, p.x, p.y, spacing, pressure, b, carried_);
  }
  last_ = p;
  Render();
}

void PaintManager::PointerUp() {
  if (!stroking_) return;
  stroking_ = false;
  layer_.EndStep();
}

void PaintManager::DrawStamp(Vector2 screen, float pressure) {
  if (!active_ || !IsSetup()) return;
  Vector2 p;
  if (!ScreenToLayer(screen, p)) return;
  layer_.Stamp(p.x, p.y, pressure, CurrentBrush());
  Render();
}

void PaintManager::BeginStep() {
  if (IsSetup()) layer_.BeginStep();
}

void PaintManager::EndStep() { layer_.EndStep(); }

bool PaintManager::Undo() {
  // Undo during a stroke also ends it; later PointerHeld calls do nothing until a new PointerDown.
  stroking_ = false;
  bool done = layer_.Undo();
  if (done) Render();
  return done;
}

void PaintManager::OnDestroy() { renderer_ = nullptr; }

}  // namespace platform::paint
