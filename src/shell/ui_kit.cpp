/*
 * Creates the interface objects the scene builders ask for: CreateCanvas makes a root, the image
 * helpers hang children under a parent, and AddButton builds on AddImage. AddVehicle composes one
 * picture from several images: it reads a JSON description, turns the entries into rectangles in
 * world units, sorts them by depth and creates an image for each.
 */
#include "shell/ui_kit.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace shell::UiKit {

using namespace platform;

std::shared_ptr<Sprite> LoadSprite(const std::string& assetPath) {
  return Sprite::Load(Assets::FullPath(assetPath), 100.0f);
}

Canvas* CreateCanvas(World& world, const std::string& name, int sortingOrder) {
  GameObject* go = world.CreateGameObject(name);
  go->AddComponent<RectTransform>();
  Canvas* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  CanvasScaler* scaler = go->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920.0f, 1080.0f};
  scaler->matchWidthOrHeight = 1.0f;  // landscape: height decides
  // Narrower than 16:9 (tablets, down to 4:3) the width decides instead, so nothing laid out for
  // 1920 x 1080 runs off the sides or into its neighbour; the extra room goes above and below.
  scaler->expand = true;
  return canvas;
}

Image* AddImage(Transform* parent, const std::string& name, const std::string& art, Vector2 anchor, Vector2 pos,
                Vector2 size, Vector2 pivot) {
  RectTransform* rt = CreateUIElement(name.c_str(), parent);
  rt->SetAnchor(anchor);
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  Image* img = rt->gameObject().AddComponent<Image>();
  if (!art.empty()) img->sprite = LoadSprite(art);
  img->preserveAspect = true;
  return img;
}

Image* AddFullImage(Transform* parent, const std::string& name, const std::string& art) {
  RectTransform* rt = CreateUIElement(name.c_str(), parent);
  rt->Stretch();
  Image* img = rt->gameObject().AddComponent<Image>();
  if (!art.empty()) img->sprite = LoadSprite(art);
  return img;
}

Button* AddButton(Transform* parent, const std::string& name, const std::string& art, Vector2 anchor, Vector2 pos,
                  float diameter) {
  // The default pivot is the middle, so pos places the centre of the button.
  Image* img = AddImage(parent, name, art, anchor, pos, {diameter, diameter});
  return img->gameObject().AddComponent<Button>();
}

RectTransform* AddVehicle(Transform* parent, const std::string& name, Vector2 anchor, Vector2 pos, float unitPixels) {
  std::string folder = "vehicles/" + name + "/";
  AssetHandle h = Assets::LoadNow(AssetRef::Text(folder + "vehicle.json"));
  const std::string* text = h.Result<std::string>();
  // With exceptions off, broken text parses to a discarded value, which fails the is_object check
  // below just as the null value for absent text does. The text belongs to the handle, so it is
  // parsed before Release.
  nlohmann::json data = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  h.Release();
  if (!data.is_object() || !data.contains("body")) {
    Log::Error("vehicle art: no usable data for '", name, "'");
    return nullptr;
  }
  RectTransform* holder = CreateUIElement(name.c_str(), parent);
  holder->SetAnchor(anchor);
  holder->anchoredPosition = pos;
  // In a holder of zero size every anchor is the same point, so the pieces are placed from the
  // chassis origin itself.
  holder->sizeDelta = {0, 0};

  struct Piece {
    std::string file;
    Vector2 bottomLeft, size;
    float z;
  };
  std::vector<Piece> pieces;
  auto vec = [](const nlohmann::json& j, const char* key, Vector2 fallback) {
    // An entry that is absent, no array or too short gives the fallback; elements after the second
    // are ignored.
    if (!j.contains(key) || !j[key].is_array() || j[key].size() < 2) return fallback;
    return Vector2{j[key][0].get<float>(), j[key][1].get<float>()};
  };
  auto sprite = [&](const nlohmann::json& e, float defaultZ) {
    if (!e.is_object() || !e.contains("file")) return;
    Vector2 size = vec(e, "size", {1, 1});
    Vector2 pivot = vec(e, "pivot", {0.5f, 0.5f});
    Vector2 at = vec(e, "position", {0, 0});
    // The position tells where the pivot sits, so the corner lies pivot times size before it:
    // position (1, 0.5), size (2, 1) and a centred pivot give the corner (0, 0).
    pieces.push_back({e["file"].get<std::string>(), at - Vector2::Scale(pivot, size), size, e.value("z", defaultZ)});
  };
  if (data.contains("shadow")) sprite(data["shadow"], -100.0f);
  sprite(data["body"], 0.0f);
  if (data.contains("glass")) sprite(data["glass"], 0.5f);
  if (data.contains("parts") && data["parts"].is_array()) {
    for (auto& p : data["parts"]) sprite(p, 1.0f);
  }
  if (data.contains("wheels") && data["wheels"].is_array()) {
    for (auto& w : data["wheels"]) {
      float r = w.value("radius", 0.5f);
      Vector2 c = vec(w, "position", {0, 0});
      // A wheel's position is its centre: radius 0.5 at (1, 0) gives the corner (0.5, -0.5) and a
      // size of 1 by 1.
      pieces.push_back(
          {w.value("file", std::string("wheel.svg")), c - Vector2{r, r}, {2 * r, 2 * r}, w.value("z", 3.0f)});
    }
  }
  // Depth only decides the order in which the images are created. The sort is stable, so parts
  // that share the default depth of 1 stay in the order of the file.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.z < b.z; });
  for (const Piece& p : pieces) {
    // The bottom left pivot matches the stored corner. At 95 pixels per unit a piece of 2 by 1
    // becomes 190 by 95.
    Image* img = AddImage(&holder->transform(), p.file, folder + p.file, {0.5f, 0.5f}, p.bottomLeft * unitPixels,
                          p.size * unitPixels, {0, 0});
    // The data gives the exact size, so the art fills it instead of being fitted inside.
    img->preserveAspect = false;
    img->raycastTarget = false;
  }
  return holder;
}

}  // namespace shell::UiKit
