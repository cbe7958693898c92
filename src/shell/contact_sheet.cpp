/*
 * Draws labelled sheets of the game's art, so that vehicles, figures, road pieces, interface and
 * particles can be compared side by side. RenderLookSheets readies the surface, the output folder
 * and the font, then one Sheets object draws the sheets in turn. Apart from the skeleton viewer's
 * sheets, a sheet is a Board that is filled, rendered and handed to Done. A Board measures content
 * first and places it only in Render, so cells are built before Render, and CellIndex makes sense
 * only after it. A missing picture or data file is added to the failed list, which decides the
 * exit code, while the remaining sheets are still drawn.
 */
#include "shell/contact_sheet.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_data.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/anim/skeleton_viewer.h"
#include "platform/app/app_module.h"
#include "platform/assets/assets.h"
#include "platform/core/file.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/screenshot.h"
#include "platform/render/sheet_grid.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "shell/game_enums.h"

namespace shell {

using namespace platform;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr Color kBackground = Color::FromHex(0xEDEAE3);
// Doubles as the label colour on dark cells, where kInk would hardly show.
constexpr Color kCell = Color::FromHex(0xFFFFFF);
constexpr Color kGround = Color::FromHex(0xD5CFC2);
constexpr Color kInk = Color::FromHex(0x3A3F4A);
constexpr Color kFaint = Color::FromHex(0x7D8390);
constexpr Color kDark = Color::FromHex(0x4A5060);  // behind white art (dust, sparkles)

// The sheets are drawn this large when the device is smaller (a phone-sized window shows little).
constexpr int kSheetWidth = 1920;
constexpr int kSheetHeight = 1080;
constexpr int kLabelPixels = 48;  // raster size of the labels' glyphs

// Vehicles deals these out in turn with an index modulo 4, so that 4 must change with the length
// of this list.
const char* const kDrivers[] = {"Brom", "Pellin", "Oska", "Mother"};
// Used for the passengers' own sheet and the viewer sheets; Vehicles seats riders from its own
// list of the same four names.
const char* const kPassengers[] = {"Grandpa", "Auntie", "Bear", "Bunny"};

// Reads an asset by its path below the asset folder. An unreadable file and invalid JSON are both
// logged and give nullopt; adding the problem to the failed list is left to the caller.
std::optional<json> ReadJson(const std::string& rel) {
  std::string text, why;
  if (!File::Read(Assets::FullPath(rel), text, &why)) {
    Log::Error("contact sheet: cannot read ", rel, " (", why, ")");
    return std::nullopt;
  }
  // With exceptions switched off by the last argument, a malformed file comes back as a discarded
  // value instead of throwing.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    Log::Error("contact sheet: ", rel, " is not valid JSON");
    return std::nullopt;
  }
  return j;
}

// Callers pass a null json for an absent key, and that, like a short array or a non-number, gives
// the fallback. Further elements are ignored: [1.5, 2, 9] gives (1.5, 2).
Vector2 V2(const json& j, Vector2 fallback = {}) {
  if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
  return {j[0].get<float>(), j[1].get<float>()};
}

// One sheet: a grid of cells, each holding a group of objects built in its own frame, a title
// and two label lines under each cell.
class Board {
 public:
  enum class Fit { Each, Common };  // each cell filled, or one scale for all (true sizes)
  enum class Align { Bottom, Center };

  // Whatever the board creates hangs under root_, so the destructor can remove the whole sheet at
  // once. The one-pixel sprite is one world unit wide, which lets Box use a size in units directly
  // as its scale.
  explicit Board(World& world) : world_(world) {
    root_ = world_.CreateGameObject("contact sheet");
    auto tex = Texture::Create(1, 1, Color32(Color::white()));
    tex->filterMode = FilterMode::Point;
    square_ = Sprite::Create(tex, {0.5f, 0.5f}, 1.0f);
  }
  // The sheets share one world, so a board's objects must be gone before the next sheet is drawn
  // or they would show up in it.
  ~Board() { world_.DestroyImmediate(root_); }
  // A copy would share root_ and destroy it a second time.
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  // A new cell's group; what is built under it is measured by content (in the group's frame).
  Transform& NewCell(std::string label, std::string sublabel = {}, bool dark = false) {
    GameObject* go = world_.CreateGameObject("cell content", &root_->transform());
    // Cell is filled by position, so this list has to follow the order of its fields.
    cells_.push_back({go, Bounds{}, false, std::move(label), std::move(sublabel), dark, false, {}, {}, std::nullopt});
    // The transform belongs to the game object, not to the Cell, so the reference stays good when
    // cells_ grows and moves its elements.
    return go->transform();
  }
  // Grows the current cell's content box.
  void Grow(const Bounds& b) {
    // Needs a cell: NewCell must have run first. Content built under Group() has no cell and is
    // therefore added with measure off.
    Cell& c = cells_.back();
    // The first box is taken as it is; merging it with the default Bounds would count an area that
    // nothing was drawn in.
    if (!c.any) {
      c.content = b;
      c.any = true;
    } else {
      c.content.Encapsulate(b.min());
      c.content.Encapsulate(b.max());
    }
  }
  // A ground line under the cell's content, or at a height of the content's frame.
  void GroundLine(std::optional<float> atY = std::nullopt) {
    // Only noted here, because the line's height on the sheet depends on the scale and position
    // that Render works out later.
    cells_.back().ground = true;
    cells_.back().groundY = atY;
  }

  // Adds a picture under parent: pivot as fractions from the lower left, placed at pos, drawn
  // size world units large (0: the file's own size at 100 pixels a unit), in drawing order order.
  SpriteRenderer* AddPicture(Transform& parent, const std::string& rel, Vector2 pivot, Vector2 pos, Vector2 size,
                             int order, bool measure = true) {
    auto sprite = Sprite::Load(Assets::FullPath(rel), 100.0f, pivot);
    // A picture that doesn't load leaves its cell in place and the sheet goes on; Done later turns
    // the noted path into a failure.
    if (!sprite->texture() || !sprite->texture()->valid()) {
      missing_.push_back(rel);
      return nullptr;
    }
    GameObject* go = world_.CreateGameObject(rel, &parent);
    Vector2 own = sprite->size();
    // Each axis is scaled by itself, so a given size may stretch the picture: a 2.56 x 2.56 file
    // drawn at 5.12 x 1.28 gets scales 2 and 0.5. An axis of 0 or less keeps the file's own size.
    Vector2 scale{size.x > 0 ? size.x / own.x : 1.0f, size.y > 0 ? size.y / own.y : 1.0f};
    go->transform().SetLocalPosition({pos.x, pos.y, 0});
    go->transform().SetLocalScale({scale.x, scale.y, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = order;
    if (measure) {
      Vector2 drawn{own.x * scale.x, own.y * scale.y};
      // The box is worked out in the parent's frame, so a measured picture must sit directly under
      // the cell's transform. With pivot (0.5, 0), drawn size 2 x 3 and position (0, 0), it runs
      // from (-1, 0) to (1, 3).
      Vector2 mn = pos - Vector2{pivot.x * drawn.x, pivot.y * drawn.y};
      Grow(Bounds::FromMinMax(mn, mn + drawn));
    }
    return sr;
  }

  // A figure under parent, posed at time t of an animation (none: the setup pose).
  SkeletonAnimation* AddFigure(Transform& parent, const std::shared_ptr<const SkeletonData>& data,
                               const std::string& skin, const std::string& animation, float t, int order,
                               bool measure = true) {
    GameObject* go = world_.CreateGameObject("figure", &parent);
    auto* anim = go->AddComponent<SkeletonAnimation>();
    anim->initialSkinName = skin;
    anim->Initialize(data);
    anim->state().defaultMix = 0.0f;
    // An empty or unknown animation name falls back to the setup pose, so a skeleton that lacks
    // the animation still gets a picture.
    if (!animation.empty() && anim->HasAnimation(animation)) {
      anim->SetAnimation(animation, false);
      anim->Step(t);
    } else {
      anim->Step(0.0f);
    }
    anim->sortingOrder = order;
    if (measure) {
      // The feet's ground (the root) is part of the picture, so a jump shows off the ground.
      Bounds b = anim->GetBounds();
      // The point takes the box's own centre x, so only the height can grow: a jump spanning y 1
      // to 3 is measured as 0 to 3.
      b.Encapsulate({b.center.x, 0.0f});
      Grow(b);
    }
    return anim;
  }

  const std::vector<std::string>& missing() const { return missing_; }

  // The cells of the last rendered sheet in output pixels (x right, y down from the top left),
  // for tools and tests that look at the sheet.
  json CellIndex() const {
    // Uses the cell boxes set by Render and the view stored by ShootAt. A composition has no cells
    // and gives an empty array.
    json cells = json::array();
    for (const Cell& c : cells_) {
      // World y runs up and pixel y runs down, so the top left pixel corner comes from the
      // smallest x and the largest y.
      Vector2 a = ToPixels({c.worldMin.x, c.worldMax.y}), b = ToPixels({c.worldMax.x, c.worldMin.y});
      cells.push_back({{"label", c.label},
                       {"sublabel", c.sublabel},
                       {"rect", {std::lround(a.x), std::lround(a.y), std::lround(b.x - a.x), std::lround(b.y - a.y)}},
                       {"labelHeight", std::lround((b.y - a.y) * 0.2f)}});
    }
    return cells;
  }

  // Scales and places the cells' groups, adds boxes and labels, then takes the screenshot. It adds
  // these objects anew at each call, so call it once per board, after the last cell is built.
  // False means that there were no cells or that the capture failed.
  bool Render(const std::string& title, const std::string& subtitle, const std::string& path, Fit fit, Align align,
              float cellAspect) {
    const int n = static_cast<int>(cells_.size());
    // Without this, an empty sheet would be laid out with no content; returning false makes Done
    // report it.
    if (n == 0) return false;
    // Cells are 1 unit high; the content area is the cell above its labels, less a margin.
    const float cellH = 1.0f, cellW = cellAspect;
    const float labelH = 0.2f;
    const float pad = 0.07f;
    const float gap = 0.06f;
    const float titleH = 0.36f;
    // For a cell aspect of 1.8 this is 1.66 wide (1.8 - 0.14) and 0.66 high (1 - 0.2 - 0.14).
    const Vector2 area{cellW - 2 * pad, cellH - labelH - 2 * pad};

    // The largest scale at which the content fits both ways: 4 x 1 content in a 1.66 x 0.66 area
    // gives min(0.415, 0.66) = 0.415. The lower bound on each side avoids dividing by zero for
    // flat content, and an empty cell counts as 1 x 1.
    auto fitScale = [&](const Cell& c) {
      Vector2 s = c.any ? c.content.size() : Vector2{1, 1};
      return std::min(area.x / std::max(s.x, 1e-3f), area.y / std::max(s.y, 1e-3f));
    };
    // For Fit::Common the cell that needs the smallest scale sets it for the whole sheet, so one
    // very large item makes the others small too.
    float common = 1e9f;
    for (const Cell& c : cells_) common = std::min(common, fitScale(c));

    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const SheetGrid grid = SheetGrid::For(n, cellW, cellH, gap, titleH, aspect);
    const float sheetW = grid.width, sheetH = grid.height;

    for (int i = 0; i < n; ++i) {
      Cell& c = cells_[static_cast<size_t>(i)];
      const Vector2 cellMin = grid.CellMin(i);
      const Vector2 cellCenter = cellMin + Vector2{cellW, cellH} * 0.5f;
      // Boxes at -3000, ground lines at -2999 and labels at 2000 leave the orders between them for
      // content, which must stay in that range to show above its cell and below the text.
      Box(cellCenter, {cellW, cellH}, c.dark ? kDark : kCell, -3000);
      c.worldMin = cellMin;
      c.worldMax = cellMin + Vector2{cellW, cellH};

      const float s = fit == Fit::Common ? common : fitScale(c);
      const Vector2 areaMin = cellMin + Vector2{pad, labelH + pad};
      Vector2 contentCenter = c.any ? c.content.center : Vector2{};
      Vector2 contentMin = c.any ? c.content.min() : Vector2{};
      Vector2 at;  // where the group's origin goes
      // Solves at + centre * s = middle of the area. With content from x 2 to 4 (centre 3), s =
      // 0.5 and the area's middle at 1.0, the origin goes to 1.0 - 1.5 = -0.5.
      at.x = areaMin.x + area.x * 0.5f - contentCenter.x * s;
      // Bottom puts the lowest edge of the content on the floor of the area, so neighbours in a
      // row stand at the same height; Center treats y as x is treated above.
      at.y = align == Align::Bottom ? areaMin.y - contentMin.y * s : areaMin.y + area.y * 0.5f - contentCenter.y * s;
      c.group->transform().SetLocalPosition({at.x, at.y, 0});
      c.group->transform().SetLocalScale({s, s, 1});
      if (c.ground) {
        // A given height is in the content's frame and is moved and scaled along with the group.
        // Without one the line goes under the lowest content, or to the floor of the area in an
        // empty cell. Its thickness is in sheet units, so it looks the same at every scale.
        float groundY = c.groundY ? at.y + *c.groundY * s : c.any ? at.y + contentMin.y * s : areaMin.y;
        Box({cellCenter.x, groundY}, {cellW - 2 * pad, 0.012f}, kGround, -2999);
      }
      Label(c.label, {cellCenter.x, cellMin.y + labelH * 0.64f}, labelH * 0.42f, c.dark ? kCell : kInk);
      if (!c.sublabel.empty()) {
        Label(c.sublabel, {cellCenter.x, cellMin.y + labelH * 0.24f}, labelH * 0.32f, kFaint);
      }
    }
    // The anchor (0, 0.5) makes the text start at the left gap instead of being centred on it.
    // Both title lines sit inside the titleH band at the top of the sheet.
    Label(title, {gap, sheetH - titleH * 0.36f}, titleH * 0.5f, kInk, {0.0f, 0.5f});
    if (!subtitle.empty()) {
      Label(subtitle, {gap, sheetH - titleH * 0.8f}, titleH * 0.28f, kFaint, {0.0f, 0.5f});
    }
    return Shoot(sheetW, sheetH, aspect, path);
  }

  // A free composition: the caller built it under group(); the camera shows the box.
  Transform& Group() {
    // Made on the first call and returned again by later ones. Unlike a cell's group it is neither
    // scaled nor moved, so the caller's coordinates are the camera's.
    if (!free_) free_ = world_.CreateGameObject("composition", &root_->transform());
    return free_->transform();
  }
  bool RenderComposition(const Bounds& view, const std::string& title, const std::string& path) {
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // Takes the height that shows the whole box, whichever side is the tighter one: a 20 x 5 box
    // at 16:9 needs 20 / 1.778 = 11.25, not 5.
    const float h = std::max(view.size().y, view.size().x / aspect);
    // Measured from the top of what the camera shows, which can lie above the box when its width
    // decides the height. The high order keeps the title in front of the composition.
    Label(title, {view.min().x + 0.02f * h, view.center.y + h * 0.5f - 0.035f * h}, 0.04f * h, kInk, {0.0f, 0.5f},
          5000);
    return ShootAt(view.center, h, path, kBackground);
  }

 private:
  // Holds what was asked for a cell until Render lays it out. content is in the group's own
  // unscaled frame, while worldMin and worldMax are in sheet units.
  struct Cell {
    GameObject* group;
    Bounds content;
    bool any;
    std::string label, sublabel;
    bool dark;
    bool ground;
    Vector2 worldMin, worldMax;  // the cell's box, once laid out
    std::optional<float> groundY;
  };

  bool Shoot(float sheetW, float sheetH, float aspect, const std::string& path) {
    // The sheet need not have the screen's shape; a 4 x 2 sheet at aspect 1.6 needs a view 2.5
    // high so that its full width is shown.
    const float h = std::max(sheetH, sheetW / aspect);
    return ShootAt({sheetW * 0.5f, sheetH * 0.5f}, h, path, kBackground);
  }
  Vector2 ToPixels(Vector2 world) const {
    // With a 1920 x 1080 screen and a view 2.7 high around (2.4, 1.35) there are 400 pixels a
    // unit, left is 0 and top is 2.7, so the point (0.06, 2.34) becomes pixel (24, 144).
    const float ppu = static_cast<float>(Screen::height()) / viewHeight_;
    const float left = viewCenter_.x - 0.5f * static_cast<float>(Screen::width()) / ppu;
    const float top = viewCenter_.y + 0.5f * viewHeight_;
    return {(world.x - left) * ppu, (top - world.y) * ppu};
  }
  bool ShootAt(Vector2 center, float height, const std::string& path, Color background) {
    // Kept for ToPixels, which must use the same view as the captured picture.
    viewCenter_ = center;
    viewHeight_ = height;
    GameObject* camGo = world_.CreateGameObject("sheet camera", &root_->transform());
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = background;
    // The orthographic size is half the height of the view.
    cam->orthographicSize = height * 0.5f;
    camGo->transform().SetPosition({center.x, center.y, -10.0f});
    Renderer2D& r = world_.GetSubsystem<Renderer2D>();
    // The first pass asks for sharper rasters where pictures are drawn larger than their files;
    // they are made between the passes.
    r.Render();
    // The number of rounds is fixed, so a raster that is still not ready after them does not hold
    // up the capture.
    for (int i = 0; i < 64; ++i) TextureCache::ProcessRequests();
    r.Render();
    return Screenshot::Capture(path);
  }
  void Box(Vector2 center, Vector2 size, Color color, int order) {
    GameObject* go = world_.CreateGameObject("box", &root_->transform());
    go->transform().SetPosition({center.x, center.y, 0});
    go->transform().SetLocalScale({size.x, size.y, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = square_;
    sr->color = color;
    sr->sortingOrder = order;
  }
  void Label(const std::string& text, Vector2 at, float height, Color color, Vector2 anchor = {0.5f, 0.5f},
             int order = 2000) {
    GameObject* go = world_.CreateGameObject("label", &root_->transform());
    go->transform().SetPosition({at.x, at.y, 0});
    auto* t = go->AddComponent<TextMesh>();
    t->text = text;
    t->characterSize = height;
    t->pixelSize = kLabelPixels;
    t->color = color;
    t->anchor = anchor;
    t->alignment = TextAlignment::Left;
    t->sortingOrder = order;
  }

  World& world_;
  GameObject* root_ = nullptr;
  GameObject* free_ = nullptr;
  std::shared_ptr<Sprite> square_;
  // Kept in the order of creation; the index is also the cell's place in the grid.
  std::vector<Cell> cells_;
  std::vector<std::string> missing_;
  // Set by ShootAt. Until then ToPixels has only these defaults to work with, so its results mean
  // nothing.
  Vector2 viewCenter_;
  float viewHeight_ = 1.0f;
};

// Drawing orders of a vehicle's pieces: ten steps per unit of the data's z.
int Order(float z) { return static_cast<int>(std::lround(z * 10.0f)); }

// The state shared by the sheets of one run: the target folder, the result lists, the loaded
// skeletons and the index of cells. written and failed must point to real vectors, which
// RenderLookSheets sees to.
struct Sheets {
  World& world;
  fs::path dir;
  std::vector<std::string>* written;
  std::vector<std::string>* failed;
  std::map<std::string, std::shared_ptr<const SkeletonData>> figures;
  json index = json::array();

  // Missing pictures are reported even when the sheet itself was written, so one path can appear
  // in both lists. Call it while the board exists and the screen size is the one it was rendered
  // with, because the cell index is computed here.
  void Done(bool ok, const std::string& path, const Board& board, const std::string& why = {}) {
    for (const std::string& m : board.missing()) failed->push_back(path + ": missing picture " + m);
    if (ok) {
      written->push_back(path);
      index.push_back({{"file", fs::path(path).filename().string()}, {"cells", board.CellIndex()}});
    } else {
      failed->push_back(path + (why.empty() ? ": could not be written" : ": " + why));
    }
  }
  std::string Path(const std::string& file) const { return (dir / file).string(); }

  std::shared_ptr<const SkeletonData> Figure(const std::string& name) {
    auto it = figures.find(name);
    if (it != figures.end()) return it->second;
    // By full path: the asset folder may be another one than the build's (BUSYROAD_ASSETS).
    auto data = LoadSkeletonNow(Assets::FullPath("skeletons/" + name + "/" + name + ".skeleton.json"));
    if (!data) failed->push_back("skeleton " + name + " could not be loaded");
    // A failed load is stored as null as well, so a skeleton used on many sheets is tried and
    // reported once. Callers must check for null.
    figures[name] = data;
    return data;
  }

  // --- vehicles ----------------------------------------------------------------------------------

  // categories: the CarCategories values shown (empty: all).
  void Vehicles(const std::vector<int>& categories, const std::string& file, const std::string& title) {
    // One cell per vehicle, put together from the pictures, seats and wheels in its vehicle.json
    // and peopled with seated figures.
    struct Entry {
      CarType type;
      int category;
    };
    std::vector<Entry> order;
    std::map<CarType, json> data;
// Expanded for each CarType value. The value's name is also the folder name, so both must be spelt
// alike. A vehicle enters order only together with its data, and a missing category becomes -1.
#define SHELL_COLLECT(name, number)                                                         \
  if (auto j = ReadJson("vehicles/" #name "/vehicle.json")) {                               \
    data[CarType::name] = *j;                                                               \
    order.push_back({CarType::name, j->value("category", -1)});                             \
  } else {                                                                                  \
    failed->push_back("vehicle " #name ": vehicles/" #name "/vehicle.json cannot be read"); \
  }
    // Vehicles are collected in the order of the enumeration, and the stable sort below keeps that
    // order within a category.
    SHELL_CARTYPE_VALUES(SHELL_COLLECT)
#undef SHELL_COLLECT
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry& a, const Entry& b) { return a.category < b.category; });
    // A vehicle without a category has -1 and so appears only on the sheet that asks for no
    // particular category.
    if (!categories.empty()) {
      std::erase_if(order, [&](const Entry& e) {
        return std::find(categories.begin(), categories.end(), e.category) == categories.end();
      });
    }

    Board board(world);
    // Counts the vehicles shown on this sheet, so a vehicle may have another driver on another
    // sheet.
    int driverIndex = 0;
    for (const Entry& e : order) {
      const json& v = data[e.type];
      const std::string folder = "vehicles/" + std::string(Name(e.type)) + "/";
      const std::string driver = kDrivers[driverIndex++ % 4];
      // A number that has no name, such as the -1 for a missing category, leaves the text empty
      // and gets the words below.
      std::string category(Name(static_cast<CarCategories>(e.category)));
      if (category.empty()) category = "no category";
      Transform& cell = board.NewCell(std::string(Name(e.type)), category + "  \xC2\xB7  " + driver);
      // The ground runs under the wheels, through the middle of the shadow.
      board.GroundLine(V2(v.value("shadow", json::object()).value("position", json()), {0.0f, -0.5f}).y);
      auto sprite = [&](const json& s, bool measure = true) {
        // Absent parts arrive as null and are passed over, so a vehicle need not have glass or a
        // shadow. An absent size becomes (0, 0), which AddPicture takes as the file's own size.
        if (!s.is_object() || !s.contains("file")) return;
        board.AddPicture(cell, folder + s.value("file", ""), V2(s.value("pivot", json()), {0.5f, 0.5f}),
                         V2(s.value("position", json())), V2(s.value("size", json())), Order(s.value("z", 0.0f)),
                         measure);
      };
      sprite(v.value("shadow", json()));
      sprite(v.value("body", json()));
      sprite(v.value("glass", json()));
      for (const json& p : v.value("parts", json::array())) sprite(p);
      for (const json& t : v.value("tracks", json::array())) sprite(t);
      for (const json& w : v.value("wheels", json::array())) {
        // A wheel is sized by its radius, not by its file: radius 0.5 draws it 1 x 1 unit. The
        // default z of 3 gives order 30.
        float r = w.value("radius", 0.5f);
        board.AddPicture(cell, folder + w.value("file", "wheel.svg"), {0.5f, 0.5f}, V2(w.value("position", json())),
                         {2 * r, 2 * r}, Order(w.value("z", 3.0f)));
      }
      // The driver, hip on the seat, in the seated pose.
      const json d = v.value("driver", json::object());
      if (auto fig = Figure(driver)) {
        const bool adult = driver == std::string("Mother");
        // The adult driver uses seatAdult where the data has it and otherwise the common seat.
        Vector2 seat = V2(d.value(adult ? "seatAdult" : "seat", json()), V2(d.value("seat", json())));
        const float scale = d.value("scale", 1.0f);
        const float facing = d.value("facing", 1.0f) < 0 ? -1.0f : 1.0f;
        const float z = d.value("z", -1.0f);
        // Just above (or below) the body's order, as the game seats them.
        const int order = z < 0 ? -5 : 5;
        // Left out of the measurement because AddFigure would measure it at the cell's origin,
        // before it is scaled and moved to the seat.
        SkeletonAnimation* anim =
            board.AddFigure(cell, fig, "original", d.value("pose", std::string("idle_car")), 0.0f, order, false);
        Vector2 hip;
        // Read while the figure and its cell are still unscaled at the origin, so this is the
        // hip's offset from the figure's own origin. Reading it after the two calls below could
        // count the scale twice.
        if (Bone* b = anim->FindBone("hip")) hip = b->WorldPosition();
        anim->transform().SetLocalScale({scale * facing, scale, 1});
        // Solves position + hip * scale = seat. With seat x 0.4, hip x 0.1 and scale 0.5 the
        // figure goes to 0.35; mirrored by facing -1 it goes to 0.45, since the hip then lies on
        // the other side.
        anim->transform().SetLocalPosition({seat.x - hip.x * scale * facing, seat.y - hip.y * scale, 0});
      }
      // A passenger in each passenger seat, hip on the seat, seated as the game seats them.
      const char* const riders[] = {"Grandpa", "Auntie", "Bear", "Bunny"};
      const float passengerScale = v.value("passengerScale", 0.8f);
      int rider = 0;
      for (const json& p : v.value("passengerSeats", json::array())) {
        // The index moves on even if the skeleton is missing, so that seat stays empty and the
        // next seat gets the next passenger.
        auto fig = Figure(riders[rider++ % 4]);
        if (!fig) continue;
        Vector2 seat = V2(p);
        // Order -5 puts passengers behind a body drawn at order 0, so they are seen through its
        // openings.
        SkeletonAnimation* anim = board.AddFigure(cell, fig, "original", "idle_car", 0.0f, -5, false);
        Vector2 hip;
        if (Bone* b = anim->FindBone("hip")) hip = b->WorldPosition();
        anim->transform().SetLocalScale({passengerScale, passengerScale, 1});
        anim->transform().SetLocalPosition({seat.x - hip.x * passengerScale, seat.y - hip.y * passengerScale, 0});
      }
    }
    const std::string path = Path(file);
    bool ok = board.Render(title,
                           std::to_string(order.size()) +
                               " at one scale, by category; a driver in each seat, passengers in the passenger seats",
                           path, Board::Fit::Common, Board::Align::Bottom, 1.8f);
    Done(ok, path, board);
  }

  // --- figures -----------------------------------------------------------------------------------

  void DriverSkins() {
    Board board(world);
    for (const char* name : kDrivers) {
      auto fig = Figure(name);
      if (!fig) continue;
      // The skins come from the skeleton data, so a skin added there gets a cell without a change
      // here.
      for (const SkinData& skin : fig->skins) {
        Transform& cell = board.NewCell(name, skin.name);
        board.GroundLine(0.0f);
        board.AddFigure(cell, fig, skin.name, "idle", 0.0f, 0);
      }
    }
    const std::string path = Path("drivers_skins.png");
    Done(board.Render("Drivers", "every skin, idle pose, one scale", path, Board::Fit::Common, Board::Align::Bottom,
                      0.8f),
         path, board);
  }

  void Animations(const std::string& name, int frames, const std::string& file, const std::string& title) {
    auto fig = Figure(name);
    if (!fig) return;
    Board board(world);
    for (const Animation& a : fig->animations) {
      for (int i = 0; i < frames; ++i) {
        // Samples start at 0 and stop short of the end: 1.2 s in 4 frames gives 0, 0.3, 0.6 and
        // 0.9. In a loop the end pose would only repeat the first.
        float t = a.duration * static_cast<float>(i) / static_cast<float>(frames);
        char sub[32];
        std::snprintf(sub, sizeof sub, "%.2f s", static_cast<double>(t));
        Transform& cell = board.NewCell(a.name, sub);
        board.GroundLine(0.0f);
        // A skeleton without a default skin is shown in "original".
        board.AddFigure(cell, fig, fig->DefaultSkin() ? fig->DefaultSkin()->name : "original", a.name, t, 0);
      }
    }
    const std::string path = Path(file);
    Done(board.Render(
             title, std::to_string(fig->animations.size()) + " animations, " + std::to_string(frames) + " frames each",
             path, Board::Fit::Common, Board::Align::Bottom, 0.75f),
         path, board);
  }

  void Passengers() {
    Board board(world);
    for (const char* name : kPassengers) {
      auto fig = Figure(name);
      if (!fig) continue;
      // One frame per animation is enough here, as the viewer sheets show the same skeletons with
      // six frames each.
      for (const Animation& a : fig->animations) {
        // Half way through: the pose that tells the animation apart.
        Transform& cell = board.NewCell(name, a.name);
        board.GroundLine(0.0f);
        board.AddFigure(cell, fig, "original", a.name, a.duration * 0.5f, 0);
      }
    }
    const std::string path = Path("passengers.png");
    Done(board.Render("Passengers", "every animation half way through, one scale", path, Board::Fit::Common,
                      Board::Align::Bottom, 0.8f),
         path, board);
  }

  void ViewerSheets() {
    std::vector<std::string> all(std::begin(kDrivers), std::end(kDrivers));
    all.insert(all.end(), std::begin(kPassengers), std::end(kPassengers));
    all.push_back("EyesBush");
    for (const std::string& name : all) {
      std::vector<std::string> out;
      ContactSheetOptions o;
      o.framesPerAnimation = 6;
      // The viewer is given the file's path and writes into its own folder anim/<name>. Its sheets
      // are listed as written but get no entry in the index, which only Done fills.
      int code = RenderContactSheets(world, Assets::FullPath("skeletons/" + name + "/" + name + ".skeleton.json"),
                                     (dir / "anim" / name).string(), &out, o);
      // Whatever files the viewer lists are kept, even when it returns a failure.
      written->insert(written->end(), out.begin(), out.end());
      if (code != 0) failed->push_back("anim/" + name + ": the skeleton viewer failed");
    }
  }

  // --- pictures ----------------------------------------------------------------------------------

  // A sheet of whole pictures from art.json's group (names to paths), each fitted to its cell.
  void Pictures(const json& group, const std::vector<std::string>& skip, const std::vector<std::string>& only,
                const std::string& file, const std::string& title, const std::string& subtitle, float aspect,
                Board::Fit fit) {
    Board board(world);
    for (auto it = group.begin(); it != group.end(); ++it) {
      const std::string name = it.key();
      // skip drops names, and a non-empty only keeps nothing but its own. The two interface sheets
      // use the same pair of names once as skip and once as only, so each picture lands on exactly
      // one of them.
      if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
      if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
      const std::string rel = it.value().is_string() ? it.value().get<std::string>() : std::string();
      // These two are matched by their key in art.json; renamed there, they would be drawn on a
      // white cell.
      const bool white = name == "dust" || name == "sparkle";
      Transform& cell = board.NewCell(name, rel, white);
      board.AddPicture(cell, rel, {0.5f, 0.5f}, {}, {}, 0);
    }
    const std::string path = Path(file);
    Done(board.Render(title, subtitle, path, fit, Board::Align::Center, aspect), path, board);
  }

  void Road() {
    auto road = ReadJson("road/road.json");
    if (!road) {
      failed->push_back("road.png: road/road.json cannot be read");
      return;
    }
    Board board(world);
    const json& r = *road;
    // A stretch of road: fill under the edge strip, two edge tiles wide.
    {
      const json edge = r.value("edge", json::object());
      const json fill = r.value("fill", json::object());
      Vector2 es = V2(edge.value("size", json()), {5.12f, 1.2f});
      // Within this block fs is a size and hides the filesystem alias of the same name.
      Vector2 fs = V2(fill.value("size", json()), {2.56f, 2.56f});
      Transform& cell = board.NewCell("road strip", "road_edge over ground_fill, repeated");
      // The second strip starts 0.06 early, at 5.06 for the default width of 5.12, so no gap shows
      // at the joint.
      for (int i = 0; i < 2; ++i) {
        board.AddPicture(cell, "road/" + edge.value("file", "road_edge.svg"), {0, 0}, {i * (es.x - 0.06f), 0}, es,
                         1 + i);
      }
      // For the default sizes ceil(10.24 / 2.56) gives 4 tiles. Their pivot is the top left
      // corner, so they hang down from y 0.05, tucked under the strip, which has the higher order.
      for (int i = 0; i < static_cast<int>(std::ceil(2 * es.x / fs.x)); ++i) {
        // Overlapping by a pixel or so: tiles drawn this small show light seams at fractional pixels.
        board.AddPicture(cell, "road/" + fill.value("file", "ground_fill.svg"), {0, 1}, {i * (fs.x - 0.06f), 0.05f}, fs,
                         0, false);
      }
      // The fill tiles are not measured, so their depth is added by hand. With the default sizes
      // the cell's content runs from y -2.56 to 1.2.
      board.Grow(Bounds::FromMinMax({0, -fs.y}, {2 * es.x, es.y}));
    }
    {
      const json fill = r.value("fill", json::object());
      Transform& cell = board.NewCell("ground_fill", "one tile");
      board.AddPicture(cell, "road/" + fill.value("file", "ground_fill.svg"), {0, 0}, {}, {}, 0);
    }
    const json decorations = r.contains("decorations") ? r["decorations"] : json::object();
    for (auto& [name, d] : decorations.items()) {
      if (!d.is_object()) continue;
      Transform& cell = board.NewCell(name, "road/" + d.value("file", ""));
      board.GroundLine();
      board.AddPicture(cell, "road/" + d.value("file", ""), V2(d.value("pivot", json()), {0.5f, 0.0f}), {},
                       V2(d.value("size", json())), 0);
      // The cup stands on the podium, in front of it. Its pivot is 3.4 percent up from its lower
      // edge, so that sliver reaches below cupTop.
      if (name == "podium") {
        Vector2 top = V2(d.value("cupTop", json()), {0.0f, 1.4f});
        board.AddPicture(cell, "ui/cup.svg", {0.5f, 0.034f}, top, {}, 1);
      }
    }
    // The tile set's props.
    std::vector<std::string> tiles;
    // With an error code, a tiles folder that cannot be opened yields no entries instead of an
    // exception, and the sheet is drawn without tiles.
    std::error_code ec;
    for (auto& f : fs::directory_iterator(Assets::FullPath("road/tiles"), ec)) {
      if (f.path().extension() == ".svg") tiles.push_back(f.path().filename().string());
    }
    // The order of a directory listing is unspecified; sorting keeps the cells in the same places
    // from run to run.
    std::sort(tiles.begin(), tiles.end());
    for (const std::string& t : tiles) {
      // Cuts off ".svg", which the loop above has made sure is there.
      Transform& cell = board.NewCell(t.substr(0, t.size() - 4), "road/tiles");
      board.GroundLine();
      board.AddPicture(cell, "road/tiles/" + t, {0.5f, 0.0f}, {}, {}, 0);
    }
    const std::string path = Path("road.png");
    Done(board.Render("Road", "strip, decorations and tile props, each fitted to its cell", path, Board::Fit::Each,
                      Board::Align::Bottom, 1.6f),
         path, board);
  }

  // Builds one continuous scene under Group() instead of cells, so pictures are added with measure
  // off and the index entry has an empty cell list.
  void Landscape() {
    auto layers = ReadJson("road/background/layers.json");
    auto road = ReadJson("road/road.json");
    if (!layers || !road) {
      failed->push_back("landscape.png: the background or road data cannot be read");
      return;
    }
    Board board(world);
    Transform& g = board.Group();
    const float width = 20.48f;
    const json edge = road->value("edge", json::object());
    const Vector2 es = V2(edge.value("size", json()), {5.12f, 1.2f});
    const float surface = edge.value("surfaceY", 0.75f);
    // The road's surface at y = 0; the background's ground line a little above it.
    const float base = 0.35f;
    // Rises by one per layer, so the layers stack in the order of the file, the first at the back,
    // and stay behind the road pieces at 5 to 10.
    int order = -900;
    for (const json& l : layers->value("layers", json::array())) {
      const std::string file = "road/background/" + l.value("file", "");
      Vector2 size = V2(l.value("size", json()), {width, 4.0f});
      float y = l.value("y", 0.0f);
      if (l.value("stretch", false)) {
        // A stretched layer is a single picture over the full width, from y -3 up to 11, whatever
        // size the data gives.
        board.AddPicture(g, file, {0, 0}, {0, -3.0f}, {width, 14.0f}, order++, false);
        continue;
      }
      // The small slack stops rounding from adding a tile past the edge: with width 20.48 and
      // tiles of 5.12 there are four, at 0, 5.12, 10.24 and 15.36. The tile width must be above
      // zero or x never advances.
      for (float x = 0; x < width - 1e-3f; x += size.x) {
        board.AddPicture(g, file, {0, 0}, {x, base + y}, size, order, false);
      }
      ++order;
    }
    const json fill = road->value("fill", json::object());
    const Vector2 fsz = V2(fill.value("size", json()), {2.56f, 2.56f});
    // Lowers the strip until its surface lies at y = 0: with the default surfaceY of 0.75 a strip
    // 1.2 high runs from -0.75 to 0.45.
    for (float x = 0; x < width - 1e-3f; x += es.x) {
      board.AddPicture(g, "road/" + edge.value("file", "road_edge.svg"), {0, 0}, {x, -surface}, es, 10, false);
    }
    // The fill hangs from 0.05 above the strip's lower edge at order 9, so the strip at 10 covers
    // the joint.
    for (float x = 0; x < width - 1e-3f; x += fsz.x) {
      board.AddPicture(g, "road/" + fill.value("file", "ground_fill.svg"), {0, 1}, {x, -surface + 0.05f}, fsz, 9,
                       false);
    }
    // Something on the road for scale: the shelter, a sign and the finish with its podium.
    auto deco = road->value("decorations", json::object());
    auto place = [&](const std::string& name, float x) {
      // deco is not const, so looking up an absent name would insert a null entry; such a name is
      // skipped instead. Order 5 lies behind the strip at 10, which therefore covers the foot of
      // the piece.
      if (!deco.contains(name)) return;
      const json& d = deco[name];
      board.AddPicture(g, "road/" + d.value("file", ""), V2(d.value("pivot", json()), {0.5f, 0}), {x, 0},
                       V2(d.value("size", json())), 5, false);
    };
    place("bus_shelter", 3.0f);
    place("taxi_sign", 7.0f);
    place("finish_arch", 12.5f);
    const std::string path = Path("landscape.png");
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const float viewH = width / aspect;
    // The height follows from the screen's shape, so the full width fills it: at 16:9 it is 20.48
    // / 1.778 = 11.52, and the view runs from y -1.4 to 10.12, inside the stretched layer's range.
    Bounds view = Bounds::FromMinMax({0.05f, -1.4f}, {width - 0.05f, -1.4f + viewH});
    Done(board.RenderComposition(view, "Landscape: sky, clouds, far hills, near hills, houses, trees and the road",
                                 path),
         path, board);
  }

  void BackgroundPieces(const json& pieces) {
    Board board(world);
    for (auto& [group, list] : pieces.items()) {
      // One scale for the sheet keeps the pieces' true proportions, and each cell's second line
      // names the group the piece is listed under.
      for (const json& f : list) {
        if (!f.is_string()) continue;
        std::string rel = "road/background/" + f.get<std::string>();
        Transform& cell = board.NewCell(f.get<std::string>(), group);
        board.GroundLine();
        board.AddPicture(cell, rel, {0.5f, 0.0f}, {}, {}, 0);
      }
    }
    const std::string path = Path("background_pieces.png");
    Done(board.Render("Background pieces", "the hills, houses and trees the layers are made of", path,
                      Board::Fit::Common, Board::Align::Bottom, 1.4f),
         path, board);
  }
};

class ContactSheetModule : public AppModule {
 public:
  const char* Name() const override { return "contact sheet"; }
  int RunCommand(World& world, const AppOptions& o) override {
    // Keeps "no sheets were asked for" apart from the results 0 and 1 of RenderLookSheets.
    if (o.contactSheetDir.empty()) return -1;
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> written, failed;
    int code = RenderLookSheets(world, o.contactSheetDir, &written, &failed);
    // Paths go to standard output, one a line, and problems to standard error. The summary at the
    // end goes to standard output too.
    for (const std::string& p : written) std::printf("%s\n", p.c_str());
    for (const std::string& f : failed) std::fprintf(stderr, "contact sheet: %s\n", f.c_str());
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu sheets written, %zu problems, %.1f s\n", written.size(), failed.size(), secs);
    return code;
  }
};

}  // namespace

// Returns 0 only when nothing was added to failed. The early returns cover what no sheet can do
// without: a render device and a folder to write to.
int RenderLookSheets(World& world, const std::string& dir, std::vector<std::string>* written,
                     std::vector<std::string>* failed) {
  std::vector<std::string> w, f;
  // Local lists take the place of null arguments, so the code below and Sheets can use the
  // pointers unchecked.
  if (!written) written = &w;
  if (!failed) failed = &f;
  if (!RenderDevice::IsOpen()) {
    Log::Error("contact sheet: no render device (run with --headless or a window)");
    failed->push_back("no render device");
    return 1;
  }
  // Only an offscreen surface is replaced; a window keeps its size. One short side is enough: 2560
  // x 1000 also becomes 1920 x 1080. This has to come before the first sheet, since layout, camera
  // and index all read the screen size.
  if (RenderDevice::IsOffscreen() && (Screen::width() < kSheetWidth || Screen::height() < kSheetHeight)) {
    // Headless: draw the sheets large enough to read.
    RenderDevice::Close();
    // The old surface is already closed here, so after a failure no device is left open.
    if (!RenderDevice::OpenOffscreen(kSheetWidth, kSheetHeight)) {
      Log::Error("contact sheet: cannot open a ", kSheetWidth, "x", kSheetHeight, " offscreen surface");
      failed->push_back("no render device");
      return 1;
    }
  }
  std::error_code ec;
  // Makes missing parent folders too, and a folder that already exists is not an error.
  fs::create_directories(dir, ec);
  if (ec) {
    Log::Error("contact sheet: cannot make the folder ", dir, ": ", ec.message());
    failed->push_back("cannot make " + dir);
    return 1;
  }
  world.MakeCurrent();
  // Every glyph the labels use, rasterised before any label is laid out: a font atlas that grows
  // half way through a sheet would leave the labels laid out before it with stale glyphs.
  if (auto font = Font::Default(kLabelPixels)) {
    // The printable ASCII characters, 32 to 126.
    for (uint32_t c = 32; c < 127; ++c) font->GetGlyph(c);
    // The middle dot between category and driver in the vehicle labels. Another character outside
    // ASCII used in a label belongs here as well.
    font->GetGlyph(0xB7);
  }

  // One object serves the whole run, so skeletons are loaded once and the index gathers the sheets
  // in drawing order.
  Sheets s{world, fs::path(dir), written, failed, {}};
  s.Vehicles({}, "vehicles.png", "Vehicles");
  s.Vehicles({0, 1}, "vehicles_service_builders.png", "Vehicles: Service and Builders");
  s.Vehicles({2, 3, 4, 5}, "vehicles_buses_lightweight_tractors_new.png",
             "Vehicles: Buses, Lightweight, Tractors and NewCars");
  s.DriverSkins();
  for (const char* name : kDrivers) {
    s.Animations(name, 4, std::string("drivers_") + name + ".png", std::string(name) + ": animations");
  }
  s.Passengers();
  if (auto art = ReadJson("art.json")) {
    const json ui = art->value("ui", json::object());
    s.Pictures(ui, {"title", "load_screen"}, {}, "interface.png", "Interface",
               "buttons, coins, badges, hand, cloud, check mark, cup; each fitted to its cell", 1.0f, Board::Fit::Each);
    s.Pictures(ui, {}, {"title", "load_screen"}, "interface_screens.png", "Title and load screen", "", 1.5f,
               Board::Fit::Each);
    s.Pictures(art->value("particles", json::object()), {}, {}, "particles.png", "Particles",
               "balloons, fireworks, dust, leaves, sparkles (white ones on dark)", 1.0f, Board::Fit::Each);
  } else {
    failed->push_back("art.json cannot be read: no interface or particle sheets");
  }
  s.Road();
  s.Landscape();
  // An unreadable file needs no entry in failed here, because Landscape has just reported the same
  // one.
  if (auto layers = ReadJson("road/background/layers.json"))
    s.BackgroundPieces(layers->value("pieces", json::object()));
  s.ViewerSheets();

  // What is where on each sheet.
  const std::string indexPath = (fs::path(dir) / "contact_sheets.json").string();
  std::ofstream out(indexPath);
  // The screen size goes with the cell rectangles because they are in pixels of that size. Written
  // last, when the index is complete.
  out << json{{"width", Screen::width()}, {"height", Screen::height()}, {"sheets", s.index}}.dump(1) << "\n";
  // Tested after writing, so this also catches a file that could not be opened.
  if (!out) {
    Log::Error("contact sheet: cannot write ", indexPath);
    failed->push_back(indexPath + ": could not be written");
  } else {
    written->push_back(indexPath);
  }
  // Looks at the whole list, so a caller's own vector should be empty when passed in, or old
  // entries count as failures.
  return failed->empty() ? 0 : 1;
}

// The module class is local to this file, so this function is the way for other code to get one.
std::unique_ptr<AppModule> MakeContactSheetModule() { return std::make_unique<ContactSheetModule>(); }

}  // namespace shell
