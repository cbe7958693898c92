// What the SVG check lets through: whole documents as the art scripts write them (with a comment,
// a declaration, gradients), and not one whose tags a changed byte has broken.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/svg_header.h"

namespace {

TEST(SvgCheck, WholeDocumentsPassAndBrokenTagsDoNot) {
  const std::string head =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">";
  struct Case {
    const char* body;
    bool whole;
  };
  const Case cases[] = {
      {"<rect x=\"0\" width=\"10\" height=\"10\" fill=\"#00f\"/>", true},
      {"<defs><linearGradient id='g' x1=\"0%\"><stop offset=\"0\" stop-color=\"#fff\"/></linearGradient></defs>"
       "\n<path d=\"M0 0 L10 10 Z\" fill=\"url(#g)\" />",
       true},
      {"<!-- a comment with <tags> in it --><g opacity=\"0.5\">text<circle r=\"2\"/></g>", true},
      {"<?ellipse cx=\"4\"/>", false},          // a name broken into an instruction never closed
      {"<r?ct x=\"0\"/>", false},               // a name broken
      {"<rect x=\"0\" widthj\"10\"/>", false},  // '=' broken
      {"<rect x=\"0\"width=\"10\"/>", false},   // no space between two attributes
      {"<rect x=\"0 width=\"10\"/>", false},    // a quote lost
      {"<g><rect x=\"0\"/>", false},            // an element never closed
      {"<g><rect x=\"0\"/></q>", false},        // closed by another's end tag
      {"<rect x=\"0\" /x>", false},
  };
  for (const Case& c : cases) {
    std::string doc = head + c.body + "</svg>\n";
    EXPECT_EQ(platform::SvgIsWhole(doc), c.whole) << c.body;
  }
  EXPECT_FALSE(platform::SvgIsWhole(head + "<rect x=\"0\"/>")) << "not closed";
  EXPECT_FALSE(platform::SvgTagsWellFormed(std::string(70, '<') + "svg"));
}

}  // namespace
