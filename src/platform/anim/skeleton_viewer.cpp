/*
 * Turns a skeleton into PNG sheets: each animation becomes a grid of frames, and the skins share
 * one grid in the setup pose. The module resolves the path and passes it to RenderContactSheets,
 * which loads the data once and builds a short-lived Sheet per picture. A Sheet fills the world
 * with figures, boxes and labels, draws and captures them, and removes them in its destructor, so
 * sheets follow one another in a single world. A sheet that fails does not stop the rest; it only
 * makes the result 1.
 */
#include "platform/anim/skeleton_viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_asset.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/app/app_module.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/screenshot.h"
#include "platform/render/sheet_grid.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace platform {

namespace {

constexpr Color kBackground = Color::FromHex(0xEDEAE3);
constexpr Color kCell = Color::FromHex(0xFFFFFF);
constexpr Color kGround = Color::FromHex(0xC9C3B6);
constexpr Color kInk = Color::FromHex(0x3A3F4A);
constexpr Color kFaint = Color::FromHex(0x7D8390);

// Two decimals, so 0.1428 reads "0.14 s". The same form serves cell labels, titles and event
// times.
std::string FormatSeconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.2f s", static_cast<double>(s));
  return buf;
}

// One sheet: cells of skeletons posed at given times, a title, labels under the cells.
class Sheet {
 public:
  Sheet(World& world, const std::shared_ptr<const SkeletonData>& data, bool labels)
      : world_(world), data_(data), labels_(labels) {
    // One white pixel at one pixel per unit, with its pivot in the middle, is a square of one
    // world unit. Box relies on this: it uses the wanted size directly as the scale and the centre
    // as the position.
    auto tex = Texture::Create(1, 1, Color32(Color::white()));
    tex->filterMode = FilterMode::Point;
    square_ = Sprite::Create(tex, {0.5f, 0.5f}, 1.0f);
  }
  ~Sheet() {
    // Destroyed at once rather than at a later frame: no world frame runs between two sheets, and
    // leftovers would show up in the next picture.
    for (GameObject* go : objects_) world_.DestroyImmediate(go);
  }

  struct Cell {
    std::string skin;
    // Null means the setup pose. Otherwise it points into the skeleton data, which the sheet keeps
    // alive through data_.
    const Animation* animation = nullptr;
    float time = 0;
    std::string label;
  };

  // Works in two passes: pose every figure at the origin and join their bounds, then lay out equal
  // cells and move each figure into its own. False when there are no cells or the capture fails.
  bool Render(const std::vector<Cell>& cells, const std::string& title, const std::string& subtitle,
              const std::string& path) {
    // Pose every cell at the origin first to learn how much room the poses take.
    std::vector<SkeletonAnimation*> figures;
    bool any = false;
    Vector2 mn, mx;
    for (const Cell& c : cells) {
      GameObject* go = Make("figure");
      // The skin name has to be set before Initialize. One Step then carries the fresh figure
      // straight to its time, since no world frame advances it here.
      auto* anim = go->AddComponent<SkeletonAnimation>();
      anim->initialSkinName = c.skin;
      anim->Initialize(data_);
      // Without a mix time the cell shows the animation's own pose, not a blend into it.
      anim->state().defaultMix = 0.0f;
      if (c.animation) {
        anim->state().SetAnimation(0, c.animation, false);
        anim->Step(c.time);
      } else {
        anim->Step(0.0f);
      }
      // Kept in the order of the cells, because the layout pass pairs figures and cells by index.
      figures.push_back(anim);
      Bounds b = anim->GetBounds();
      // The ground line at the root is part of the picture.
      Vector2 lo{std::min(b.min().x, 0.0f), std::min(b.min().y, 0.0f)};
      Vector2 hi{std::max(b.max().x, 0.0f), std::max(b.max().y, 0.0f)};
      // The first cell seeds the joint box and later ones widen it. Sharing one box gives all
      // cells the same scale and the same height of ground line, so frames can be compared.
      if (!any) {
        mn = lo;
        mx = hi;
        any = true;
      } else {
        mn = {std::min(mn.x, lo.x), std::min(mn.y, lo.y)};
        mx = {std::max(mx.x, hi.x), std::max(mx.y, hi.y)};
      }
    }
    if (!any) return false;
    Vector2 content = mx - mn;
    // A floor of half a unit keeps the padding, the labels and the cell size above zero when the
    // poses cover almost nothing.
    content.x = std::max(content.x, 0.5f);
    content.y = std::max(content.y, 0.5f);
    // Everything scales with the content. For content of 2 by 3 units with labels, pad is 0.36 and
    // labelH 0.36, so a cell is 2.72 wide and 3 + 0.72 + 0.36 = 4.08 high; the title strip takes
    // 0.66.
    const float pad = 0.12f * std::max(content.x, content.y);
    const float labelH = labels_ ? 0.12f * content.y : 0.0f;
    const float cellW = content.x + 2 * pad, cellH = content.y + 2 * pad + labelH;
    const float gap = 0.25f * pad;
    const float titleH = labels_ ? 0.22f * content.y : 0.0f;

    // The grid shape that shows the cells largest on this screen.
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const int n = static_cast<int>(cells.size());
    const SheetGrid grid = SheetGrid::For(n, cellW, cellH, gap, titleH, aspect);
    const float sheetW = grid.width, sheetH = grid.height;

    for (int i = 0; i < n; ++i) {
      Vector2 cellMin = grid.CellMin(i);
      Vector2 cellCenter = cellMin + Vector2{cellW, cellH} * 0.5f;
      Box(cellCenter, {cellW, cellH}, kCell, -2);
      // The figure's box centred in the part of the cell above its label.
      Vector2 figureCenter{cellCenter.x, cellMin.y + labelH + pad + content.y * 0.5f};
      // Puts the middle of the joint box on figureCenter. With a box from (-1, 0) to (1, 3) the
      // root lands 1.5 below that centre, which is pad above the label band.
      Vector2 origin = figureCenter - (mn + mx) * 0.5f;
      figures[static_cast<size_t>(i)]->transform().SetPosition({origin.x, origin.y, 0});
      // The ground line passes through the figure's root. Its order of -1 puts it over the cell at
      // -2, and the labels at 1 lie above both.
      Box({origin.x, origin.y}, {content.x + pad, 0.012f * content.y}, kGround, -1);
      if (labels_) {
        Label(cells[static_cast<size_t>(i)].label, {cellCenter.x, cellMin.y + labelH * 0.55f}, labelH * 0.6f, kFaint,
              {0.5f, 0.5f});
      }
    }
    if (labels_) {
      Label(title, {gap, sheetH - titleH * 0.3f}, titleH * 0.45f, kInk, {0.0f, 0.5f});
      if (!subtitle.empty()) {
        Label(subtitle, {gap, sheetH - titleH * 0.74f}, titleH * 0.3f, kFaint, {0.0f, 0.5f});
      }
    }

    GameObject* camGo = Make("viewer camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = kBackground;
    // Half the visible height, large enough for both directions. A sheet of 16 by 6 on a 16:9
    // screen needs 16 / (16/9) = 9 units of height, more than its own 6, so the size is 4.5.
    cam->orthographicSize = std::max(sheetH, sheetW / aspect) * 0.5f;
    camGo->transform().SetPosition({sheetW * 0.5f, sheetH * 0.5f, -10.0f});

    Renderer2D& r = world_.GetSubsystem<Renderer2D>();
    // Drawn directly, not through a world frame, so the poses cannot move on before the capture.
    r.Render();
    return Screenshot::Capture(path);
  }

 private:
  // Objects of the sheet are made through here so that the destructor finds them in objects_.
  GameObject* Make(const char* name) {
    GameObject* go = world_.CreateGameObject(name);
    objects_.push_back(go);
    return go;
  }
  void Box(Vector2 center, Vector2 size, Color color, int order) {
    GameObject* go = Make("cell");
    go->transform().SetPosition({center.x, center.y, 0});
    go->transform().SetLocalScale({size.x, size.y, 1});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = square_;
    sr->color = color;
    sr->sortingOrder = order;
  }
  void Label(const std::string& text, Vector2 at, float height, Color color, Vector2 anchor) {
    GameObject* go = Make("label");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* t = go->AddComponent<TextMesh>();
    t->text = text;
    t->characterSize = height;
    t->color = color;
    t->anchor = anchor;
    t->alignment = TextAlignment::Left;  // one line: the anchor places it
    t->sortingOrder = 1;
  }

  World& world_;
  std::shared_ptr<const SkeletonData> data_;
  bool labels_;
  std::shared_ptr<Sprite> square_;
  std::vector<GameObject*> objects_;
};

// Works byte by byte: "Walk 1/2" becomes "Walk_1_2", and a letter outside ASCII gives one
// underscore for each of its bytes. Slashes and dots are replaced too, so a name cannot add a
// folder to the path.
std::string SafeFileName(const std::string& s) {
  std::string out;
  for (char c : s) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out += ok ? c : '_';
  }
  return out;
}

class SkeletonViewerModule : public AppModule {
 public:
  const char* Name() const override { return "skeleton viewer"; }
  bool Start(World&, const AppOptions&) override {
    // The loader and the asset check know skeleton files from here on.
    SkeletonAsset::Kind();
    return true;
  }
  int RunCommand(World& world, const AppOptions& o) override {
    // -1 passes the command line on to the next module.
    if (o.skeletonPath.empty()) return -1;
    std::vector<std::string> written;
    // A rig's folder names its skeleton file.
    std::string path = o.skeletonPath;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
        const std::string file = entry.path().string();
        // The suffix is 14 characters long; the length test comes first so that the subtraction
        // cannot wrap below zero. The first match found is taken, and without one the folder path
        // itself goes to the loader.
        if (file.size() > 14 && file.compare(file.size() - 14, 14, ".skeleton.json") == 0) {
          path = file;
          break;
        }
      }
    }
    int code = RenderContactSheets(world, path, o.screenshotDir, &written);
    // Files that were written are listed even when another sheet failed and the code is 1.
    for (const std::string& p : written) std::printf("%s\n", p.c_str());
    return code;
  }
};

}  // namespace

int RenderContactSheets(World& world, const std::string& skeletonPath, const std::string& dir,
                        std::vector<std::string>* written, const ContactSheetOptions& options) {
  // Checked before loading, since nothing could be drawn or captured without a device.
  if (!RenderDevice::IsOpen()) {
    Log::Error("skeleton viewer: no render device (run with --headless or a window)");
    return 1;
  }
  std::shared_ptr<const SkeletonData> data = LoadSkeletonNow(skeletonPath);
  if (!data) return 1;
  const std::string name = data->name.empty() ? std::string("skeleton") : data->name;
  const bool fontOk = options.labels;
  bool ok = true;
  // Empty when the skeleton has no default skin.
  const std::string defaultSkin = data->DefaultSkin() ? data->DefaultSkin()->name : std::string();

  for (const Animation& anim : data->animations) {
    const int frames = std::max(1, options.framesPerAnimation);
    // Frames from the first key to the end (for a looped animation the last frame is its start).
    std::vector<Sheet::Cell> cells;
    for (int i = 0; i < frames; ++i) {
      // Spreads the frames evenly with both ends included: 2.1 s in 8 frames gives 0, 0.3, 0.6 and
      // so on up to 2.1. A single frame is taken at 0, which also avoids dividing by zero.
      float t = frames == 1 ? 0.0f : anim.duration * static_cast<float>(i) / static_cast<float>(frames - 1);
      cells.push_back({defaultSkin, &anim, t, FormatSeconds(t)});
    }
    std::string events;
    for (const EventKey& e : anim.events) {
      // Builds a line such as "events: step 0.20 s, step 0.60 s". It stays empty without events,
      // and Render then leaves the subtitle out.
      events += (events.empty() ? "events: " : ", ") + e.name + " " + FormatSeconds(e.time);
    }
    std::string title = name + "  \xC2\xB7  " + anim.name + "  \xC2\xB7  " + FormatSeconds(anim.duration);
    std::string path =
        (std::filesystem::path(dir) / (SafeFileName(name) + "_" + SafeFileName(anim.name) + ".png")).string();
    Sheet sheet(world, data, fontOk);
    if (sheet.Render(cells, title, events, path)) {
      if (written) written->push_back(path);
    } else {
      ok = false;
    }
  }

  // Every skin, in the setup pose.
  if (!data->skins.empty()) {
    std::vector<Sheet::Cell> cells;
    // A null animation selects the setup pose, and the skin's name doubles as the label.
    for (const SkinData& skin : data->skins) cells.push_back({skin.name, nullptr, 0.0f, skin.name});
    std::string path = (std::filesystem::path(dir) / (SafeFileName(name) + "_skins.png")).string();
    Sheet sheet(world, data, fontOk);
    if (sheet.Render(cells, name + "  \xC2\xB7  skins", "setup pose", path)) {
      if (written) written->push_back(path);
    } else {
      ok = false;
    }
  }
  // Having no animations is only a warning: the result still depends on the sheets that were
  // tried.
  if (data->animations.empty()) Log::Warning("skeleton viewer: ", name, " has no animations");
  return ok ? 0 : 1;
}

std::unique_ptr<AppModule> MakeSkeletonViewerModule() { return std::make_unique<SkeletonViewerModule>(); }

}  // namespace platform
