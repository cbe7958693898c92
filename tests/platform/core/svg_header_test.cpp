// A picture's document is whole only with a size on its root and the root closed at its end: cut
// short, sizeless, or with bytes after the root's end, it is refused before the rasteriser sees it.
#include "platform/core/svg_header.h"

#include <gtest/gtest.h>

namespace {

TEST(SvgIsWhole, OnlyASizedDocumentClosedAtItsEnd) {
  struct Case {
    const char* what;
    const char* text;
    bool whole;
  };
  const Case cases[] = {
      {"sized and closed", "<svg width=\"10\" height=\"5\"><path d=\"M0 0\"/></svg>", true},
      {"white space after the root", "<svg width=\"10\" height=\"5\"></svg>\n \t\n", true},
      {"the viewBox gives the size", "<svg viewBox=\"0 0 10 5\"></svg>", true},
      {"cut short", "<svg width=\"10\" height=\"5\"><path d=\"M0 0\"/>", false},
      {"no size", "<svg><path/></svg>", false},
      {"bytes after the root's end", "<svg width=\"10\" height=\"5\"></svg>P", false},
      {"a second document after the first", "<svg width=\"1\" height=\"1\"></svg><svg></svg>x", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SvgIsWhole(c.text), c.whole) << c.what;
}

}  // namespace
