#include "garage/garage_scenes.h"

#include <algorithm>
#include <string>

#include "garage/car_garage.h"
#include "garage/car_wheel.h"
#include "garage/garage_auto_player.h"
#include "garage/garage_scene_handler.h"
#include "garage/wheels_controller.h"
#include "platform/app/app_module.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "shell/tap_answer.h"
#include "shell/ui_kit.h"

namespace garage {

using namespace platform;

namespace {

// The bays lie this far apart; the platform rides between them and the camera rides with it.
constexpr float kBayWidth = 22.0f;
constexpr int kStartSection = 2;        // the wheels: the section with its tools in place
constexpr float kFloorY = -3.05f;       // the platform's top, where the wheels stand
constexpr float kCarScale = 1.45f;

const char* kSectionNames[4] = {"Painting", "Stickers", "Wheels", "Kits"};
const char* kSigns[4] = {"garage/scene/sign_paint.svg", "garage/scene/sign_stickers.svg",
                         "garage/scene/sign_wheels.svg", "garage/scene/sign_kits.svg"};

SpriteRenderer* AddSprite(World& w, Transform* parent, const char* name, const std::string& art,
                          Vector3 pos, int order, Vector2 pivot = {0.5f, 0.5f}) {
  GameObject* go = w.CreateGameObject(name, parent);
  go->transform().SetLocalPosition(pos);
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Load(Assets::FullPath(art), 100.0f, pivot);
  sr->sortingOrder = order;
  return sr;
}

// Keeps the camera over the platform.
class GarageCamera : public Component {
 public:
  Ref<GameObject> target;
  void LateUpdate() override {
    if (GameObject* t = target.Get()) {
      Vector3 p = transform().position();
      p.x = t->transform().position().x;
      transform().SetPosition(p);
    }
  }
};

// Keeps the shelf clear of the corner buttons on narrow screens (4:3 tablets): it shrinks to the
// width left between them.
class ShelfFitter : public Component {
 public:
  Ref<Canvas> canvas;
  float width = 1300.0f;
  float margin = 250.0f;  // each side, for the back and play buttons
  void LateUpdate() override {
    Canvas* c = canvas.Get();
    if (!c) return;
    float free = c->size().x - 2.0f * margin;
    float k = free >= width ? 1.0f : std::max(0.5f, free / width);
    if (transform().localScale().x != k) transform().SetLocalScale({k, k, 1});
  }
};

// Keeps a bay's sign inside the view on narrow screens: it moves in from its place at the bay's
// left edge until it is clear of the screen's edge.
class SignFitter : public Component {
 public:
  float x = -7.6f;      // its place in the bay on a 16:9 screen
  float margin = 1.7f;  // its half width and a little room
  void LateUpdate() override {
    Camera* cam = Camera::main();
    if (!cam) return;
    float halfWidth = cam->orthographicSize * cam->aspect();
    float want = -std::min(-x, halfWidth - margin);
    Vector3 p = transform().localPosition();
    if (p.x != want) transform().SetLocalPosition({want, p.y, p.z});
  }
};

WheelUI* MakeWheel(Transform* parent) {
  RectTransform* rt = CreateUIElement("WheelUI", parent);
  rt->sizeDelta = {200, 200};
  auto* wheel = rt->gameObject().AddComponent<WheelUI>();
  wheel->dragOffset = {0, 40};  // the wheel rises a little above the finger as it moves
  RectTransform* img = CreateUIElement("Image", &rt->transform());
  img->Stretch();
  auto* image = img->gameObject().AddComponent<Image>();
  image->preserveAspect = true;
  return wheel;
}

WheelSlotUI* MakeSlot(Transform* parent, int index, int count) {
  RectTransform* rt = CreateUIElement(("Slot" + std::to_string(index)).c_str(), parent);
  float spacing = count > 4 ? 250.0f : 300.0f;
  rt->SetAnchor({0.5f, 0.5f});
  rt->anchoredPosition = {(static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * spacing, 18};
  rt->sizeDelta = {250, 250};
  auto* slot = rt->gameObject().AddComponent<WheelSlotUI>();
  Image* frame = shell::UiKit::AddImage(&rt->transform(), "Frame", "garage/ui/slot_frame.svg", {0.5f, 0.5f},
                                        {0, 0}, {250, 250});
  frame->raycastTarget = false;
  slot->panel = frame->gameObject().AddComponent<WheelsPanelUI>();
  RectTransform* place = CreateUIElement("WheelPlace", &frame->transform());
  place->sizeDelta = {200, 200};
  slot->wheelPlace = place;
  slot->wheelPrefab = MakeWheel;
  return slot;
}

void BuildGarage(World& w) {
  // --- the world: camera, bays, floor, platform -------------------------------------------------
  GameObject* camGo = w.CreateGameObject("Main Camera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 5.4f;
  cam->backgroundColor = Color::FromHex(0xFFF1D0);
  camGo->transform().SetLocalPosition({kBayWidth * kStartSection, 0, -10});

  GameObject* handlerGo = w.CreateGameObject("GarageSceneHandler");
  auto* handler = handlerGo->AddComponent<GarageSceneHandler>();
  handler->sectionIndex = kStartSection;
  handler->carsFactory = handlerGo->AddComponent<CarsGarageFactory>();
  handler->charactersFactory = handlerGo->AddComponent<CharactersGarageFactory>();
  if (CurrentAppOptions().autoplay) handlerGo->AddComponent<GarageAutoPlayer>();

  GameObject* sectionsGo = w.CreateGameObject("Sections");
  for (int i = 0; i < 4; ++i) {
    float x = kBayWidth * static_cast<float>(i);
    GameObject* bay = w.CreateGameObject(kSectionNames[i], &sectionsGo->transform());
    bay->transform().SetLocalPosition({x, 0, 0});
    AddSprite(w, &bay->transform(), "Wall", "garage/scene/wall_" + std::to_string(i) + ".svg", {0, 0, 0}, -100);
    AddSprite(w, &bay->transform(), "Floor", "garage/scene/floor.svg", {0, -5.4f, 0}, -90, {0.5f, 0.0f});
    // The section's badge answers a tap with a wiggle and a sound.
    SpriteRenderer* sign = AddSprite(w, &bay->transform(), "Sign", kSigns[i], {-7.6f, 1.9f, 0}, -80);
    auto* signHit = sign->gameObject().AddComponent<CircleCollider2D>(1.5f);
    signHit->SetIsTrigger(true);
    auto* signAnswer = sign->gameObject().AddComponent<shell::TapAnswer>();
    signAnswer->sound = shell::SoundType::KitSelect;
    signAnswer->move = shell::TapAnswer::Move::Wiggle;
    sign->gameObject().AddComponent<SignFitter>();
    // Each bay's controller goes on its object; the painting, sticker and body-kit sections put
    // theirs here in place of the empty one, with their panels on the garage canvas.
    GarageHandler* section = nullptr;
    if (i == 2) {
      section = bay->AddComponent<WheelsController>();
    } else {
      section = bay->AddComponent<EmptySection>();
    }
    handler->sections.emplace_back(section);
  }
  // The bays' extras, popped in when the platform arrives.
  for (int i = 1; i <= 3; ++i) {
    GameObject* bay = &sectionsGo->transform().GetChild(i)->gameObject();
    SpriteRenderer* m = AddSprite(w, &bay->transform(), "Merch", "garage/scene/merch_" + std::to_string(i) + ".svg",
                                  {6.1f, kFloorY - 0.25f, 0}, -70, {0.5f, 0.0f});
    if (i != kStartSection) m->transform().SetLocalScale({0, 0, 1});
    (i == 1 ? handler->merch1 : i == 2 ? handler->merch2 : handler->merch3) = &m->gameObject();
  }

  GameObject* platformGo = w.CreateGameObject("Platform");
  platformGo->transform().SetLocalPosition({0, kFloorY, 0});
  auto* platform = platformGo->AddComponent<PlatformGarage>();
  AddSprite(w, &platformGo->transform(), "Slab", "garage/scene/platform.svg", {0, 0, 0}, 60, {0.5f, 1.0f});
  GameObject* gears = w.CreateGameObject("Gears", &platformGo->transform());
  gears->transform().SetLocalPosition({0, -0.95f, 0});
  const float gearX[4] = {-2.7f, -0.9f, 0.9f, 2.7f};
  for (int i = 0; i < 4; ++i) {
    SpriteRenderer* g = AddSprite(w, &gears->transform(), "Gear", "garage/scene/gear.svg", {gearX[i], 0, 0}, 55);
    auto* gear = g->gameObject().AddComponent<GearGarage>();
    // Neighbouring gears turn against each other.
    gear->rotSpeed = (i % 2 == 0 ? 1.0f : -1.0f) * 120.0f;
    g->transform().SetLocalRotation(i % 2 == 0 ? 0.0f : 18.0f);
  }
  platform->gearsTransform = gears;
  GameObject* mount = w.CreateGameObject("CarMount", &platformGo->transform());
  platform->carTransform = mount;
  platform->carScale = kCarScale;
  platform->moveSpeed = 10.0f;
  platform->gearsRatio = 1.0f;
  handler->platform = platform;
  camGo->AddComponent<GarageCamera>()->target = platformGo;

  // --- the wheels section's shelf -----------------------------------------------------------------
  Canvas* sectionCanvas = shell::UiKit::CreateCanvas(w, "GarageCanvas", 10);
  RectTransform* wheelsRoot = CreateUIElement("WheelsSection", &sectionCanvas->transform());
  wheelsRoot->Stretch();
  RectTransform* shelf = CreateUIElement("Shelf", &wheelsRoot->transform());
  shelf->SetAnchor({0.5f, 1.0f});
  shelf->pivot = {0.5f, 1.0f};
  shelf->anchoredPosition = {0, -24};
  shelf->sizeDelta = {1300, 330};
  Image* board = shelf->gameObject().AddComponent<Image>();
  board->sprite = shell::UiKit::LoadSprite("garage/ui/shelf.svg");
  board->raycastTarget = false;
  shelf->gameObject().AddComponent<CanvasGroup>();
  auto* fitter = shelf->gameObject().AddComponent<ShelfFitter>();
  fitter->canvas = sectionCanvas;
  fitter->width = shelf->sizeDelta.x;
  auto* panel = shelf->gameObject().AddComponent<WheelsPanel>();
  panel->slotPrefab = MakeSlot;
  RectTransform* dragLayer = CreateUIElement("DragLayer", &wheelsRoot->transform());
  dragLayer->Stretch();
  if (auto* wheels = dynamic_cast<WheelsController*>(handler->sections[2].Get())) wheels->wheelsPanel = panel;

  // --- the menu -----------------------------------------------------------------------------------
  Canvas* menuCanvas = shell::UiKit::CreateCanvas(w, "MenuCanvas", 20);
  Transform* root = &menuCanvas->transform();
  GameObject* menuGo = w.CreateGameObject("MenuGarage", root);
  menuGo->AddComponent<RectTransform>()->Stretch();
  auto* menu = menuGo->AddComponent<MenuGarage>();
  handler->menu = menu;
  Ref<MenuGarage> m = menu;

  Button* back = shell::UiKit::AddButton(&menuGo->transform(), "Back", "ui/btn_back.svg", {0, 1}, {110, -110}, 160);
  back->onClick += [m] {
    if (MenuGarage* g = m.Get()) g->ToMenu();
  };
  Button* prev = shell::UiKit::AddButton(&menuGo->transform(), "Prev", "garage/ui/btn_arrow_left.svg", {0, 0.5f},
                                         {130, -60}, 190);
  prev->onClick += [m] {
    if (MenuGarage* g = m.Get()) g->MoveLeft();
  };
  Button* next = shell::UiKit::AddButton(&menuGo->transform(), "Next", "garage/ui/btn_arrow_right.svg", {1, 0.5f},
                                         {-130, -60}, 190);
  next->onClick += [m] {
    if (MenuGarage* g = m.Get()) g->MoveRight();
  };
  Button* play = shell::UiKit::AddButton(&menuGo->transform(), "Play", "ui/btn_play.svg", {1, 0.5f}, {-140, 300}, 230);
  play->onClick += [m] {
    if (MenuGarage* g = m.Get()) g->ToPlay();
  };
  menu->prevButton = prev->gameObject().AddComponent<GarageMoveButton>();
  menu->nextButton = next->gameObject().AddComponent<GarageMoveButton>();
  menu->playButton = play->gameObject().AddComponent<GaragePlayButton>();

  // Covers the whole screen while the platform rides: nothing can be pressed.
  Image* lock = shell::UiKit::AddFullImage(root, "Lock", "");
  lock->color = Color(1, 1, 1, 0);
  menu->lockGO = &lock->gameObject();
  lock->gameObject().SetActive(false);
}

}  // namespace

void RegisterScenes() {
  RegisterGarageTemplates();
  Registry::RegisterScene("Garage", BuildGarage);
}

}  // namespace garage
