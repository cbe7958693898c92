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

// True when the markup is well formed: every tag a name and attributes of the form name="value",
// every element closed in order, one root; declarations, comments and character data are
// skipped. A file garbled in its middle rasterises what the rasteriser still makes out of it, so
// the markup itself is what tells it is damaged.
inline bool SvgIsWellFormed(std::string_view text) {
  auto nameStart = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':'; };
  auto nameChar = [&](char c) {
    return nameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
  };
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  // Open elements, by name; a picture nests a handful deep, so a small fixed stack is plenty.
  constexpr int kDepth = 64;
  std::string_view open[kDepth];
  int depth = 0, roots = 0;
  size_t i = 0;
  const size_t n = text.size();
  while ((i = text.find('<', i)) != std::string_view::npos) {
    if (text.compare(i, 4, "<!--") == 0) {
      size_t end = text.find("-->", i + 4);
      if (end == std::string_view::npos) return false;
      i = end + 3;
      continue;
    }
    if (text.compare(i, 9, "<![CDATA[") == 0) {
      size_t end = text.find("]]>", i + 9);
      if (end == std::string_view::npos || depth == 0) return false;
      i = end + 3;
      continue;
    }
    if (i + 1 < n && (text[i + 1] == '?' || text[i + 1] == '!')) {
      size_t end = text.find('>', i + 2);
      if (end == std::string_view::npos || depth > 0) return false;
      i = end + 1;
      continue;
    }
    bool closing = i + 1 < n && text[i + 1] == '/';
    size_t at = i + (closing ? 2 : 1);
    if (at >= n || !nameStart(text[at])) return false;
    size_t nameEnd = at;
    while (nameEnd < n && nameChar(text[nameEnd])) ++nameEnd;
    std::string_view name = text.substr(at, nameEnd - at);
    at = nameEnd;
    if (closing) {
      while (at < n && space(text[at])) ++at;
      if (at >= n || text[at] != '>' || depth == 0 || open[depth - 1] != name) return false;
      --depth;
      i = at + 1;
      continue;
    }
    bool selfClosed = false;
    for (;;) {
      size_t gap = at;
      while (at < n && space(text[at])) ++at;
      if (at >= n) return false;
      if (text[at] == '>') break;
      if (text[at] == '/') {
        if (at + 1 >= n || text[at + 1] != '>') return false;
        selfClosed = true;
        ++at;
        break;
      }
      if (at == gap || !nameStart(text[at])) return false;  // attributes stand apart
      while (at < n && nameChar(text[at])) ++at;
      while (at < n && space(text[at])) ++at;
      if (at >= n || text[at] != '=') return false;
      ++at;
      while (at < n && space(text[at])) ++at;
      if (at >= n || (text[at] != '"' && text[at] != '\'')) return false;
      size_t close = text.find(text[at], at + 1);
      if (close == std::string_view::npos || text.substr(at + 1, close - at - 1).find('<') != std::string_view::npos) {
        return false;
      }
      at = close + 1;
    }
    if (depth == 0 && ++roots > 1) return false;
    if (!selfClosed) {
      if (depth == kDepth) return false;
      open[depth++] = name;
    }
    i = at + 1;
  }
  return depth == 0 && roots == 1;
}

// True when the document has a size (above), closes its root element and is well formed: a file
// cut short still rasterises its first shapes, so the end is what tells it is damaged.
inline bool SvgIsWhole(std::string_view text) {
  if (!SvgHasSize(text)) return false;
  size_t close = text.rfind("</svg>");
  return close != std::string_view::npos && close > text.find("<svg") && SvgIsWellFormed(text);
}

}  // namespace platform
