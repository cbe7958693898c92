// Whether an SVG document is well formed, read before it reaches the rasteriser. The rasteriser
// forgives a great deal: a document whose bytes were damaged part way still comes out as a picture
// with some shapes missing or wrong, so the asset check and the loader could not tell it from a
// good one. This reads the document as XML (tags that open and close in order, attributes quoted,
// no stray text or control characters) and the values the game's pictures use (numbers, colours,
// path data) by their grammar.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Empty when the document is well formed; otherwise what is wrong and the byte where it was seen.
std::string SvgProblem(std::string_view text);

}  // namespace platform
