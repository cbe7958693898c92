// The art tools of the binary: the contact sheets of the whole look, and the asset check naming a
// missing clip.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "e2e_run.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr LoadRgba(const fs::path& p) {
  SDL_Surface* raw = IMG_Load(p.string().c_str());
  if (!raw) return {nullptr, SDL_FreeSurface};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return {rgba, SDL_FreeSurface};
}

Rgb Pixel(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
  const uint8_t* p = row + 4 * x;
  return {p[0], p[1], p[2]};
}

// Saturated colour: paint, not the white cells, the grey ground line or the grey labels.
bool Colourful(Rgb c) {
  int mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  return mx - mn > 60;
}

// Share of colourful pixels in a rectangle.
double ColourShare(SDL_Surface* s, int x0, int y0, int w, int h) {
  int hits = 0, n = 0;
  for (int y = std::max(0, y0); y < std::min(s->h, y0 + h); y += 2) {
    for (int x = std::max(0, x0); x < std::min(s->w, x0 + w); x += 2) {
      hits += Colourful(Pixel(s, x, y)) ? 1 : 0;
      ++n;
    }
  }
  return n ? static_cast<double>(hits) / n : 0.0;
}

TEST(ContactSheet, EverySheetIsWrittenAndEveryVehicleCellHoldsAPicture) {
  fs::path dir = e2e::TempDir("contact_sheet");
  e2e::RunResult run = e2e::RunBusyroad("--headless --contact-sheet " + (dir / "sheets").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const char* const sheets[] = {"vehicles.png",
                                "drivers_skins.png",
                                "drivers_Brom.png",
                                "drivers_Pellin.png",
                                "drivers_Oska.png",
                                "drivers_Mother.png",
                                "passengers.png",
                                "interface.png",
                                "interface_screens.png",
                                "particles.png",
                                "road.png",
                                "landscape.png",
                                "background_pieces.png",
                                "anim/Brom/Brom_walk.png",
                                "anim/Bear/Bear_skins.png"};
  for (const char* name : sheets) {
    SCOPED_TRACE(name);
    fs::path p = dir / "sheets" / name;
    ASSERT_TRUE(fs::exists(p)) << run.output;
    EXPECT_GT(fs::file_size(p), 20000u);  // a drawn sheet, not a cleared screen
    SurfacePtr img = LoadRgba(p);
    ASSERT_TRUE(img) << IMG_GetError();
    EXPECT_GE(img->w, 1280);
    EXPECT_GE(img->h, 720);
  }

  // The index says where each vehicle was drawn; look there.
  nlohmann::json index = e2e::ReadJson(dir / "sheets" / "contact_sheets.json");
  ASSERT_TRUE(index.is_object()) << run.output;
  const nlohmann::json* vehicles = nullptr;
  for (const auto& s : index["sheets"]) {
    if (s["file"] == "vehicles.png") vehicles = &s;
  }
  ASSERT_NE(vehicles, nullptr) << index.dump();
  SurfacePtr img = LoadRgba(dir / "sheets" / "vehicles.png");
  ASSERT_TRUE(img);
  const auto& cells = (*vehicles)["cells"];
  ASSERT_EQ(cells.size(), 25u);
  std::set<std::string> labels;
  for (const auto& c : cells) {
    std::string label = c["label"];
    SCOPED_TRACE(label);
    labels.insert(label);
    int x = c["rect"][0], y = c["rect"][1], w = c["rect"][2], h = c["rect"][3];
    int labelH = c["labelHeight"];
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 60);
    // Paint in the picture part of the cell, none in its label strip's margins or the gap beside it.
    EXPECT_GT(ColourShare(img.get(), x, y, w, h - labelH), 0.01);  // an empty cell has none
    EXPECT_EQ(ColourShare(img.get(), x + w + 2, y, 4, h), 0.0);
    // The cell itself is white where nothing is drawn: its top left corner.
    Rgb corner = Pixel(img.get(), x + 3, y + 3);
    EXPECT_GT(corner.r + corner.g + corner.b, 3 * 245);
  }
  for (const char* t : {"Taxi", "Bike", "Excavator", "Doubledecker", "FireEngine"}) EXPECT_TRUE(labels.count(t)) << t;

  // The sheets are light: the space between cells is the pale background.
  Rgb bg = Pixel(img.get(), 2, img->h - 2);
  EXPECT_GT(bg.r + bg.g + bg.b, 3 * 200);
  fs::remove_all(dir);
}

// A scratch asset folder: every file of the real one linked in, except the ones left out.
fs::path ScratchAssets(const std::string& name, const std::set<std::string>& leaveOut) {
  fs::path dir = e2e::TempDir(name) / "assets";
  fs::path src(BUSYROAD_ASSETS_DIR);
  for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator(); ++it) {
    fs::path rel = fs::relative(it->path(), src);
    if (it->is_directory()) {
      fs::create_directories(dir / rel);
    } else if (!leaveOut.count(rel.generic_string())) {
      fs::create_symlink(it->path(), dir / rel);
    }
  }
  return dir;
}

TEST(AssetCheck, TheGamesAssetsAreAllThere) {
  e2e::RunResult run = e2e::RunBusyroad("--headless --check-assets");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The game's own entries were checked, not only the files that happen to be there.
  EXPECT_NE(run.output.find(" 0 missing, 0 broken"), std::string::npos) << run.output;
}

TEST(AssetCheck, AMissingClipIsNamedWithItsValueAndFailsTheCheck) {
  struct Case {
    std::string file;
    std::string line;
  };
  const Case cases[] = {
      {"sounds/sfx/Siren.ogg", "missing  sounds/sfx/Siren.ogg (SoundType Siren)"},
      {"sounds/music/Menu.ogg", "missing  sounds/music/Menu.ogg (MusicType Menu)"},
      {"skeletons/Bear/Bear.skeleton.json", "missing  skeletons/Bear/Bear.skeleton.json (passenger Bear)"},
      {"vehicles/Taxi/body.svg", "missing  vehicles/Taxi/body.svg (CarType Taxi)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(fs::exists(fs::path(BUSYROAD_ASSETS_DIR) / c.file)) << "the case needs a file that exists";
    fs::path scratch = ScratchAssets("check_assets", {c.file});
    setenv("BUSYROAD_ASSETS", scratch.string().c_str(), 1);  // the binary inherits it
    e2e::RunResult run = e2e::RunBusyroad("--headless --check-assets");
    unsetenv("BUSYROAD_ASSETS");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
    fs::remove_all(scratch.parent_path());
  }
}

TEST(AssetCheck, AnAssetFolderThatIsNotThereIsSaidAndFailsTheCheck) {
  const fs::path nowhere = fs::temp_directory_path() / ("busyroad_no_assets_" + std::to_string(getpid()));
  fs::remove_all(nowhere);
  setenv("BUSYROAD_ASSETS", nowhere.string().c_str(), 1);
  e2e::RunResult run = e2e::RunBusyroad("--headless --check-assets");
  unsetenv("BUSYROAD_ASSETS");
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("$BUSYROAD_ASSETS names no folder: " + nowhere.string()), std::string::npos) << run.output;
}

}  // namespace
