// Text in the world: a string drawn with a Font at a height in world units, anchored at its
// transform, tinted, optionally outlined.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/drawable.h"
#include "platform/render/font.h"

namespace platform {

class TextMesh : public Drawable {
 public:
  std::string text;
  std::string fontPath;        // empty: the game's font
  float characterSize = 0.5f;  // line height in world units
  int pixelSize = 48;          // raster size of the glyphs
  Color color = Color::white();
  Color outlineColor = Color::black();
  int outlineWidth = 0;  // glyph pixels; 0: no outline
  TextAlignment alignment = TextAlignment::Center;
  Vector2 anchor{0.5f, 0.5f};  // which point of the text block sits at the transform (0..1, y up)
  float maxWidth = 0.0f;       // world units; 0: one line per '\n'

  void SetText(std::string t) {
    if (t != text) text = std::move(t);
  }
  // The text block's size in world units.
  Vector2 size();

  Bounds GetBounds() const override;
  void Draw(DrawContext& ctx) override;

 private:
  void Rebuild();
  void Emit(DrawContext& ctx, Font& font, const std::vector<PlacedGlyph>& glyphs, Color32 c);

  std::shared_ptr<Font> font_, outlineFont_;
  std::vector<PlacedGlyph> glyphs_, outlineGlyphs_;
  std::vector<Vertex> quads_;
  std::string builtText_, builtFont_;
  int builtPixelSize_ = -1, builtOutline_ = -1;
  float builtMaxWidth_ = -1.0f;
  TextAlignment builtAlignment_ = TextAlignment::Left;
  Vector2 blockPixels_;
  Bounds localBounds_;
};

}  // namespace platform
