/*
 * Puts the garage's paint and stickers on the road vehicle. ApplyGarageWork makes the sticker
 * layer, gathers the separately drawn parts and calls SetPaintedTextures, which runs SetTexture
 * for each picture the session holds. SetTexture works on a copy: the parts take their blocks out
 * of it first, cutting holes where asked, and what remains becomes the body's or the sticker
 * layer's sprite.
 */
#include "garage/paint_texture_manager.h"

#include <algorithm>
#include <cstring>

#include "garage/kits_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/paint/paint_manager.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "shell/session_data.h"

namespace garage {

using namespace platform;

namespace {

// Both tests in CloneTexturePart are strict, so a mask pixel of exactly 8 keeps its paint but cuts
// no hole.
constexpr uint8_t kMaskAlpha = 8;  // 0.03 of full alpha

// The parts cut holes in the texture they are given, so the session's picture must not be passed
// to them directly.
std::shared_ptr<Texture> CopyOf(const Texture& t) {
  auto out = Texture::Create(t.width(), t.height());
  std::memcpy(out->data(), t.data(),
              static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * sizeof(Color32));
  out->MarkAllChanged();
  return out;
}

}  // namespace

bool CloneTextureController::CloneTexturePart(Texture& tex, bool isBase) {
  SpriteRenderer* r = isBase ? paintRend.Get() : stickersRend.Get();
  if (!r || !r->sprite) return false;
  // The part's own picture (its sprite's rectangle alone when it sits in an atlas) is the mask.
  std::shared_ptr<Texture> mask = paint::CopySpritePixels(*r->sprite);
  int w = mask->width(), h = mask->height();
  auto copy = Texture::Create(w, h);
  const Color32* m = static_cast<const Texture&>(*mask).data();
  Color32* c = copy->data();
  Color32* full = tex.data();
  // pos counts from the lower left; rows are stored from the top.
  int top = tex.height() - posY - h;
  RectInt changed{};
  for (int y = 0; y < h; ++y) {
    // With a picture 100 high, posY 10 and a part 20 high, top is 70, so part rows 0 to 19 read
    // picture rows 70 to 89.
    int ty = top + y;
    for (int x = 0; x < w; ++x) {
      int tx = posX + x;
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      bool inside = tx >= 0 && ty >= 0 && tx < tex.width() && ty < tex.height();
      if (!inside) {
        c[i] = {0, 0, 0, 0};  // beyond the full picture there is nothing to take
        continue;
      }
      Color32& b = full[static_cast<size_t>(ty) * static_cast<size_t>(tex.width()) + static_cast<size_t>(tx)];
      // Must come before the hole is cut: b refers to the full picture, and clearing its alpha
      // first would leave the part transparent.
      c[i] = b;
      // A mask alpha of 3 gives the part alpha 3 whatever the paint; a mask alpha of 200 keeps the
      // paint's own alpha.
      if (m[i].a < kMaskAlpha) c[i].a = m[i].a;
      else if (m[i].a > kMaskAlpha && isSetHole) b.a = 0;
    }
  }
  copy->MarkAllChanged();
  if (isSetHole) {
    // The block is clipped to the picture: posX -5 with a part 20 wide marks columns 0 to 14.
    int x0 = std::max(0, posX), y0 = std::max(0, top);
    int x1 = std::min(tex.width(), posX + w), y1 = std::min(tex.height(), top + h);
    if (x1 > x0 && y1 > y0) changed = {x0, y0, x1 - x0, y1 - y0};
    if (!changed.empty()) tex.MarkChanged(changed);
  }
  r->sprite = Sprite::Create(copy, spritePivot, r->sprite->pixelsPerUnit());
  return true;
}

bool PaintTextureManager::SetTexture(const std::shared_ptr<Texture>& paintTex, SpriteRenderer* paintRend,
                                     const std::vector<Ref<CloneTextureController>>& cloneControllers, bool isBase) {
  if (!paintTex) return false;
  // Checked before the parts are touched, so a refused picture changes neither body nor parts.
  if (paintRend && paintRend->sprite) {
    const RectInt& rect = paintRend->sprite->rect();
    if (rect.width != paintTex->width() || rect.height != paintTex->height()) {
      Log::Error("garage: a painted picture of ", paintTex->width(), "x", paintTex->height(),
                 " does not fit the vehicle's ", rect.width, "x", rect.height, "; it keeps its own look");
      return false;
    }
  }
  std::shared_ptr<Texture> tex = CopyOf(*paintTex);
  for (auto& c : cloneControllers)
    if (CloneTextureController* cc = c.Get()) cc->CloneTexturePart(*tex, isBase);
  if (paintRend) {
    // The old pivot and scale are carried over, so the new picture lies exactly where the old one
    // did.
    Vector2 pivot = paintRend->sprite ? paintRend->sprite->pivot() : Vector2{0.5f, 0.5f};
    float ppu = paintRend->sprite ? paintRend->sprite->pixelsPerUnit() : 100.0f;
    paintRend->sprite = Sprite::Create(tex, pivot, ppu);
  }
  return true;
}

void PaintTextureManager::SetPaintedTextures() {
  const shell::CarData& car = shell::SessionData::Car();
  if (car.PaintTexture) SetTexture(car.PaintTexture, paintRend.Get(), cloneControllers, true);
  if (car.StickersTexture) SetTexture(car.StickersTexture, stickersRend.Get(), cloneControllers, false);
}

void ApplyGarageWork(GameObject& body) {
  const shell::CarData& car = shell::SessionData::Car();
  bool kits = !car.KitsData.empty();
  if (!car.PaintTexture && !car.StickersTexture && !kits) return;
  auto* bodySr = body.GetComponent<SpriteRenderer>();
  auto* m = body.AddComponent<PaintTextureManager>();
  m->paintRend = bodySr;
  std::vector<CloneTextureController*> parts;
  body.GetComponents(parts);
  for (CloneTextureController* p : parts) m->cloneControllers.emplace_back(p);
  if (car.StickersTexture && bodySr && bodySr->sprite) {
    GameObject* st = body.world().CreateGameObject("Stickers", &body.transform());
    auto* sr = st->AddComponent<SpriteRenderer>();
    const Sprite& own = *bodySr->sprite;
    // A picture of the body's size gives SetTexture something to check the stickers against, and a
    // pivot and scale to keep.
    sr->sprite = Sprite::Create(Texture::Create(own.rect().width, own.rect().height), own.pivot(), own.pixelsPerUnit());
    sr->sortingOrder = bodySr->sortingOrder;
    m->stickersRend = sr;
  }
  // Needs stickersRend and cloneControllers filled in, so it follows both steps above.
  m->SetPaintedTextures();
  int pieces = kits ? ApplyCarKits(body, car.KitsData) : 0;
  Report::Event(
      "garage_work_on",
      {{"paint", car.PaintTexture != nullptr}, {"stickers", car.StickersTexture != nullptr}, {"kits", pieces}});
}

}  // namespace garage
