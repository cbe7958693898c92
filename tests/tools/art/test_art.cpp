// The art kit: every SVG decodes with SDL_image (the rasteriser the game uses) to a picture that
// is not empty, and every vehicle's data names files that exist and values that make sense.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Checks the picture files and JSON data under the assets folder from several sides, each test
// reading from disk afresh. Decode turns one SVG into a size and a share of visible pixels;
// CheckVehicle uses it to compare a vehicle's pictures with the sizes in its data and gathers
// problems as text, which Join lays out for the failure message. The strip test works on the
// pixels directly through DifferingPixels. The last test turns CheckVehicle on deliberately
// damaged copies in a temporary folder. Nothing is passed from one test to another; they share
// only the assets path and the list of vehicle types.
const fs::path kAssets = BUSYROAD_ASSETS_DIR;

// The order matters: a vehicle's typeId must equal its position here, so SchoolBus is 0, Taxi 3
// and Excavator 24. Inserting a name in the middle shifts the expected id of all those after it.
const std::vector<std::string> kCarTypes = {"SchoolBus",    "Police",     "IceCream",  "Taxi",          "Doubledecker",
                                            "Mail",         "Tractor",    "FoodTruck", "MonstrTruck",   "StickerCar",
                                            "Cola",         "Pickup",     "Ambulance", "ConcreteMixer", "FireEngine",
                                            "GarbageTruck", "SpiderCar",  "LegoCar",   "Bike",          "Evacuator",
                                            "Milk",         "Demolisher", "Bulldozer", "Avtocran",      "Excavator"};

// When loading or converting fails, ok stays false and the sizes and coverage stay 0, so callers
// test ok to tell a failure from a picture that is merely transparent.
struct Decoded {
  bool ok = false;
  int width = 0, height = 0;
  double coverage = 0;  // share of pixels that are not fully transparent
};

Decoded Decode(const fs::path& path) {
  Decoded d;
  SDL_Surface* raw = IMG_Load(path.string().c_str());
  if (!raw) return d;
  // One fixed 32-bit format, whatever the loader returned, lets the loop below read whole pixels
  // with alpha in the top byte.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return d;
  d.ok = true;
  d.width = s->w;
  d.height = s->h;
  long filled = 0;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // The pitch counts bytes and may be larger than width x 4, so the row is found on a byte
    // pointer before the cast to pixels.
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) filled += (row[x] >> 24) != 0;
  }
  SDL_UnlockSurface(s);
  // A 100 x 50 picture with 1250 pixels of non-zero alpha gives 0.25. The products are taken in
  // double, and the guard avoids dividing by zero.
  if (s->w > 0 && s->h > 0) d.coverage = double(filled) / (double(s->w) * s->h);
  SDL_FreeSurface(s);
  return d;
}

// Problems of one vehicle folder, one line each (empty: fine).
std::vector<std::string> CheckVehicle(const fs::path& dir) {
  // Only a missing or unparsable vehicle.json ends the check at once, since nothing else can be
  // read then; other problems are added up so that one run shows them together.
  std::vector<std::string> errors;
  std::ifstream in(dir / "vehicle.json");
  if (!in) return {"no vehicle.json"};
  json v;
  try {
    v = json::parse(in);
  } catch (const std::exception& e) {
    return {std::string("vehicle.json does not parse: ") + e.what()};
  }
  const std::string name = dir.filename().string();
  if (v.value("type", "") != name) errors.push_back("type is not the folder's name");
  auto it = std::find(kCarTypes.begin(), kCarTypes.end(), name);
  // An unknown name is caught first, so the end position is never used as an id. A missing typeId
  // reads as -1, which matches no position.
  if (it == kCarTypes.end() || v.value("typeId", -1) != int(it - kCarTypes.begin()))
    errors.push_back("typeId does not match the CarType value");
  int category = v.value("category", -1);
  if (category < 0 || category > 5) errors.push_back("category outside 0..5");
  const double ppu = v.value("pixelsPerUnit", 0.0);
  if (ppu <= 0) errors.push_back("pixelsPerUnit missing");

  // Shared by body, shadow, glass, tracks and parts. It stops at the first problem of a picture,
  // because each later step needs the earlier one: a file name, then the file, then two size
  // values to compare.
  auto sprite = [&](const json& s, const std::string& what) {
    if (!s.is_object() || !s.contains("file")) {
      errors.push_back(what + ": no file");
      return;
    }
    fs::path f = dir / s["file"].get<std::string>();
    if (!fs::exists(f)) {
      errors.push_back(what + ": missing " + f.filename().string());
      return;
    }
    if (!s.contains("size") || s["size"].size() != 2) {
      errors.push_back(what + ": no size");
      return;
    }
    // The size in the data is the SVG's own size in world units.
    Decoded d = Decode(f);
    double w = s["size"][0], h = s["size"][1];
    // The decoded size is in whole pixels, so a small difference is allowed. With 100 pixels per
    // unit, a width of 2.5 expects 250: a picture 251 wide passes, one 252 wide does not.
    if (!d.ok || std::abs(d.width - w * ppu) > 1.5 || std::abs(d.height - h * ppu) > 1.5)
      errors.push_back(what + ": size does not match " + f.filename().string());
  };
  // Body and shadow are required: an absent one becomes a null value, which sprite reports as
  // having no file. Glass, tracks and parts may be left out.
  sprite(v.value("body", json()), "body");
  sprite(v.value("shadow", json()), "shadow");
  if (v.contains("glass")) sprite(v["glass"], "glass");
  for (const auto& t : v.value("tracks", json::array())) sprite(t, "tracks");
  std::set<std::string> partNames;
  for (const auto& p : v.value("parts", json::array())) {
    std::string pn = p.value("name", "");
    sprite(p, "part " + pn);
    // insert gives false in second when the name is already in the set, which is how a repeated
    // part name shows.
    if (pn.empty() || !partNames.insert(pn).second) errors.push_back("part name empty or repeated: " + pn);
    auto range = p.value("rotationRange", json::array());
    // The length is tested first so the two elements can be indexed. Equal ends are accepted; only
    // a lower end above the upper one is refused.
    if (range.size() != 2 || double(range[0]) > double(range[1]))
      errors.push_back("part " + pn + ": bad rotationRange");
  }
  auto wheels = v.value("wheels", json::array());
  if (wheels.size() < 2) errors.push_back("fewer than two wheels");
  for (const auto& w : wheels) {
    double r = w.value("radius", 0.0);
    if (!(r > 0)) errors.push_back("wheel radius not positive");
    fs::path f = dir / w.value("file", std::string());
    if (!fs::exists(f)) {
      errors.push_back("wheel: missing " + f.filename().string());
      continue;
    }
    Decoded d = Decode(f);
    // The width is compared with the diameter: radius 0.5 at 100 pixels per unit expects 100.
    // Width and height must agree exactly, without the tolerance.
    if (!d.ok || std::abs(d.width - 2 * r * ppu) > 1.5 || d.width != d.height)
      errors.push_back("wheel picture is not 2 x radius across: " + f.filename().string());
  }
  // Standing on flat ground, every wheel touches it.
  double lowest = 1e9, highest = -1e9;
  for (const auto& w : wheels) {
    // Height grows upwards, so the lowest point is the centre's y less the radius. Wheels at 0.5
    // with radius 0.5 and at 0.4 with radius 0.35 end at 0 and 0.05; that spread is over 0.02 and
    // is reported. Only the spread counts, not the height itself.
    double bottom = double(w.value("position", json::array({0, 0}))[1]) - w.value("radius", 0.0);
    lowest = std::min(lowest, bottom);
    highest = std::max(highest, bottom);
  }
  if (!wheels.empty() && highest - lowest > 0.02) errors.push_back("a wheel does not reach the ground");
  if (!v.contains("driver") || !v["driver"].contains("seat")) errors.push_back("no driver seat");
  return errors;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "  " + l + "\n";
  return out;
}

TEST(ArtKit, EverySvgDecodesToAPicture) {
  int count = 0;
  std::vector<std::string> bad;
  for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
    if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
    ++count;
    Decoded d = Decode(e.path());
    // Zero coverage catches a file that decodes without error but draws nothing.
    if (!d.ok || d.width <= 0 || d.height <= 0 || d.coverage <= 0.0)
      bad.push_back(fs::relative(e.path(), kAssets).string());
  }
  // Without a minimum count, a folder holding hardly any pictures would pass, as there would be
  // nothing bad to list.
  EXPECT_GT(count, 100) << "the art kit is missing";
  EXPECT_TRUE(bad.empty()) << "empty or undecodable:\n" << Join(bad);
}

// SDL_image's rasteriser silently drops what it does not know; such a picture looks wrong in
// the game without any error, so the kit must not use it.
TEST(ArtKit, SvgsUseOnlyWhatTheRasteriserDraws) {
  // These are searched for as plain text, not parsed, so a match inside an XML comment or an id
  // counts too. A file with several of them gets a line for each.
  const char* unsupported[] = {"<text",  "<filter", "<mask",    "clipPath", "<use",          "class=",
                               "<style", "<image",  "<pattern", "<symbol",  "<foreignObject"};
  std::vector<std::string> bad;
  for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
    if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
    std::ifstream in(e.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* u : unsupported) {
      if (text.find(u) != std::string::npos) bad.push_back(fs::relative(e.path(), kAssets).string() + ": " + u);
    }
  }
  EXPECT_TRUE(bad.empty()) << Join(bad);
}

TEST(ArtKit, AllVehiclesArePresentAndConsistent) {
  for (const auto& name : kCarTypes) {
    SCOPED_TRACE(name);
    fs::path dir = kAssets / "vehicles" / name;
    // A missing file ends the whole test here, while an inconsistent vehicle is only recorded and
    // the loop goes on to the next.
    ASSERT_TRUE(fs::exists(dir / "vehicle.json"));
    auto errors = CheckVehicle(dir);
    EXPECT_TRUE(errors.empty()) << Join(errors);
  }
}

TEST(ArtKit, EveryCategoryHasVehicles) {
  std::set<int> seen;
  for (const auto& name : kCarTypes) {
    std::ifstream in(kAssets / "vehicles" / name / "vehicle.json");
    if (!in) continue;
    seen.insert(json::parse(in).value("category", -1));
  }
  // Comparing whole sets fails both ways: when a category has no vehicle, and when a vehicle has a
  // category outside 0..5 or none at all, which reads as -1.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// Pixels that differ clearly between two pixel columns (or rows): a seam shows as a run of them.
int DifferingPixels(SDL_Surface* s, int a, int b, bool rows) {
  // Expects a locked surface with 32-bit pixels, and a and b inside the picture. When rows is true
  // they are row numbers and the walk goes along the width; otherwise they are columns and it goes
  // down the height.
  int count = 0;
  int n = rows ? s->w : s->h;
  for (int i = 0; i < n; ++i) {
    auto px = [&](int line) {
      int x = rows ? i : line, y = rows ? line : i;
      return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    Uint32 p = px(a), q = px(b);
    int d = 0;
    // Adds the differences of all four bytes, alpha included. Three channels each off by 32 make
    // 96 and do not count; each off by 33 make 99 and do.
    for (int c = 0; c < 32; c += 8) d += std::abs(int((p >> c) & 255) - int((q >> c) & 255));
    count += d > 96;
  }
  return count;
}

// A strip that repeats must not show its seam: the last column continues into the first about
// as smoothly as neighbouring columns inside the picture do.
TEST(ArtKit, RepeatingStripsJoinWithoutASeam) {
  struct Strip {
    fs::path file;
    bool vertical;  // also repeats up and down
  };
  std::vector<Strip> strips = {{kAssets / "road" / "road_edge.svg", false},
                               {kAssets / "road" / "ground_fill.svg", true}};
  std::ifstream in(kAssets / "road" / "background" / "layers.json");
  ASSERT_TRUE(in);
  const json layers = json::parse(in);
  for (const auto& layer : layers["layers"]) {
    // Only layers that repeat sideways without being stretched have a seam to check.
    if (layer.value("repeatX", false) && !layer.value("stretch", false))
      strips.push_back({kAssets / "road" / "background" / layer["file"].get<std::string>(), false});
  }
  for (const auto& strip : strips) {
    SCOPED_TRACE(strip.file.filename().string());
    SDL_Surface* raw = IMG_Load(strip.file.string().c_str());
    ASSERT_TRUE(raw);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(s);
    SDL_LockSurface(s);
    for (bool rows : {false, true}) {
      if (rows && !strip.vertical) continue;
      int size = rows ? s->h : s->w;
      int inner = 0;
      // Takes the worst of sixteen neighbouring pairs spread over the picture as its normal
      // roughness. At a size of 1700 these are 100 and 101, 200 and 201, up to 1600 and 1601.
      for (int k = 1; k <= 16; ++k) inner = std::max(inner, DifferingPixels(s, size * k / 17, size * k / 17 + 1, rows));
      int seam = DifferingPixels(s, size - 1, 0, rows);
      // The limit follows the picture's own detail: with 10 differing pixels inside, the seam may
      // have 23. The added 3 leaves a plain picture, with 0 inside, a little room.
      EXPECT_LE(seam, 2 * inner + 3) << (rows ? "rows" : "columns") << ": seam " << seam << ", inside at most "
                                     << inner;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
}

// assets/art.json, the kit's index, names only files that exist and holds the whole cast.
TEST(ArtKit, IndexNamesExistingFilesForTheWholeCast) {
  std::ifstream in(kAssets / "art.json");
  ASSERT_TRUE(in);
  json index = json::parse(in);
  std::vector<std::string> missing;
  for (const char* group : {"vehicles", "drivers", "passengers", "props", "ui", "particles"}) {
    for (const auto& [name, entry] : index[group].items()) {
      // An entry is either the path itself or an object whose skeleton field holds the path.
      std::string path = entry.is_string() ? entry.get<std::string>() : entry.value("skeleton", "");
      if (!fs::exists(kAssets / path)) missing.push_back(std::string(group) + "/" + name);
    }
  }
  for (const char* file : {"road", "backgrounds", "garage"}) {
    // An absent key falls back to "-", so it is looked up like a file name and reported as
    // missing.
    if (!fs::exists(kAssets / index.value(file, std::string("-")))) missing.push_back(file);
  }
  EXPECT_TRUE(missing.empty()) << Join(missing);
  EXPECT_EQ(index["vehicles"].size(), kCarTypes.size());
  for (const char* driver : {"Brom", "Pellin", "Oska", "Mother"})
    EXPECT_TRUE(index["drivers"].contains(driver)) << driver;
  EXPECT_GE(index["passengers"].size(), 4u);
  for (const char* ui : {"btn_play", "btn_back", "btn_parents", "btn_continue", "btn_speed_up", "title", "coin_1",
                         "coin_5", "coin_10", "tutorial_hand", "speech_cloud", "check_mark", "cup", "load_screen"})
    EXPECT_TRUE(index["ui"].contains(ui)) << ui;
}

// The checker itself: a broken copy of a good vehicle must be caught.
TEST(ArtKit, VehicleCheckCatchesBrokenData) {
  fs::path good = kAssets / "vehicles" / "Taxi";
  ASSERT_TRUE(fs::exists(good / "vehicle.json"));
  // The copy's folder must also be called Taxi, because CheckVehicle compares the folder's name
  // with the type and typeId.
  fs::path tmp = fs::temp_directory_path() / "busyroad_test_art" / "Taxi";
  // Clears what an interrupted run may have left, since copying onto existing files would fail.
  fs::remove_all(tmp.parent_path());
  fs::create_directories(tmp);
  for (const auto& e : fs::directory_iterator(good)) fs::copy(e.path(), tmp / e.path().filename());
  // The untouched copy has to pass first; otherwise the cases below could succeed because of a
  // fault that was there already.
  ASSERT_TRUE(CheckVehicle(tmp).empty()) << Join(CheckVehicle(tmp));

  std::ifstream in(good / "vehicle.json");
  const json base = json::parse(in);
  struct Case {
    const char* what;
    void (*edit)(json&, const fs::path&);
  };
  // Each edit makes one change. Some sit just past the limit: category 6 where 5 is the highest,
  // type id 4 where Taxi is 3.
  const Case cases[] = {
      {"missing wheel file", [](json& v, const fs::path&) { v["wheels"][0]["file"] = "nowhere.svg"; }},
      {"zero radius", [](json& v, const fs::path&) { v["wheels"][1]["radius"] = 0; }},
      {"category 6", [](json& v, const fs::path&) { v["category"] = 6; }},
      {"body size off", [](json& v, const fs::path&) { v["body"]["size"][0] = 1.0; }},
      {"wrong type id", [](json& v, const fs::path&) { v["typeId"] = 4; }},
      {"floating wheel", [](json& v, const fs::path&) { v["wheels"][0]["position"][1] = 0.1; }},
      {"body file deleted", [](json&, const fs::path& d) { fs::remove(d / "body.svg"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json v = base;
    // Together with the fresh copy of the data, restoring the body picture keeps the cases
    // independent, so one that deletes it can stand anywhere in the list.
    fs::copy_file(good / "body.svg", tmp / "body.svg", fs::copy_options::overwrite_existing);
    c.edit(v, tmp);
    // The unnamed stream closes at the end of the statement, so the data is on disk before
    // CheckVehicle reads it.
    std::ofstream(tmp / "vehicle.json") << v.dump();
    // Asks only that some problem is reported, not which one.
    EXPECT_FALSE(CheckVehicle(tmp).empty());
  }
  // Covers the early return for data that does not parse.
  std::ofstream(tmp / "vehicle.json") << "{ not json";
  EXPECT_FALSE(CheckVehicle(tmp).empty());
  fs::remove_all(tmp.parent_path());
}

}  // namespace
