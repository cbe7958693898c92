/*
 * Turns a string into textured glyph quads in two stages: layout in font pixels, then drawing in
 * canvas units. DrawGraphic works out the scale on the screen, UpdateLayout refreshes the fonts,
 * glyph lists and block size when a recorded input differs, and Emit maps the glyphs through the
 * world matrix. pixelsPerUnit_ and blockSize_ link the stages, so Emit needs a layout made before
 * it.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

Vector2 Text::UpdateLayout(float pixelsPerUnit) {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  pixelsPerUnit = std::max(1e-3f, pixelsPerUnit);
  // fontSize 36 at 1.5 pixels per unit asks for a 54-pixel font.
  const int pixels = std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 4, 512);
  // A thin outline that would round to zero still gets one pixel.
  const int outline =
      outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixelsPerUnit))) : 0;
  const float width = rt->rect().width;
  // A null font_ never matches, so loading is tried again on the next call.
  if (font_ && builtText_ == text && builtFont_ == fontPath && builtPixels_ == pixels && builtOutline_ == outline &&
      builtWidth_ == width && builtAlignment_ == alignment && builtWrap_ == wrap && builtSpacing_ == lineSpacing) {
    return blockSize_;
  }
  if (!font_ || builtFont_ != fontPath || builtPixels_ != pixels) {
    font_ = fontPath.empty() ? Font::Default(pixels) : Font::Get(fontPath, pixels);
  }
  if (outline > 0 && (!outlineFont_ || builtFont_ != fontPath || builtPixels_ != pixels || builtOutline_ != outline)) {
    outlineFont_ = fontPath.empty() ? Font::Default(pixels, outline) : Font::Get(fontPath, pixels, outline);
  } else if (outline == 0) {
    outlineFont_.reset();
  }
  // Font sizes are whole pixels; the layout is scaled so a line is exactly fontSize units.
  pixelsPerUnit_ = font_ ? font_->lineHeight() / std::max(1e-3f, fontSize) : pixelsPerUnit;
  TextLayoutSettings st;
  Vector2 align = AlignmentFractions(alignment);
  st.alignment = align.x < 0.25f ? TextAlignment::Left : align.x > 0.75f ? TextAlignment::Right : TextAlignment::Center;
  // Zero stands for no wrapping, so a wrapped width is held at one pixel or more; a collapsed
  // rectangle cannot switch wrapping off.
  st.maxWidth = wrap ? std::max(1.0f, width * pixelsPerUnit_) : 0.0f;
  st.lineSpacing = lineSpacing;
  blockPixels_ = font_ ? font_->Layout(text, st, glyphs_) : Vector2{};
  if (outlineFont_) outlineFont_->Layout(text, st, outlineGlyphs_);
  else outlineGlyphs_.clear();
  blockSize_ = blockPixels_ / pixelsPerUnit_;
  // Recorded last, because the font checks above compare with the previous values.
  builtText_ = text;
  builtFont_ = fontPath;
  builtPixels_ = pixels;
  builtOutline_ = outline;
  builtWidth_ = width;
  builtAlignment_ = alignment;
  builtWrap_ = wrap;
  builtSpacing_ = lineSpacing;
  return blockSize_;
}

void Text::Emit(UiDrawContext& ui, Font& font, const std::vector<PlacedGlyph>& glyphs, Color c) {
  RectTransform* rt = rectTransform();
  const Rect r = rt->rect();
  const Vector2 align = AlignmentFractions(alignment);
  // The block's top-left corner in local units; the font's alignment already placed each line
  // within the block's width.
  const float left = r.x + (r.width - blockSize_.x) * align.x;
  // align.y 1 puts the block at the top, 0 at the bottom. A 40-unit block in a 100-unit rectangle
  // with 0.5 starts 30 below yMax.
  const float top = r.yMax() - (r.height - blockSize_.y) * (1.0f - align.y);
  const float k = 1.0f / pixelsPerUnit_;
  const Affine2& m = transform().WorldMatrix();
  for (const PlacedGlyph& g : glyphs) {
    float x0 = left + g.rect.x * k, x1 = x0 + g.rect.width * k;
    // Glyph rectangles count y downwards, canvas units upwards: with top 100, k 0.5, y 10 and
    // height 20, the quad spans 85 to 95.
    float y1 = top - g.rect.y * k, y0 = y1 - g.rect.height * k;
    Vector2 corners[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})};
    ui.Quad(font.atlas(), corners, g.uv, c);
  }
}

void Text::DrawGraphic(UiDrawContext& ui) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  // Screen pixels per canvas unit: the element's vertical scale in draw space times the context's
  // pixels per draw unit.
  const Affine2& m = transform().WorldMatrix();
  // A length, so rotation leaves the glyph size alone.
  float drawPerUnit = Vector2(m.c, m.d).Magnitude();
  UpdateLayout(drawPerUnit * ui.ctx->pixelsPerUnit());
  if (!font_) return;
  Color c = color * stateTint;
  // The outline goes first so that the fill covers its inner part; its alpha follows the text's
  // own, so both fade together.
  if (outlineFont_ && outlineColor.a > 0.0f) {
    Emit(ui, *outlineFont_, outlineGlyphs_, outlineColor.WithAlpha(outlineColor.a * c.a));
  }
  Emit(ui, *font_, glyphs_, c);
}

}  // namespace platform
