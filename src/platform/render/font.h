// Fonts through SDL_ttf with a glyph cache: each font (file, pixel size, outline) rasterises a
// glyph once into its atlas texture (white, coverage in alpha, so vertex colours tint it) and
// lays out text as quads. World text (TextMesh) and UI texts share these fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/rect.h"
#include "platform/render/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

struct Glyph {
  Rect uv;          // in the atlas (0..1, v down)
  float width = 0;  // bitmap size in pixels
  float height = 0;
  float offsetX = 0;     // from the pen position to the bitmap's left edge
  float offsetY = 0;     // from the line's top to the bitmap's top edge
  float advance = 0;     // pen movement
  bool visible = false;  // false for spaces and missing glyphs
};

enum class TextAlignment : uint8_t { Left, Center, Right };

struct TextLayoutSettings {
  float maxWidth = 0.0f;  // pixels; 0: no wrapping
  TextAlignment alignment = TextAlignment::Left;
  float lineSpacing = 1.0f;  // times the font's line height
};

// One glyph placed by Layout: a rectangle in pixels with the origin at the top left of the text
// block, x right and y down.
struct PlacedGlyph {
  Rect rect;  // x, y = top left
  Rect uv;
  int line = 0;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Cached by path, size and outline. A font that cannot be opened logs one error and falls back
  // to the default font (valid() tells whether the asked one was found).
  static std::shared_ptr<Font> Get(const std::string& path, int pixelSize, int outline = 0);
  // The game's font (assets/fonts), or a system font when it is missing.
  static std::shared_ptr<Font> Default(int pixelSize, int outline = 0);
  static std::string DefaultPath();
  // Tests: the path DefaultPath gives instead of the game's font (empty: back to normal).
  static void SetDefaultPathOverride(std::string path);
  // Whether these bytes are a font that opens and draws Latin letters (the asset check); why not.
  // Main thread only (SDL_ttf shares one FreeType library).
  static bool CheckBytes(const std::vector<uint8_t>& bytes, std::string* why);
  static void ClearCache();

  bool valid() const { return font_ != nullptr && !fallback_; }
  int pixelSize() const { return pixelSize_; }
  int outline() const { return outline_; }
  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }

  // The glyph of a code point, rasterised on first use. Unknown code points give an empty glyph.
  const Glyph& GetGlyph(uint32_t codepoint);
  // The atlas is replaced by a taller one when it fills up (glyph uvs are updated with it), so
  // take it after rasterising, each time text is drawn.
  Texture* atlas() const { return atlas_.get(); }

  // Width in pixels of one line of text (no wrapping).
  float MeasureWidth(std::string_view utf8);
  // Lays the text out into out (cleared first); returns the block's size in pixels. Reuses out's
  // storage, so a caller that keeps its vector allocates nothing once it is large enough.
  Vector2 Layout(std::string_view utf8, const TextLayoutSettings& settings, std::vector<PlacedGlyph>& out);

  // Decodes one UTF-8 code point at text[i] and advances i (invalid bytes give U+FFFD).
  static uint32_t NextCodepoint(std::string_view text, size_t& i);

 private:
  Font() = default;
  bool Open(const std::string& path, int pixelSize, int outline);
  bool Pack(int w, int h, int& x, int& y);
  void GrowAtlas();

  TTF_Font* font_ = nullptr;
  bool fallback_ = false;
  int pixelSize_ = 0;
  int outline_ = 0;
  float lineHeight_ = 0;
  float ascent_ = 0;
  std::shared_ptr<Texture> atlas_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::vector<uint32_t> codepoints_;  // scratch for Layout
  std::vector<float> lineWidths_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
};

}  // namespace platform
