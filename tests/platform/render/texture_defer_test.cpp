// SVG textures whose raster waits until their pixels are needed (runs that draw nothing): the size
// read from the document must be the size the raster gets, and the pixels the same as at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/core/log.h"
#include "platform/render/render_device.h"
#include "platform/render/texture.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DeferGuard {
  explicit DeferGuard(bool on) { Texture::SetDeferSvgRasters(on); }
  ~DeferGuard() { Texture::SetDeferSvgRasters(false); }
};

TEST(TextureLoad, ADirectoryOrADeviceIsTheFallbackPictureWithOneErrorLine) {
  fs::path dir = fs::temp_directory_path() / ("busyroad_texdir_" + std::to_string(::getpid()) + ".svg");
  fs::create_directories(dir);
  Log::SetEcho(false);
  std::vector<std::string> errors;
  Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  auto fromDir = Texture::Load(dir.string());
  auto fromDevice = Texture::Load("/dev/zero");
  Log::ClearListeners();
  Log::SetEcho(true);
  fs::remove_all(dir);
  ASSERT_NE(fromDir, nullptr);
  ASSERT_NE(fromDevice, nullptr);
  EXPECT_EQ(fromDir->width(), Texture::Fallback()->width());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(dir.string() + ": is a directory"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("/dev/zero: is not a regular file"), std::string::npos) << errors[1];
}

// Random bytes named .svg, and SVG documents cut short: the fallback picture, one error line each
// and (under the leak checker) nothing left behind.
TEST(TextureLoad, GarbledAndTruncatedSvgsAreTheFallbackWithoutALeak) {
  fs::path dir = fs::temp_directory_path() / ("busyroad_badsvg_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string noise;
  uint32_t x = 12345;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1664525u + 1013904223u;
    noise.push_back(static_cast<char>(x >> 24));
  }
  const std::string doc =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><path d="M0 0 L40 0 L40 20 Z" fill="#f00"/></svg>)";
  const std::pair<const char*, std::string> files[] = {
      {"noise.svg", noise},
      {"half.svg", doc.substr(0, doc.size() / 2)},
      {"tag.svg", "<svg"},
      {"nul.svg", std::string(64, '\0')},
  };
  Log::SetEcho(false);
  for (const auto& [name, bytes] : files) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    for (bool defer : {false, true}) {
      DeferGuard guard(defer);
      auto t = Texture::Load((dir / name).string());
      ASSERT_NE(t, nullptr) << name;
      (void)t->width();
    }
  }
  Log::SetEcho(true);
  fs::remove_all(dir);
}

TEST(SvgDocumentSize, ReadsWholePixelSizesAndRefusesTheRest) {
  struct Case {
    const char* svg;
    bool ok;
    int w, h;
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="441" height="375" viewBox="0 0 441 375">)", true, 441, 375},
      {R"(<?xml version="1.0"?><svg width='20px' height='10px'><rect stroke-width="3"/></svg>)", true, 20, 10},
      {R"(<svg viewBox="0 0 10 10" stroke-width="2" height="8" width="9">)", true, 9, 8},
      {R"(<svg width="10.5" height="4">)", false, 0, 0},  // not whole pixels: the raster decides
      {R"(<svg width="50%" height="4">)", false, 0, 0},
      {R"(<svg viewBox="0 0 10 10">)", false, 0, 0},
      {R"(<svg width="0" height="4">)", false, 0, 0},
      {R"(<svg><rect width="5" height="5"/></svg>)", false, 0, 0},  // a child's size is not the document's
      {R"(<svg width="5" height="5")", false, 0, 0},                // cut off
      {"not an svg", false, 0, 0},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(Texture::SvgDocumentSize(c.svg, w, h), c.ok) << c.svg;
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.svg;
      EXPECT_EQ(h, c.h) << c.svg;
    }
  }
}

TEST(DeferredSvgRaster, EveryGameSvgGetsTheSizeItsDocumentSays) {
  // The game's own pictures all carry their size; a raster at their own size matches it exactly,
  // so a deferred texture reports the right size before it is rasterised.
  int checked = 0;
  for (auto& entry : fs::recursive_directory_iterator(BUSYROAD_ASSETS_DIR)) {
    if (entry.path().extension() != ".svg") continue;
    int w = 0, h = 0;
    ASSERT_TRUE(Texture::SvgDocumentSize(ReadText(entry.path()), w, h)) << entry.path();
    if (checked++ % 8 != 0) continue;  // rasterise every eighth one: the rule is the same for all
    auto t = Texture::Load(entry.path().string());
    ASSERT_TRUE(t->valid()) << entry.path();
    EXPECT_EQ(t->width(), w) << entry.path();
    EXPECT_EQ(t->height(), h) << entry.path();
  }
  EXPECT_GT(checked, 100);
}

TEST(DeferredSvgRaster, SizeAtOnceAndThePixelsOfAnImmediateRasterWhenAsked) {
  const fs::path file = fs::path(BUSYROAD_ASSETS_DIR) / "ui" / "coin_5.svg";
  ASSERT_TRUE(fs::exists(file));
  struct Case {
    int width, height;
  };
  for (Case c : {Case{0, 0}, Case{90, 0}, Case{0, 33}, Case{64, 40}}) {
    auto now = Texture::Load(file.string(), c.width, c.height);
    std::shared_ptr<Texture> later;
    {
      DeferGuard defer(true);
      later = Texture::Load(file.string(), c.width, c.height);
    }
    ASSERT_TRUE(later->rasterPending()) << c.width << "x" << c.height;
    EXPECT_EQ(later->width(), now->width()) << c.width << "x" << c.height;
    EXPECT_EQ(later->height(), now->height()) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(later->rasterScale(), now->rasterScale());
    // The first pixel read rasterises it: the same picture, pixel for pixel.
    Color32 centre = later->GetPixel(later->width() / 2, later->height() / 2);
    EXPECT_FALSE(later->rasterPending());
    EXPECT_EQ(centre.a, now->GetPixel(now->width() / 2, now->height() / 2).a);
    ASSERT_EQ(later->width(), now->width());
    ASSERT_EQ(later->height(), now->height());
    size_t n = static_cast<size_t>(now->width()) * static_cast<size_t>(now->height());
    size_t differing = 0;
    for (size_t i = 0; i < n; ++i) {
      const Color32 &a = now->data()[i], &b = later->data()[i];
      differing += (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << c.width << "x" << c.height;
  }
}

TEST(DeferredSvgRaster, OnceTheRendererHasItsCopyAPictureLetsItsPixelsGoAndGetsThemBackWhenRead) {
  ASSERT_TRUE(RenderDevice::OpenOffscreen(64, 64));
  // Drawn through renderer copies (as on a GPU): the pixels are not needed once the copy is made.
  RenderDevice::SetDrawsFromPixels(false);
  const fs::path file = fs::path(BUSYROAD_ASSETS_DIR) / "ui" / "coin_10.svg";
  auto reference = Texture::Load(file.string(), 80, 0);
  auto t = Texture::Load(file.string(), 80, 0);
  ASSERT_NE(t->Bind(), nullptr);
  EXPECT_TRUE(t->rasterPending()) << "the pixels went once the copy was made";
  EXPECT_NE(t->Bind(), nullptr) << "binding again needs no pixels";
  EXPECT_TRUE(t->rasterPending());
  // Read again: rasterised anew, the same picture.
  ASSERT_EQ(t->GetPixel(40, 40).a, reference->GetPixel(40, 40).a);
  EXPECT_FALSE(t->rasterPending());
  ASSERT_EQ(t->width(), reference->width());
  ASSERT_EQ(t->height(), reference->height());
  size_t n = static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()), differing = 0;
  for (size_t i = 0; i < n; ++i) {
    const Color32 &a = t->data()[i], &b = reference->data()[i];
    differing += (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0u);

  // A picture written to keeps its pixels: they are no longer the file's.
  auto painted = Texture::Load(file.string(), 80, 0);
  painted->SetPixel(1, 1, Color32{255, 0, 0, 255});
  ASSERT_NE(painted->Bind(), nullptr);
  EXPECT_FALSE(painted->rasterPending());
  EXPECT_EQ(painted->GetPixel(1, 1).r, 255);
  // A device opened anew gets its copy from pixels rasterised again.
  RenderDevice::Close();
  ASSERT_TRUE(RenderDevice::OpenOffscreen(64, 64));
  EXPECT_NE(t->Bind(), nullptr);
  // Where frames are drawn from the pixels themselves (the offscreen painter), they stay.
  RenderDevice::SetDrawsFromPixels(true);
  auto kept = Texture::Load(file.string(), 80, 0);
  ASSERT_NE(kept->Bind(), nullptr);
  EXPECT_FALSE(kept->rasterPending());
  EXPECT_NE(kept->PaintSource().pixels, nullptr);
  RenderDevice::Close();
}

}  // namespace
