// The SVG checks made before a picture reaches the rasteriser: a document with a size, closed,
// and well formed; damaged ones (cut, garbled in the middle, tags out of order) are refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/svg_header.h"

namespace platform {
namespace {

const std::string kGood =
    "<?xml version=\"1.0\"?>\n<!-- a picture -->\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"20\" viewBox=\"0 0 100 20\">\n"
    "<defs><radialGradient id='g1' cx=\"5\"><stop offset=\"0\" stop-color=\"#FFF\"/></radialGradient></defs>\n"
    "<path d=\"M0 0 L10 10 Z\" fill=\"url(#g1)\"/>\n<circle cx=\"4\" cy=\"4\" r = \"2\" />\n</svg>\n";

TEST(SvgHeader, WholeWellFormedDocumentsPassAndDamagedOnesDoNot) {
  EXPECT_TRUE(SvgIsWhole(kGood));
  struct Case {
    const char* what;
    std::string text;
  } damaged[] = {
      {"cut short", kGood.substr(0, kGood.size() / 2)},
      {"a tag's name garbled", "<svg width=\"1\" height=\"1\"><*ath d=\"M0 0\"/></svg>"},
      {"an attribute without its quotes", "<svg width=\"1\" height=\"1\"><path d=M0/></svg>"},
      {"attributes run together", "<svg width=\"1\" height=\"1\"><path d=\"M0\"fill=\"#000\"/></svg>"},
      {"an element left open", "<svg width=\"1\" height=\"1\"><g><path d=\"M0\"/></svg>"},
      {"closed out of order", "<svg width=\"1\" height=\"1\"><g><defs></g></defs></svg>"},
      {"a second root", "<svg width=\"1\" height=\"1\"></svg><svg width=\"1\" height=\"1\"></svg>"},
      {"a quote never closed", "<svg width=\"1\" height=\"1\"><path d=\"M0/></svg>"},
      {"no size", "<svg><path d=\"M0\"/></svg>"},
  };
  for (const Case& c : damaged) EXPECT_FALSE(SvgIsWhole(c.text)) << c.what;
  // Every seventh byte of the last two thirds flipped, as the damage trial does.
  std::string garbled = kGood;
  for (size_t i = garbled.size() / 3; i < garbled.size(); i += 7) garbled[i] = static_cast<char>(garbled[i] ^ 0x5A);
  EXPECT_FALSE(SvgIsWhole(garbled));
}

}  // namespace
}  // namespace platform
