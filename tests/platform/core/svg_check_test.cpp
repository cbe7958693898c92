// The SVG reader that tells a damaged picture from a whole one before the rasteriser forgives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/svg_check.h"

using namespace platform;

namespace {

const char* const kHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">";

TEST(SvgCheck, WellFormedDocumentsPassAndEachFaultIsNamed) {
  struct Case {
    std::string body;   // what stands between the opening <svg> and </svg>
    const char* fault;  // empty: well formed; otherwise a part of the problem's text
  };
  const Case cases[] = {
      {"", ""},
      {"<rect x=\"1\" y=\"2.5\" width=\"10px\" height=\"50%\" fill=\"#00f\" opacity=\".5\"/>", ""},
      {"<path d=\"M10 20 L-3.5e1,4 c1 2 3 4 5 6 z\" fill=\"none\" stroke=\"rgb(10, 20, 30)\"/>", ""},
      {"<defs><linearGradient id=\"g-1\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" gradientUnits=\"userSpaceOnUse\">"
       "<stop offset=\"0\" stop-color=\"#ffcc00\"/></linearGradient></defs>"
       "<circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"url(#g-1)\" transform=\"rotate(45 5 5) translate(1,2)\"/>",
       ""},
      {"<!-- a comment --><text x=\"1\" y=\"9\">Hi &amp; bye &#233;</text>", ""},
      {"\n  <g>\n    <ellipse cx='3' cy='3' rx='2' ry='1' fill='white'/>\n  </g>\n", ""},
      // What a damaged file looks like: bytes changed here and there, the end still in place.
      {"<rect width=\"1j\" height=\"10\"/>", "the attribute width"},
      {"<path d=\"M10 20 Lf4 5\"/>", "the attribute d"},
      {"<path d=\"10 20 L4 5\"/>", "the attribute d"},
      {"<rect fill=\"#0j00ff\"/>", "the attribute fill"},
      {"<rect fill=\"#12345\"/>", "the attribute fill"},
      {"<circle transform=\"spin(4)\"/>", "the attribute transform"},
      {"<rect width=\"10\" height=\"10\"/>zz", "text inside <svg>"},
      {"<g><rect width=\"10\"/></gz>", "</gz> where another element is open"},
      {"<g><rect width=\"10\"/>", "</svg> where another element is open"},
      {"<rect width=\"10\" width=\"2\"/>", "the attribute width twice"},
      {"<rect width=10/>", "not in quotes"},
      {"<rect width=\"10\"height=\"2\"/>", "attributes run together"},
      {"<rect width=\"10\" 9=\"2\"/>", "without a proper name"},
      {"<rect id=\"a<b\"/>", "a '<' inside"},
      {"<text>A & B</text>", "a stray '&'"},
      {"<rect fill=\"red\"\x01/>", "a control character"},
      {"<text>\xC3</text>", "not UTF-8"},
  };
  for (const Case& c : cases) {
    std::string doc = kHead + c.body + "</svg>";
    std::string problem = SvgProblem(doc);
    if (*c.fault == '\0') {
      EXPECT_EQ(problem, "") << c.body;
    } else {
      EXPECT_NE(problem.find(c.fault), std::string::npos) << c.body << " -> " << problem;
      EXPECT_NE(problem.find(" at byte "), std::string::npos) << problem;
    }
  }
  // Around the root.
  EXPECT_EQ(SvgProblem(std::string("<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n") + kHead + "</svg>\n<!-- end -->\n"),
            "");
  EXPECT_NE(SvgProblem(std::string(kHead) + "</svg><rect/>").find("after the root"), std::string::npos);
  EXPECT_NE(SvgProblem("<html></html>").find("not <svg>"), std::string::npos);
  EXPECT_NE(SvgProblem("hello").find("no root element"), std::string::npos);
  EXPECT_NE(SvgProblem(std::string(kHead) + "<!-- open").find("a comment that never ends"), std::string::npos);
}

// Every picture of the game reads as well formed, and every one of them damaged the way the asset
// trial damages files (every seventh byte from a third of the way on) is refused.
TEST(SvgCheck, EveryGamePictureIsWellFormedAndGarbledIsRefused) {
  namespace fs = std::filesystem;
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(BUSYROAD_ASSETS_DIR)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++pictures;
    EXPECT_EQ(SvgProblem(svg), "") << entry.path();
    std::string garbled = svg;
    for (size_t i = garbled.size() / 3; i < garbled.size(); i += 7) garbled[i] = static_cast<char>(garbled[i] ^ 0x5A);
    EXPECT_NE(SvgProblem(garbled), "") << entry.path() << " garbled";
  }
  EXPECT_GT(pictures, 100);
}

}  // namespace
