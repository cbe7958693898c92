// Text on a canvas: a string laid out in its rectangle with the shared fonts (SDL_ttf with a glyph
// cache). Glyphs are rasterised at the size they reach on the screen, so text stays sharp on any
// canvas scale. The layout is kept and rebuilt only when the text, its size, its rectangle or the
// scale changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"

namespace platform {

class Text : public Graphic {
 public:
  std::string text;
  std::string fontPath;    // empty: the game's font
  float fontSize = 36.0f;  // line height in canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // wrap at the rectangle's width; otherwise one line per '\n'
  float lineSpacing = 1.0f;
  Color outlineColor = Color::black();
  float outlineWidth = 0.0f;  // canvas units; 0: no outline

  Text() { raycastTarget = false; }

  void SetText(std::string t) {
    if (t != text) text = std::move(t);
  }
  // The size of the laid-out block in canvas units (as of the last layout).
  Vector2 preferredSize() const { return blockSize_; }
  // Lays out now for the current rectangle and canvas scale; returns the block size.
  Vector2 UpdateLayout(float pixelsPerUnit);

  void DrawGraphic(UiDrawContext& ui) override;

 private:
  void Emit(UiDrawContext& ui, Font& font, const std::vector<PlacedGlyph>& glyphs, Color c);

  std::shared_ptr<Font> font_, outlineFont_;
  std::vector<PlacedGlyph> glyphs_, outlineGlyphs_;
  std::string builtText_, builtFont_;
  int builtPixels_ = -1, builtOutline_ = -1;
  float builtWidth_ = -1.0f, builtSpacing_ = -1.0f;
  TextAnchor builtAlignment_ = TextAnchor::UpperLeft;
  bool builtWrap_ = false;
  float pixelsPerUnit_ = 1.0f;  // screen pixels per canvas unit of the last layout
  Vector2 blockPixels_;
  Vector2 blockSize_;
};

}  // namespace platform
