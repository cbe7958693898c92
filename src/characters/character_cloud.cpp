/*
 * Keeps a speech cloud on the canvas pointing at a character in the world, and fills it with text,
 * a picture and an optional click action. The linked character's position goes through the main
 * camera to the screen and from there to canvas coordinates, on linking, on enabling and in each
 * late update while a link is set. The content setters work through references that the registered
 * template fills in, and do nothing when theirs is empty. The template has to be registered before
 * a cloud can be made from it by name.
 */
#include "characters/character_cloud.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/audio_controller.h"
#include "shell/ui_kit.h"

using namespace platform;

namespace characters {

Transform* CharacterCloud::LinkedCharacter() const {
  GameObject* go = linked_.Get();
  return go ? &go->transform() : nullptr;
}

// Null drops the link and stops the following; the cloud then stays where it was last placed.
void CharacterCloud::SetLinkedCharacter(Transform* character) {
  linked_ = character ? &character->gameObject() : nullptr;
  hasLink_ = character != nullptr;
  SetCloudPosition();
}

// Each early return leaves the previous position in place, so a missing target, camera or canvas
// freezes the cloud rather than moving it.
void CharacterCloud::SetCloudPosition() {
  Transform* target = LinkedCharacter();
  Camera* cam = Camera::main();
  if (!target || !cam) return;
  auto* rt = GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!rt || !canvas) return;
  // The offset is added in world units before the projection, so its length on screen changes with
  // the camera's zoom.
  Vector3 world = target->position() + Vector3{offset.x, offset.y, 0.0f};
  world.z = 0.0f;
  Vector3 screen = cam->WorldToScreenPoint(world);
  canvas->EnsureLayout();  // the canvas's scale as of this frame
  Vector2 local;
  if (!canvas->ScreenToCanvasPoint({screen.x, screen.y}, local)) return;
  // The cloud hangs from the canvas's centre (its anchors), its pivot on the tail's tip.
  rt->SetAnchor({0.5f, 0.5f});
  rt->anchoredPosition = local;
}

// Empty text hides the text object and keeps its old string. The picture is not touched, so a
// caller switching from one to the other must clear the first itself.
void CharacterCloud::SetCloudText(const std::string& text) {
  Text* t = cloudText.Get();
  if (!t) return;
  t->gameObject().SetActive(!text.empty());
  if (!text.empty()) t->SetText(text);
}

void CharacterCloud::SetCloudImage(std::shared_ptr<Sprite> sprite) {
  Image* img = cloudImage.Get();
  if (!img) return;
  img->gameObject().SetActive(sprite != nullptr);
  if (sprite) img->SetSprite(std::move(sprite));
}

// The picture is tinted only when there is no background; clouds built by the template have one,
// so there the tint goes to the bubble.
void CharacterCloud::SetImageTint(Color color) {
  if (Image* img = background.Get()) img->color = color;
  else if (Image* pic = cloudImage.Get()) pic->color = color;
}

// Clearing the listeners first means a new action replaces the old one instead of adding to it. An
// empty action leaves the button in the same state as DisableCloudBtn.
void CharacterCloud::SetCloudClickAction(std::function<void()> action) {
  Button* b = button.Get();
  if (!b) return;
  b->onClick.RemoveAllListeners();
  if (!action) {
    b->interactable = false;
    b->SetEnabled(false);
    return;
  }
  b->SetEnabled(true);
  b->interactable = true;
  b->onClick += [action = std::move(action)] {
    shell::AudioController::Instance()->PlaySound(shell::SoundType::MenuBtn);
    action();
  };
}

void CharacterCloud::DisableCloudBtn() {
  Button* b = button.Get();
  if (!b) return;
  b->onClick.RemoveAllListeners();
  b->interactable = false;
  b->SetEnabled(false);
}

// Places the cloud at once, without waiting for the next late update to move it from where it was
// when disabled.
void CharacterCloud::OnEnable() { SetCloudPosition(); }

void CharacterCloud::LateUpdate() {
  if (hasLink_) SetCloudPosition();
}

// A canvas tagged MainCanvas wins whatever its render mode. Otherwise the first parentless canvas
// outside world space is taken, and null is returned if there is none.
Canvas* FindMainCanvas(World& world) {
  for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
    if (c->gameObject().tag == "MainCanvas") return c;
  }
  for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
    if (c->renderMode != RenderMode::WorldSpace && !c->gameObject().transform().parent()) return c;
  }
  return nullptr;
}

void RegisterCloudTemplate() {
  // Makes repeated calls harmless: the first registration stays.
  if (Registry::HasTemplate("CharacterCloud")) return;
  Registry::RegisterTemplate("CharacterCloud", [](GameObject& go) {
    // The picture's tail tip (ui.json) is the pivot, so the tail points at the character.
    auto* rt = go.AddComponent<RectTransform>();
    rt->sizeDelta = {230.0f, 190.0f};
    // On the 230 by 190 cloud this is about 55.5 units from the left and 3.1 from the bottom. A
    // different picture or size ratio needs the pivot and the content centre measured again.
    rt->pivot = {0.2412f, 0.0165f};
    auto* bg = go.AddComponent<Image>();
    bg->SetSprite(shell::UiKit::LoadSprite("ui/speech_cloud.svg"));
    auto* cloud = go.AddComponent<CharacterCloud>();
    cloud->background = bg;
    auto* btn = go.AddComponent<Button>();
    // The cloud starts unclickable, with picture and text hidden; the setters switch on what is
    // used.
    btn->interactable = false;
    btn->SetEnabled(false);
    cloud->button = btn;
    // The content area's centre (ui.json) holds the picture and the text.
    Vector2 content{(0.4984f - 0.5f) * 230.0f, (0.5514f - 0.5f) * 190.0f};
    RectTransform* picRt = CreateUIElement("Picture", &go.transform());
    // The offset comes to about 0.4 units left of the cloud's middle and 9.8 above it, which keeps
    // the content clear of the tail.
    picRt->anchoredPosition = content;
    picRt->sizeDelta = {120.0f, 110.0f};
    auto* pic = picRt->gameObject().AddComponent<Image>();
    pic->preserveAspect = true;
    // Lets clicks on the picture reach the cloud's button.
    pic->raycastTarget = false;
    picRt->gameObject().SetActive(false);
    cloud->cloudImage = pic;
    RectTransform* textRt = CreateUIElement("Text", &go.transform());
    textRt->anchoredPosition = content;
    textRt->sizeDelta = {190.0f, 110.0f};
    auto* text = textRt->gameObject().AddComponent<Text>();
    text->fontSize = 46.0f;
    text->color = Color::FromHex(0x3B4252);
    text->alignment = TextAnchor::MiddleCenter;
    textRt->gameObject().SetActive(false);
    cloud->cloudText = text;
  });
}

}  // namespace characters
