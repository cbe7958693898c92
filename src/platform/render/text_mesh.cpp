/*
 * Turns a string into textured quads placed in the world. Layout happens in font pixels and is
 * cached with the settings it was made from; size, bounds and drawing each go through Rebuild
 * first, so they work from the same cached layout. Drawing then scales the placed glyphs to world
 * units, moves them by the transform and submits one batch per font, the outline before the text
 * so that the text covers it.
 */
#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace platform {

void TextMesh::Rebuild() {
  // The font_ test makes the first call build even when the settings happen to equal the initial
  // built values.
  if (builtText_ == text && builtFont_ == fontPath && builtPixelSize_ == pixelSize && builtOutline_ == outlineWidth &&
      builtMaxWidth_ == maxWidth && builtAlignment_ == alignment && font_) {
    return;
  }
  std::string path = fontPath.empty() ? Font::DefaultPath() : fontPath;
  font_ = Font::Get(path, pixelSize);
  outlineFont_ = outlineWidth > 0 ? Font::Get(path, pixelSize, outlineWidth) : nullptr;
  // Converts between world units and font pixels: a 60 pixel line at characterSize 0.5 gives 120
  // pixels per unit, so a maxWidth of 3 wraps at 360 pixels.
  float pixelsPerUnit = font_->lineHeight() > 0 ? font_->lineHeight() / characterSize : 1.0f;
  TextLayoutSettings st;
  st.alignment = alignment;
  st.maxWidth = maxWidth > 0 ? maxWidth * pixelsPerUnit : 0.0f;
  blockPixels_ = font_->Layout(text, st, glyphs_);
  if (outlineFont_) outlineFont_->Layout(text, st, outlineGlyphs_);
  else outlineGlyphs_.clear();
  builtText_ = text;
  builtFont_ = fontPath;
  builtPixelSize_ = pixelSize;
  builtOutline_ = outlineWidth;
  builtMaxWidth_ = maxWidth;
  builtAlignment_ = alignment;
  Vector2 sz = blockPixels_ / pixelsPerUnit;
  Vector2 mn{-anchor.x * sz.x, -anchor.y * sz.y};
  localBounds_ = Bounds::FromMinMax(mn, mn + sz);
}

Vector2 TextMesh::size() {
  Rebuild();
  return localBounds_.size();
}

Bounds TextMesh::GetBounds() const {
  const_cast<TextMesh*>(this)->Rebuild();
  const Affine2& m = transform().WorldMatrix();
  Vector2 mn = localBounds_.min(), mx = localBounds_.max();
  Vector2 c[4] = {m.Apply(mn), m.Apply({mx.x, mn.y}), m.Apply(mx), m.Apply({mn.x, mx.y})};
  Vector2 lo = c[0], hi = c[0];
  // A rotated or mirrored transform can make any corner the extreme one, so all four are compared.
  for (Vector2 p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Outlines and glyph overhangs reach a little past the layout box.
  Bounds b = Bounds::FromMinMax(lo, hi);
  b.extents = b.extents + Vector2{characterSize * 0.2f, characterSize * 0.2f};
  return b;
}

void TextMesh::Emit(DrawContext& ctx, Font& font, const std::vector<PlacedGlyph>& glyphs, Color32 c) {
  if (glyphs.empty()) return;
  // The scale comes from font_ even when the outline font is passed, which keeps both passes the
  // same size.
  float unitsPerPixel = characterSize / std::max(1.0f, font_->lineHeight());
  const Affine2& m = transform().WorldMatrix();
  // Block top-left in local units: the anchor picks the point of the block at the origin.
  float left = localBounds_.min().x, top = localBounds_.max().y;
  quads_.clear();
  for (const PlacedGlyph& g : glyphs) {
    float x0 = left + g.rect.x * unitsPerPixel, x1 = x0 + g.rect.width * unitsPerPixel;
    float y0 = top - g.rect.y * unitsPerPixel, y1 = y0 - g.rect.height * unitsPerPixel;
    const Rect& uv = g.uv;
    quads_.push_back({m.Apply({x0, y1}), c, {uv.x, uv.y + uv.height}});
    quads_.push_back({m.Apply({x1, y1}), c, {uv.x + uv.width, uv.y + uv.height}});
    quads_.push_back({m.Apply({x1, y0}), c, {uv.x + uv.width, uv.y}});
    quads_.push_back({m.Apply({x0, y0}), c, {uv.x, uv.y}});
  }
  ctx.SubmitQuads(font.atlas(), quads_.data(), static_cast<int>(glyphs.size()));
}

void TextMesh::Draw(DrawContext& ctx) {
  Rebuild();
  if (!font_) return;
  if (outlineFont_ && outlineColor.a > 0) Emit(ctx, *outlineFont_, outlineGlyphs_, Color32(outlineColor));
  Emit(ctx, *font_, glyphs_, Color32(color));
}

}  // namespace platform
