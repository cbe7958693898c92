/*
 * Builds the child objects that mission templates share and converts between three colour names
 * and the kinds 0, 1 and 2. Both conversions read the one static table, so a change to its order
 * moves them together. AddPicture makes a sprite in the world, while AddCountBadge makes UI
 * elements and connects the count panel to its text before handing it back through slot.
 */
#include "missions/kit/scene_parts.h"

#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/ui_kit.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::kit {

const std::array<std::string, 3>& MarkedColors() {
  static const std::array<std::string, 3> colors{"yellow", "blue", "green"};
  return colors;
}

int MarkedColorIndex(const std::string& color) {
  const auto& colors = MarkedColors();
  for (size_t i = 0; i < colors.size(); ++i) {
    if (colors[i] == color) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into the static table or to a literal, so the caller must not free it. Kind 2
// gives "green", while 3 and the -1 of MarkedColorIndex both give "none".
const char* MarkedColorName(int kind) {
  const auto& colors = MarkedColors();
  return kind >= 0 && kind < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(kind)].c_str() : "none";
}

SpriteRenderer* AddPicture(GameObject& parent, const char* name, const std::string& file, Vector2 pivot, Vector3 at,
                           int order, float scale) {
  GameObject* go = GameObject::Create(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalScale({scale, scale, 1.0f});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Load(Assets::FullPath(file), 100.0f, pivot);
  sr->sortingOrder = order;
  return sr;
}

Image* AddCountBadge(Transform* parent, float x, Ref<shell::CountPanel>& slot, const std::string& icon) {
  // Stays null without an icon, which later decides the object that carries the panel.
  RectTransform* group = nullptr;
  Vector2 at{x, 0.0f};
  if (!icon.empty()) {
    group = CreateUIElement("Slot", parent);
    group->anchoredPosition = {x, 0.0f};
    group->sizeDelta = {160.0f, 160.0f};
    Image* picture =
        shell::UiKit::AddImage(&group->transform(), "Icon", icon, {0.5f, 0.5f}, {-12.0f, -14.0f}, {120.0f, 117.0f});
    picture->raycastTarget = false;
    // The group has already taken x, so the badge now hangs under it and is placed relative to its
    // middle.
    parent = &group->transform();
    at = {44.0f, 40.0f};
  }
  Image* badge = shell::UiKit::AddImage(parent, "Badge", "ui/badge.svg", {0.5f, 0.5f}, at, {84.0f, 84.0f});
  RectTransform* label = CreateUIElement("Count", &badge->transform());
  label->Stretch();
  auto* text = label->gameObject().AddComponent<Text>();
  text->fontSize = 56.0f;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::white();
  text->outlineWidth = 3.0f;
  text->SetText("0");
  auto* count = (group ? group->gameObject() : badge->gameObject()).AddComponent<shell::CountPanel>();
  count->text = text;
  slot = count;
  return badge;
}

}  // namespace missions::kit
