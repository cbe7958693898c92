// What the opening tag of an SVG document says about its size, read without a parser. The SVG
// rasteriser of SDL_image leaks its parsed document when that comes out with no size (random
// bytes, a document cut before its first tag closes, a zero viewBox), so pictures without one are
// refused before they reach it.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace platform {

// The value of attribute `name` in text[tag, tagEnd), or empty.
inline std::string_view SvgAttribute(std::string_view text, size_t tag, size_t tagEnd, std::string_view name) {
  size_t at = tag;
  while ((at = text.find(name, at)) != std::string_view::npos && at < tagEnd) {
    bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]));
    size_t eq = at + name.size();
    if (wordStart && eq + 1 < text.size() && text[eq] == '=' && (text[eq + 1] == '"' || text[eq + 1] == '\'')) {
      size_t close = text.find(text[eq + 1], eq + 2);
      if (close == std::string_view::npos || close > tagEnd) return {};
      return text.substr(eq + 2, close - eq - 2);
    }
    at = eq;
  }
  return {};
}

// True when the document has an <svg ...> tag, closed, whose width and height (or, failing either,
// the viewBox's) are positive numbers.
inline bool SvgHasSize(std::string_view text) {
  size_t tag = text.find("<svg");
  if (tag == std::string_view::npos) return false;
  size_t tagEnd = text.find('>', tag);
  if (tagEnd == std::string_view::npos) return false;
  auto positive = [](std::string_view v) {
    std::string s(v);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    return end != s.c_str() && d > 0.0 && d < 1e6;
  };
  std::string_view w = SvgAttribute(text, tag, tagEnd, "width");
  std::string_view h = SvgAttribute(text, tag, tagEnd, "height");
  if (positive(w) && positive(h)) return true;
  std::string box(SvgAttribute(text, tag, tagEnd, "viewBox"));
  const char* p = box.c_str();
  double v[4];
  for (double& x : v) {
    char* end = nullptr;
    x = std::strtod(p, &end);
    if (end == p) return false;
    p = end;
    while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
  }
  return v[2] > 0.0 && v[3] > 0.0 && v[2] < 1e6 && v[3] < 1e6;
}

// True when the document has a size (above) and closes its root element with nothing but white
// space after it: a file cut short still rasterises its first shapes, so the end is what tells it
// is damaged (and bytes after the root's end are not a document either).
inline bool SvgIsWhole(std::string_view text) {
  if (!SvgHasSize(text)) return false;
  size_t close = text.rfind("</svg>");
  if (close == std::string_view::npos || close < text.find("<svg")) return false;
  for (size_t i = close + 6; i < text.size(); ++i) {
    if (!std::isspace(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace platform
