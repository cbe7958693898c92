// artcheck: rasterises every SVG under an asset folder the way the game does (SDL_image) and lays
// the results out on PNG contact sheets, so the art can be looked at and checked in one go.
//
//   artcheck ASSETS_DIR OUT_DIR [CELL_PIXELS]
//
// Writes OUT_DIR/sheet_<folder>.png (one per folder holding SVGs), OUT_DIR/vehicles.png (every
// vehicle assembled from its vehicle.json) and OUT_DIR/reference.png (the road with its
// backgrounds and a few vehicles). Prints every file that fails to decode or comes out empty and
// exits with 1 if there was any.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

int failures = 0;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface NewSurface(int w, int h, Uint32 fill) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(s.get(), nullptr, fill);
  return s;
}

// Loads an SVG rasterised at w x h (0, 0: its own size), converted to ARGB8888.
Surface LoadSvg(const fs::path& path, int w = 0, int h = 0) {
  SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* raw = (w > 0 || h > 0) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  Surface out(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(raw);
  if (out) SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
  return out;
}

// Share of pixels that are not fully transparent.
double Coverage(SDL_Surface* s) {
  SDL_LockSurface(s);
  long filled = 0;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) filled += (row[x] >> 24) != 0;
  }
  SDL_UnlockSurface(s);
  return (s->w > 0 && s->h > 0) ? double(filled) / (double(s->w) * s->h) : 0.0;
}

void Checker(SDL_Surface* s, SDL_Rect r) {
  for (int y = r.y; y < r.y + r.h; y += 16)
    for (int x = r.x; x < r.x + r.w; x += 16) {
      SDL_Rect c{x, y, std::min(16, r.x + r.w - x), std::min(16, r.y + r.h - y)};
      bool dark = ((x - r.x) / 16 + (y - r.y) / 16) % 2;
      SDL_FillRect(s, &c, dark ? 0xFFD8D8D8 : 0xFFF0F0F0);
    }
}

void Blit(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
  SDL_Rect d{x, y, src->w, src->h};
  SDL_BlitSurface(src, nullptr, dst, &d);
}

// One sheet per folder: cells of `cell` pixels, each image scaled to fit (aspect kept).
int sheetCell = 240;  // pixels per cell of the folder sheets (third argument)

void FolderSheet(const fs::path& dir, const std::vector<fs::path>& files, const fs::path& out, const fs::path& root) {
  const int cell = sheetCell, pad = 8, cols = std::min<int>(5, int(files.size()));
  const int rows = (int(files.size()) + cols - 1) / cols;
  Surface sheet = NewSurface(cols * (cell + pad) + pad, rows * (cell + pad) + pad, 0xFF606070);
  std::printf("%s\n", fs::relative(dir, root).string().c_str());
  for (size_t i = 0; i < files.size(); ++i) {
    int cx = pad + int(i % cols) * (cell + pad), cy = pad + int(i / cols) * (cell + pad);
    Checker(sheet.get(), {cx, cy, cell, cell});
    Surface own = LoadSvg(files[i]);
    if (!own || own->w <= 0 || own->h <= 0 || Coverage(own.get()) <= 0.0) {
      std::printf("  FAIL %s\n", files[i].filename().string().c_str());
      ++failures;
      SDL_Rect bad{cx, cy, cell, cell};
      SDL_FillRect(sheet.get(), &bad, 0xFFFF00FF);
      continue;
    }
    double k = std::min(double(cell) / own->w, double(cell) / own->h);
    int w = std::max(1, int(own->w * k)), h = std::max(1, int(own->h * k));
    Surface fit = LoadSvg(files[i], w, h);
    if (fit) Blit(fit.get(), sheet.get(), cx + (cell - fit->w) / 2, cy + (cell - fit->h) / 2);
    std::printf("  [%zu] %s %dx%d\n", i, files[i].filename().string().c_str(), own->w, own->h);
  }
  std::string name = fs::relative(dir, root).string();
  std::replace(name.begin(), name.end(), '/', '_');
  IMG_SavePNG(sheet.get(), (out / ("sheet_" + name + ".png")).string().c_str());
}

struct Placed {
  fs::path file;
  double x, y, w, h;  // centre-free: bottom-left corner in chassis units, size in units
  double z;
};

// The sprites of one vehicle in draw order, bottom-left corners in chassis units.
std::vector<Placed> VehicleSprites(const fs::path& dir, const json& v) {
  std::vector<Placed> out;
  auto add = [&](const json& s, double z) {
    double w = s["size"][0], h = s["size"][1];
    double px = s.value("pivot", json::array({0.5, 0.5}))[0];
    double py = s.value("pivot", json::array({0.5, 0.5}))[1];
    double x = s["position"][0], y = s["position"][1];
    out.push_back({dir / s["file"].get<std::string>(), x - px * w, y - py * h, w, h, s.value("z", z)});
  };
  if (v.contains("shadow")) add(v["shadow"], -100);
  add(v["body"], 0);
  for (const auto& p : v.value("parts", json::array())) add(p, 1);
  for (const auto& t : v.value("tracks", json::array())) add(t, 2);
  for (const auto& wh : v.value("wheels", json::array())) {
    double r = wh["radius"];
    out.push_back({dir / wh["file"].get<std::string>(), double(wh["position"][0]) - r, double(wh["position"][1]) - r,
                   2 * r, 2 * r, wh.value("z", 3.0)});
  }
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.z < b.z; });
  return out;
}

bool ReadJson(const fs::path& p, json& out) {
  std::ifstream in(p);
  if (!in) return false;
  try {
    out = json::parse(in);
  } catch (const std::exception& e) {
    std::printf("  FAIL %s: %s\n", p.string().c_str(), e.what());
    ++failures;
    return false;
  }
  return true;
}

// A figure in its setup pose without rotations (enough to see where a seat puts the head),
// hip at pixel (hx, hy). Legs are left out: seated, they are behind the body.
// With standing set, the legs are drawn too and (hx, hy) is where the feet stand.
void DrawSeatedFigure(SDL_Surface* dst, const fs::path& skeletonFile, int hx, int hy, double ppu,
                      bool standing = false) {
  json sk;
  std::ifstream in(skeletonFile);
  if (!in) return;
  try {
    sk = json::parse(in);
  } catch (...) {
    return;
  }
  std::map<std::string, std::pair<double, double>> world;  // bone -> position relative to the hip
  double hipY = 0;
  for (const auto& b : sk["bones"]) {
    std::string name = b["name"];
    if (name == "hip") hipY = b.value("y", 0.0);
    double x = b.value("x", 0.0), y = b.value("y", 0.0);
    if (b.contains("parent")) {
      auto [px, py] = world[b["parent"].get<std::string>()];
      x += px;
      y += py;
    }
    world[name] = {x, y};
  }
  const json& skin = sk["skins"]["original"];
  for (const auto& slot : sk["slots"]) {
    std::string name = slot["name"], bone = slot["bone"];
    bool leg = name.rfind("thigh", 0) == 0 || name.rfind("shin", 0) == 0;
    if (!slot.contains("attachment") || (leg && !standing)) continue;
    std::string att = slot["attachment"];
    if (!skin.contains(name) || !skin[name].contains(att)) continue;
    const json& a = skin[name][att];
    double w = a.value("width", 1.0), h = a.value("height", 1.0);
    double px = a.value("pivot", json::array({0.5, 0.5}))[0], py = a.value("pivot", json::array({0.5, 0.5}))[1];
    auto [bx, by] = world[bone];
    if (!standing) by -= hipY;
    double x0 = bx + a.value("x", 0.0) - px * w, y1 = by + a.value("y", 0.0) - py * h + h;
    Surface img = LoadSvg(skeletonFile.parent_path() / a["image"].get<std::string>(), std::max(1, int(w * ppu)),
                          std::max(1, int(h * ppu)));
    if (img) Blit(img.get(), dst, hx + int(std::lround(x0 * ppu)), hy - int(std::lround(y1 * ppu)));
  }
}

// Draws a vehicle so that chassis point (0, 0) lands at pixel (ox, oy), ppu pixels per unit,
// with a driver (and passengers) from assets/skeletons when `riders` is given.
void DrawVehicle(SDL_Surface* dst, const fs::path& dir, const json& v, int ox, int oy, double ppu,
                 const fs::path& riders = {}, const std::string& driverName = "Brom") {
  auto drawRiders = [&](bool front) {
    if (riders.empty() || !v.contains("driver")) return;
    const json& d = v["driver"];
    if ((d.value("z", -1.0) > 0) != front) return;
    const std::string figure = driverName;
    // Grown-ups sit lower so that their heads land where a child's does.
    const json& seat = (figure == "Mother" && d.contains("seatAdult")) ? d["seatAdult"] : d["seat"];
    DrawSeatedFigure(dst, riders / figure / (figure + ".skeleton.json"), ox + int(std::lround(double(seat[0]) * ppu)),
                     oy - int(std::lround(double(seat[1]) * ppu)), ppu);
    if (front) return;
    const char* passengers[] = {"Bear", "Grandpa", "Bunny", "Auntie"};
    int i = 0;
    for (const auto& p : v.value("passengerSeats", json::array())) {
      std::string n = passengers[i++ % 4];
      DrawSeatedFigure(dst, riders / n / (n + ".skeleton.json"), ox + int(std::lround(double(p[0]) * ppu)),
                       oy - int(std::lround(double(p[1]) * ppu)), ppu);
    }
  };
  bool ridersDrawn = false;
  for (const auto& s : VehicleSprites(dir, v)) {
    if (!ridersDrawn && s.z >= 0) {
      drawRiders(false);
      ridersDrawn = true;
    }
    int w = std::max(1, int(std::lround(s.w * ppu))), h = std::max(1, int(std::lround(s.h * ppu)));
    Surface img = LoadSvg(s.file, w, h);
    if (!img) {
      std::printf("  FAIL %s\n", s.file.string().c_str());
      ++failures;
      continue;
    }
    Blit(img.get(), dst, ox + int(std::lround(s.x * ppu)), oy - int(std::lround((s.y + s.h) * ppu)));
    if (s.z == 0) drawRiders(true);  // open seats: right after the body
  }
}

void VehicleSheet(const fs::path& assets, const fs::path& out, const std::vector<fs::path>& dirs,
                  const std::string& name, int cols, double ppu, const std::string& driver = "Brom");

void VehicleSheets(const fs::path& assets, const fs::path& out) {
  std::vector<fs::path> dirs;
  if (!fs::exists(assets / "vehicles")) return;
  for (auto& e : fs::directory_iterator(assets / "vehicles"))
    if (fs::exists(e.path() / "vehicle.json")) dirs.push_back(e.path());
  std::sort(dirs.begin(), dirs.end());
  VehicleSheet(assets, out, dirs, "vehicles.png", 5, 60);
  VehicleSheet(assets, out, dirs, "vehicles_mother.png", 5, 60, "Mother");
  // Close-ups, four to a page.
  for (size_t i = 0; i < dirs.size(); i += 4) {
    std::vector<fs::path> page(dirs.begin() + i, dirs.begin() + std::min(dirs.size(), i + 4));
    VehicleSheet(assets, out, page, "vehicles_" + std::to_string(i / 4 + 1) + ".png", 2, 130);
  }
}

void VehicleSheet(const fs::path& assets, const fs::path& out, const std::vector<fs::path>& dirs,
                  const std::string& name, int cols, double ppu, const std::string& driver) {
  if (dirs.empty()) return;
  const int cw = int(ppu * 8.7), ch = int(ppu * 6.7), rows = (int(dirs.size()) + cols - 1) / cols;
  Surface sheet = NewSurface(cols * cw, rows * ch, 0xFFBFE6F7);
  for (size_t i = 0; i < dirs.size(); ++i) {
    json v;
    if (!ReadJson(dirs[i] / "vehicle.json", v)) continue;
    int cx = int(i % cols) * cw, cy = int(i / cols) * ch;
    SDL_Rect ground{cx, cy + ch - int(ppu), cw, int(ppu)};
    SDL_FillRect(sheet.get(), &ground, 0xFF6B7078);
    SDL_Rect grass{cx, cy + ch - int(ppu) - 10, cw, 12};
    SDL_FillRect(sheet.get(), &grass, 0xFF5DBB4A);
    // Lowest wheel touches the ground line.
    double lowest = 0;
    for (const auto& wh : v.value("wheels", json::array()))
      lowest = std::min(lowest, double(wh["position"][1]) - double(wh["radius"]));
    DrawVehicle(sheet.get(), dirs[i], v, cx + cw / 2, cy + ch - int(ppu) + int(lowest * ppu), ppu, assets / "skeletons",
                driver);
    std::printf("  [%zu] %s\n", i, dirs[i].filename().string().c_str());
  }
  IMG_SavePNG(sheet.get(), (out / name).string().c_str());
}

// Tiles an SVG layer across the picture at the given height, bottom at `bottom`.
void TileLayer(SDL_Surface* dst, const fs::path& file, int height, int bottom) {
  Surface own = LoadSvg(file);
  if (!own) return;
  int w = std::max(1, int(std::lround(double(own->w) * height / own->h)));
  Surface img = LoadSvg(file, w, height);
  if (!img) return;
  for (int x = 0; x < dst->w; x += img->w) Blit(img.get(), dst, x, bottom - img->h);
}

void ReferencePicture(const fs::path& assets, const fs::path& out) {
  fs::path bg = assets / "road" / "background";
  if (!fs::exists(bg / "sky.svg")) return;
  const int W = 1600, H = 900;
  Surface pic = NewSurface(W, H, 0xFF9AD4F5);
  TileLayer(pic.get(), bg / "sky.svg", H, H);
  TileLayer(pic.get(), bg / "clouds.svg", 300, 330);
  TileLayer(pic.get(), bg / "hills_far.svg", 340, 640);
  TileLayer(pic.get(), bg / "hills_near.svg", 300, 700);
  TileLayer(pic.get(), bg / "houses.svg", 220, 700);
  TileLayer(pic.get(), bg / "trees.svg", 200, 710);
  const int roadTop = 700;
  TileLayer(pic.get(), assets / "road" / "ground_fill.svg", H - roadTop, H);
  TileLayer(pic.get(), assets / "road" / "road_edge.svg", 120, roadTop + 110);
  const double ppu = 70;
  const char* shown[] = {"Taxi", "FireEngine", "SchoolBus"};
  int xs[] = {260, 760, 1290};
  for (int i = 0; i < 3; ++i) {
    fs::path dir = assets / "vehicles" / shown[i];
    json v;
    if (!ReadJson(dir / "vehicle.json", v)) continue;
    double lowest = 0;
    for (const auto& wh : v.value("wheels", json::array()))
      lowest = std::min(lowest, double(wh["position"][1]) - double(wh["radius"]));
    // Wheels on the strip's surface line (surfaceY 0.75 of road/road.json, 100 px per unit).
    DrawVehicle(pic.get(), dir, v, xs[i], roadTop + 110 - 75 + int(lowest * ppu), ppu, assets / "skeletons");
  }
  // The drivers standing by the road.
  const char* drivers[] = {"Brom", "Pellin", "Oska", "Mother"};
  for (int i = 0; i < 4; ++i) {
    fs::path f = assets / "skeletons" / drivers[i] / (std::string(drivers[i]) + ".skeleton.json");
    DrawSeatedFigure(pic.get(), f, 1020 + i * 70, roadTop + 62, 70, true);
  }
  IMG_SavePNG(pic.get(), (out / "reference.png").string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: artcheck ASSETS_DIR OUT_DIR [CELL_PIXELS]\n");
    return 2;
  }
  fs::path assets = argv[1], out = argv[2];
  if (argc > 3) sheetCell = std::clamp(std::atoi(argv[3]), 32, 2048);
  fs::create_directories(out);
  if (IMG_Init(IMG_INIT_PNG) == 0) std::fprintf(stderr, "artcheck: %s\n", IMG_GetError());
  std::map<fs::path, std::vector<fs::path>> byFolder;
  for (auto& e : fs::recursive_directory_iterator(assets))
    if (e.is_regular_file() && e.path().extension() == ".svg") byFolder[e.path().parent_path()].push_back(e.path());
  for (auto& [dir, files] : byFolder) {
    std::sort(files.begin(), files.end());
    FolderSheet(dir, files, out, assets);
  }
  std::printf("vehicles\n");
  VehicleSheets(assets, out);
  ReferencePicture(assets, out);
  IMG_Quit();
  std::printf("%d failure(s)\n", failures);
  return failures ? 1 : 0;
}
