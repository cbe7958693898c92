/*
 * Opens fonts through SDL_ttf, draws their glyphs into a texture atlas on first use, and turns
 * UTF-8 text into placed glyph rectangles. Fonts are shared through a cache keyed by path, size
 * and outline, and a font that fails to open is replaced by a fallback under the same key. Layout
 * decodes the text and requests its glyphs before placing any, because a new glyph can make the
 * atlas grow and so change the texture coordinates of those already stored.
 */
#include "platform/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "platform/core/asset_folder.h"
#include "platform/core/log.h"

namespace platform {

namespace {
// The cache holds a shared reference, so a font outlives its users until ClearCache. Being a local
// static, the map is built on first use.
std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>>& Cache() {
  static std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>> cache;
  return cache;
}
bool EnsureTtf() {
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() != 0) {
    Log::Error("text: cannot start SDL_ttf: ", TTF_GetError());
    return false;
  }
  return true;
}
const char* const kSystemFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}  // namespace

namespace {
std::string& DefaultOverride() {
  static std::string path;
  return path;
}
}  // namespace

void Font::SetDefaultPathOverride(std::string path) { DefaultOverride() = std::move(path); }

// Opens the bytes at a trial size of 32 and samples a letter, a digit and a short string. The
// reason for a refusal goes to `why` when that is not null.
bool Font::CheckBytes(const std::vector<uint8_t>& bytes, std::string* why) {
  auto fail = [why](std::string w) {
    if (why) *why = std::move(w);
    return false;
  };
  if (bytes.empty()) return fail("empty file");
  if (!EnsureTtf()) return fail("no font library");
  // SDL reads straight from the vector's memory without copying it, so `bytes` must stay unchanged
  // until the font is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  // The argument 1 hands the stream to SDL_ttf, which closes it, also when opening fails.
  TTF_Font* f = TTF_OpenFontRW(rw, 1, 32);
  if (!f) return fail(std::string("not a font that opens: ") + TTF_GetError());
  int w = 0, h = 0;
  bool letters = TTF_GlyphIsProvided32(f, 'A') && TTF_GlyphIsProvided32(f, '5');
  bool sized = TTF_SizeUTF8(f, "Aa5+=", &w, &h) == 0 && w > 0 && h > 0;
  TTF_CloseFont(f);
  if (!letters || !sized) return fail("a font without the letters and digits the game writes");
  return true;
}

// The override wins without a check that it exists; then come the game's font and the system
// fonts, the first one present on disk. Empty when none is found.
std::string Font::DefaultPath() {
  if (!DefaultOverride().empty()) return DefaultOverride();
  std::string game = AssetFolder::FullPath("fonts/Comfortaa-Bold.ttf");
  if (std::filesystem::exists(game)) return game;
  for (const char* p : kSystemFonts) {
    if (std::filesystem::exists(p)) return p;
  }
  return {};
}

Font::~Font() {
  // Closing a font after SDL_ttf has shut down is not allowed, and a cached font can live until
  // the program exits.
  if (font_ && TTF_WasInit() > 0) TTF_CloseFont(font_);
}

// On failure no atlas is made and font_ stays null, so Get can call this again on the same object
// with another path.
bool Font::Open(const std::string& path, int pixelSize, int outline) {
  if (!EnsureTtf() || path.empty()) return false;
  font_ = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font_) return false;
  pixelSize_ = pixelSize;
  outline_ = outline;
  if (outline > 0) TTF_SetFontOutline(font_, outline);
  lineHeight_ = static_cast<float>(TTF_FontLineSkip(font_));
  ascent_ = static_cast<float>(TTF_FontAscent(font_));
  atlas_ = Texture::Create(256, 256);
  return true;
}

std::shared_ptr<Font> Font::Get(const std::string& path, int pixelSize, int outline) {
  // Clamping comes before the key is made, so sizes 2 and 4 share one entry.
  pixelSize = std::clamp(pixelSize, 4, 512);
  outline = std::clamp(outline, 0, 32);
  auto key = std::make_tuple(path, pixelSize, outline);
  auto it = Cache().find(key);
  if (it != Cache().end()) return it->second;
  std::shared_ptr<Font> f(new Font());
  if (!f->Open(path, pixelSize, outline)) {
    Log::Error("text: cannot open font ", path, ": ", TTF_GetError());
    // The first of the usual fonts that opens: a damaged game font falls back to a system one,
    // so the text (the parents' question among it) is still drawn.
    std::vector<std::string> candidates{DefaultPath()};
    for (const char* p : kSystemFonts) candidates.emplace_back(p);
    for (const std::string& c : candidates) {
      // The path that has just failed is not tried again.
      if (c.empty() || c == path) continue;
      if (f->Open(c, pixelSize, outline)) break;
    }
    f->fallback_ = true;
    // When no candidate opened either, a tiny atlas still gives the font a texture, and GetGlyph
    // leaves its glyphs undrawn.
    if (!f->atlas_) f->atlas_ = Texture::Create(4, 4);
  }
  // A fallback is stored under the requested path too, so later requests for it neither reopen
  // files nor log again.
  Cache().emplace(std::move(key), f);
  return f;
}

std::shared_ptr<Font> Font::Default(int pixelSize, int outline) { return Get(DefaultPath(), pixelSize, outline); }

void Font::ClearCache() { Cache().clear(); }

// Decodes one codepoint at i, which must be below s.size(), and moves i past it. Malformed or
// cut-off sequences give 0xFFFD and advance a single byte, so decoding picks up again at the next
// valid lead byte.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
  // leaving 2; the next bytes make it 130, then 8364, which is U+20AC.
  uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// Fills the atlas in shelves, left to right, with a one-pixel gap so neighbours do not bleed into
// each other. On a fresh shelf a glyph 20 wide starts at x 1 and the next at 22. False means no
// room; x and y are then untouched, and a retry after growing continues on the same shelf.
bool Font::Pack(int w, int h, int& x, int& y) {
  int aw = atlas_->width(), ah = atlas_->height();
  if (w + 2 > aw) return false;
  if (shelfX_ + w + 1 > aw) {
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > ah) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

void Font::GrowAtlas() {
  // Twice as tall; the glyphs keep their pixels, so only their v coordinates change.
  auto old = atlas_;
  auto bigger = Texture::Create(old->width(), old->height() * 2);
  bigger->SetPixels({0, 0, old->width(), old->height()}, old->data());
  atlas_ = bigger;
  for (auto& [cp, g] : glyphs_) {
    // A glyph at row 64 of 256 has v 0.25; in 512 rows the same pixels lie at 0.125.
    g.uv.y *= 0.5f;
    g.uv.height *= 0.5f;
  }
}

// Each codepoint is rasterised at most once. One the font lacks is stored as well, as a default
// Glyph, so it is not looked up again.
const Glyph& Font::GetGlyph(uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  if (font_ && TTF_GlyphIsProvided32(font_, cp)) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &adv);
    g.advance = static_cast<float>(adv);
    SDL_Surface* s =
        (cp == ' ' || cp == '\t') ? nullptr : TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
    if (s) {
      // RGBA32 matches the byte order of Color32, which the cast of the pixel rows below relies
      // on.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        int x = 0, y = 0;
        while (!Pack(rgba->w, rgba->h, x, y) && atlas_->height() < 4096) GrowAtlas();
        if (x > 0 || y > 0) {
          SDL_LockSurface(rgba);
          for (int row = 0; row < rgba->h; ++row) {
            // Rows are stepped by pitch in bytes, since a surface may pad its rows.
            const auto* src = reinterpret_cast<const Color32*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                               static_cast<ptrdiff_t>(row) * rgba->pitch);
            for (int col = 0; col < rgba->w; ++col) {
              // Only the coverage is kept, as alpha over white, so a vertex colour can tint the
              // text freely.
              atlas_->data()[static_cast<size_t>(y + row) * static_cast<size_t>(atlas_->width()) +
                             static_cast<size_t>(x + col)] = Color32{255, 255, 255, src[col].a};
            }
          }
          SDL_UnlockSurface(rgba);
          atlas_->MarkChanged({x, y, rgba->w, rgba->h});
          // The size is read after any growth: GrowAtlas rescales only glyphs already in glyphs_,
          // and this one is not there yet.
          float aw = static_cast<float>(atlas_->width()), ah = static_cast<float>(atlas_->height());
          g.uv = {x / aw, y / ah, rgba->w / aw, rgba->h / ah};
          g.width = static_cast<float>(rgba->w);
          g.height = static_cast<float>(rgba->h);
          // The outline widens the surface on every side, so shifting back by it keeps the letter
          // itself at the pen position.
          g.offsetX = static_cast<float>(-outline_);
          g.offsetY = static_cast<float>(-outline_);  // a glyph surface spans the line from its top
          g.visible = true;
        }
        SDL_FreeSurface(rgba);
      }
    }
  }
  return glyphs_.emplace(cp, g).first->second;
}

// The width of the widest line, split only at newlines. Nothing wraps, and trailing spaces count.
float Font::MeasureWidth(std::string_view text) {
  float w = 0, best = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      best = std::max(best, w);
      w = 0;
      continue;
    }
    w += GetGlyph(cp).advance;
  }
  return std::max(best, w);
}

Vector2 Font::Layout(std::string_view text, const TextLayoutSettings& st, std::vector<PlacedGlyph>& out) {
  out.clear();
  codepoints_.clear();
  for (size_t i = 0; i < text.size();) codepoints_.push_back(NextCodepoint(text, i));
  // Rasterise first: the atlas may grow, which moves the glyphs' uvs.
  for (uint32_t cp : codepoints_) GetGlyph(cp);
  float lineStep = lineHeight_ * st.lineSpacing;
  float blockWidth = 0;
  int line = 0;
  size_t lineStartGlyph = 0;
  float penX = 0;

  lineWidths_.clear();
  // Line numbers and lineWidths_ must advance together, because alignment looks up each glyph's
  // width by its line.
  auto finishLine = [&](float width) {
    lineWidths_.push_back(width);
    blockWidth = std::max(blockWidth, width);
    lineStartGlyph = out.size();
    penX = 0;
    ++line;
  };

  size_t i = 0;
  while (i < codepoints_.size()) {
    uint32_t cp = codepoints_[i];
    if (cp == '\n') {
      finishLine(penX);
      ++i;
      continue;
    }
    // Word wrapping: measure the coming word and break before it if it does not fit.
    if (st.maxWidth > 0 && cp != ' ' && (i == 0 || codepoints_[i - 1] == ' ')) {
      float wordW = 0;
      for (size_t k = i; k < codepoints_.size() && codepoints_[k] != ' ' && codepoints_[k] != '\n'; ++k)
        wordW += GetGlyph(codepoints_[k]).advance;
      // A word breaks only when something stands before it, so one wider than the box stays on its
      // line and overflows. With a limit of 100, a pen at 70 and a word of 40, 110 exceeds it and
      // the word moves down.
      if (penX > 0 && penX + wordW > st.maxWidth) {
        // Trailing spaces do not count towards the line's width.
        float trimmed = penX;
        // If the pen at 70 includes one space of 10, the finished line is 60 wide.
        for (size_t k = i; k > 0 && codepoints_[k - 1] == ' '; --k) trimmed -= GetGlyph(' ').advance;
        finishLine(std::max(0.0f, trimmed));
      }
    }
    const Glyph& g = GetGlyph(cp);
    if (g.visible) {
      out.push_back({{penX + g.offsetX, line * lineStep + g.offsetY, g.width, g.height}, g.uv, line});
    }
    penX += g.advance;
    ++i;
  }
  // The last line has no newline to close it. Empty text therefore still counts as one line high.
  finishLine(penX);
  // Align each line within the box (the wrap width, or the widest line).
  float box = st.maxWidth > 0 ? std::max(blockWidth, st.maxWidth) : blockWidth;
  if (st.alignment != TextAlignment::Left) {
    for (PlacedGlyph& g : out) {
      float spare = box - lineWidths_[static_cast<size_t>(g.line)];
      g.rect.x += st.alignment == TextAlignment::Center ? spare * 0.5f : spare;
    }
  }
  (void)lineStartGlyph;
  return {st.maxWidth > 0 ? std::max(blockWidth, st.maxWidth) : blockWidth, line * lineStep};
}

}  // namespace platform
