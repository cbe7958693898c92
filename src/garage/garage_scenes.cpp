#include "garage/garage_scenes.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "garage/car_garage.h"
#include "garage/car_wheel.h"
#include "garage/garage_auto_player.h"
#include "garage/garage_scene_handler.h"
#include "garage/kits_controller.h"
#include "garage/painter_controller.h"
#include "garage/stickers_controller.h"
#include "garage/wheels_controller.h"
#include "platform/app/app_module.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/paint/paint_manager.h"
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
constexpr int kStartSection = 2;   // the wheels: the section with its tools in place
constexpr float kFloorY = -3.05f;  // the platform's top, where the wheels stand
constexpr float kCarScale = 1.45f;

// Both arrays are indexed by section number, so their order must match the one SaveCarData()
// reads.
const char* kSectionNames[4] = {"Painting", "Stickers", "Wheels", "Kits"};
const char* kSigns[4] = {"garage/scene/sign_paint.svg", "garage/scene/sign_stickers.svg",
                         "garage/scene/sign_wheels.svg", "garage/scene/sign_kits.svg"};

SpriteRenderer* AddSprite(World& w, Transform* parent, const char* name, const std::string& art, Vector3 pos, int order,
                          Vector2 pivot = {0.5f, 0.5f}) {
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
  // Runs after the frame's updates, so the camera takes the platform's position of this same frame
  // and does not trail behind it. Only x is copied; height and depth stay as the scene set them.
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
    // A canvas 1800 wide leaves 1300 and the shelf keeps its full size; at 1600 it leaves 1100, so
    // k is about 0.85. Below 1150 the scale stops at 0.5, so that the wheels stay big enough to
    // grab.
    float k = free >= width ? 1.0f : std::max(0.5f, free / width);
    // The scale is written just when it differs, so an unchanged canvas costs no transform update.
    if (transform().localScale().x != k) transform().SetLocalScale({k, k, 1});
  }
};

// Keeps a bay's sign inside the view on narrow screens (4:3 tablets): it moves in from the bay's
// left edge until all of it shows, and no farther right than its own place.
class SignFitter : public Component {
 public:
  Ref<Camera> camera;
  float x = -7.6f;       // its place in the bay on a wide screen
  float margin = 1.45f;  // from the view's edge to its centre: its radius and a little air
  void LateUpdate() override {
    Camera* c = camera.Get();
    if (!c) return;
    float want = std::max(x, -c->orthographicSize * c->aspect() + margin);
    Vector3 p = transform().localPosition();
    if (p.x != want) transform().SetLocalPosition({want, p.y, p.z});
  }
};

// Given to each slot as its wheelPrefab, a function in place of a stored template. The image is a
// child stretched over the 200 by 200 root, and it gets no sprite here.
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
  Image* frame =
      shell::UiKit::AddImage(&rt->transform(), "Frame", "garage/ui/slot_frame.svg", {0.5f, 0.5f}, {0, 0}, {250, 250});
  frame->raycastTarget = false;
  slot->panel = frame->gameObject().AddComponent<WheelsPanelUI>();
  RectTransform* place = CreateUIElement("WheelPlace", &frame->transform());
  place->sizeDelta = {200, 200};
  slot->wheelPlace = place;
  slot->wheelPrefab = MakeWheel;
  return slot;
}

// A shelf board across the top of the screen, as the wheels have.
RectTransform* AddShelf(Transform* parent, Canvas* canvas, float height) {
  RectTransform* shelf = CreateUIElement("Shelf", parent);
  shelf->SetAnchor({0.5f, 1.0f});
  shelf->pivot = {0.5f, 1.0f};
  shelf->anchoredPosition = {0, -24};
  shelf->sizeDelta = {1300, height};
  Image* board = shelf->gameObject().AddComponent<Image>();
  board->sprite = shell::UiKit::LoadSprite("garage/ui/shelf.svg");
  board->raycastTarget = false;
  auto* group = shelf->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0.0f;  // shown when its bay is reached
  auto* fitter = shelf->gameObject().AddComponent<ShelfFitter>();
  fitter->canvas = canvas;
  fitter->width = shelf->sizeDelta.x;
  return shelf;
}

RectTransform* AddSectionRoot(Transform* parent, const char* name) {
  RectTransform* root = CreateUIElement(name, parent);
  root->Stretch();
  return root;
}

// A button of a section that shows only in its bay.
CanvasGroup* AddBayButton(Transform* parent, const char* name, const char* art, Vector2 pos,
                          std::function<void()> onClick, Vector2 anchor = {1, 0}) {
  RectTransform* holder = CreateUIElement(name, parent);
  holder->Stretch();
  auto* group = holder->gameObject().AddComponent<CanvasGroup>();
  Button* b = shell::UiKit::AddButton(&holder->transform(), name, art, anchor, pos, 150);
  b->onClick += std::move(onClick);
  group->alpha = 0.0f;
  group->interactable = group->blocksRaycasts = false;
  return group;
}

std::shared_ptr<Texture> Stamp(const std::string& art, int size) {
  return TextureCache::Get(Assets::FullPath(art), size, size);
}

struct BrushSpec {
  const char* name;
  const char* icon;
  const char* stamp;  // null: a round spot
  paint::PaintTool tool;
  float startSize, endSize, hardness, minDist;
  int templateID;
  shell::SoundType sound;
};

void BuildPainting(World& w, Canvas* canvas, PainterController* painter) {
  if (!painter) return;
  RectTransform* root = AddSectionRoot(&canvas->transform(), "PaintSection");
  // The area over the vehicle that takes the finger.
  RectTransform* area = CreateUIElement("PaintInput", &root->transform());
  area->SetAnchor({0.5f, 0.5f});
  area->anchoredPosition = {0, -40};
  area->sizeDelta = {1250, 560};
  Image* catcher = area->gameObject().AddComponent<Image>();
  catcher->color = Color(1, 1, 1, 0);
  painter->input = area->gameObject().AddComponent<PainterInput>();

  RectTransform* shelf = AddShelf(&root->transform(), canvas, 250);
  auto* brushes = shelf->gameObject().AddComponent<BrushesPanel>();
  brushes->group = shelf->gameObject().GetComponent<CanvasGroup>();
  painter->brushesPanel = brushes;
  auto* group = shelf->gameObject().AddComponent<ToggleGroup>();
  const BrushSpec specs[] = {
      {"pencil", "garage/ui/brush_pencil.svg", nullptr, paint::PaintTool::Brush, 0.16f, 0.16f, 0.9f, 0, -1,
       shell::SoundType::PencilPaint},
      {"brush", "garage/ui/brush_brush.svg", nullptr, paint::PaintTool::Brush, 0.45f, 0.45f, 0.45f, 0, -1,
       shell::SoundType::BrushPaint},
      {"spray", "garage/ui/brush_spray.svg", "garage/brushes/spray.svg", paint::PaintTool::Brush, 0.7f, 0.7f, 1.0f, 40,
       -1, shell::SoundType::SprayPaint},
      {"stars", "garage/ui/brush_stars.svg", nullptr, paint::PaintTool::Brush, 0.8f, 0.8f, 0.8f, 45, 0,
       shell::SoundType::BrushPaint},
      {"stripes", "garage/ui/brush_stripes.svg", nullptr, paint::PaintTool::Brush, 0.8f, 0.8f, 0.8f, 30, 1,
       shell::SoundType::BrushPaint},
      {"blob", "garage/ui/brush_fill.svg", nullptr, paint::PaintTool::Brush, 0.4f, 2.6f, 0.85f, 0, -1,
       shell::SoundType::FillAll},
      {"eraser", "garage/ui/brush_eraser.svg", nullptr, paint::PaintTool::Erase, 0.6f, 0.6f, 0.7f, 0, -1,
       shell::SoundType::EraserPaint},
  };
  int count = static_cast<int>(std::size(specs));
  for (int i = 0; i < count; ++i) {
    const BrushSpec& b = specs[i];
    RectTransform* rt = CreateUIElement(b.name, &shelf->transform());
    rt->SetAnchor({0.5f, 0.5f});
    rt->anchoredPosition = {(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * 165.0f, 14};
    rt->sizeDelta = {150, 150};
    Image* back =
        shell::UiKit::AddImage(&rt->transform(), "Back", "garage/ui/toggle_back.svg", {0.5f, 0.5f}, {0, 0}, {150, 150});
    Image* icon = shell::UiKit::AddImage(&rt->transform(), "Icon", b.icon, {0.5f, 0.5f}, {0, 0}, {118, 118});
    icon->raycastTarget = false;
    auto* toggle = rt->gameObject().AddComponent<Toggle>();
    toggle->targetGraphic = back;
    toggle->SetIsOn(i == 0, false);
    toggle->SetGroup(group);
    auto* brush = rt->gameObject().AddComponent<PaintBrush>();
    brush->name = b.name;
    if (b.stamp) brush->brush = Stamp(b.stamp, 96);
    brush->paintTool = b.tool;
    brush->startSize = b.startSize;
    brush->endSize = b.endSize;
    brush->hardness = b.hardness;
    brush->minDist = b.minDist;
    brush->templateID = b.templateID;
    brush->soundType = b.sound;
    auto* bt = rt->gameObject().AddComponent<BrushToggle>();
    bt->toggle = toggle;
    bt->backImage = back;
    if (b.tool != paint::PaintTool::Erase) {
      // A dot of the current colour on the brush's tip.
      Image* tip =
          shell::UiKit::AddImage(&rt->transform(), "Tip", "garage/ui/brush_tip.svg", {0.5f, 0.5f}, {44, -44}, {46, 46});
      tip->raycastTarget = false;
      bt->brushImage = tip;
    }
    bt->activeColor = Color::FromHex(0xFFCB2F);
    bt->inactiveColor = Color::white();
    bt->activeScale = 1.12f;
    bt->activeAngle = 8.0f;
  }

  // The colours along the floor.
  RectTransform* colours = CreateUIElement("Colors", &root->transform());
  colours->SetAnchor({0.5f, 0.0f});
  colours->anchoredPosition = {0, 82};
  colours->sizeDelta = {1100, 130};
  auto* cgroup = colours->gameObject().AddComponent<CanvasGroup>();
  cgroup->alpha = 0.0f;
  auto* cpanel = colours->gameObject().AddComponent<ColorsPanel>();
  cpanel->group = cgroup;
  painter->colorsPanel = cpanel;
  auto* ctg = colours->gameObject().AddComponent<ToggleGroup>();
  const uint32_t palette[] = {0xE8473B, 0xF7922E, 0xFFCB2F, 0x3DAA5C, 0x46A9E8, 0x2F6FD1, 0x8A5CC9, 0xF27BA7, 0xFAFAF5};
  int nc = static_cast<int>(std::size(palette));
  for (int i = 0; i < nc; ++i) {
    RectTransform* rt = CreateUIElement(("Color" + std::to_string(i)).c_str(), &colours->transform());
    rt->SetAnchor({0.5f, 0.5f});
    rt->anchoredPosition = {(static_cast<float>(i) - 0.5f * static_cast<float>(nc - 1)) * 112.0f, 0};
    rt->sizeDelta = {104, 104};
    Image* swatch = shell::UiKit::AddImage(&rt->transform(), "Swatch", "garage/ui/color_swatch.svg", {0.5f, 0.5f},
                                           {0, 0}, {104, 104});
    Image* ring =
        shell::UiKit::AddImage(&rt->transform(), "Ring", "garage/ui/color_ring.svg", {0.5f, 0.5f}, {0, 0}, {124, 124});
    ring->raycastTarget = false;
    auto* toggle = rt->gameObject().AddComponent<Toggle>();
    toggle->targetGraphic = swatch;
    toggle->graphic = ring;
    toggle->SetIsOn(i == 0, false);
    toggle->SetGroup(ctg);
    auto* ct = rt->gameObject().AddComponent<BrushColorToggle>();
    ct->toggle = toggle;
    ct->color = Color::FromHex(palette[i]);
  }
  Ref<PainterController> pc = painter;
  // Undo at the lower left, clear at the lower right: the colours take the floor between them.
  painter->extras.emplace_back(AddBayButton(&root->transform(), "Undo", "garage/ui/btn_undo.svg", {120, 130},
                                            [pc] {
                                              if (PainterController* p = pc.Get()) p->Undo();
                                            },
                                            {0, 0}));
  painter->extras.emplace_back(AddBayButton(&root->transform(), "Clear", "garage/ui/btn_clear.svg", {-120, 130}, [pc] {
    if (PainterController* p = pc.Get()) p->Clear();
  }));

  // The pattern layers: pictures lying behind the vehicle that pattern brushes paint through.
  GameObject* templates = w.CreateGameObject("PaintTemplates");
  painter->templatesTransform = templates;
  for (const char* pattern : {"garage/patterns/stars.svg", "garage/patterns/stripes.svg"}) {
    GameObject* go = w.CreateGameObject("Pattern", &templates->transform());
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Load(Assets::FullPath(pattern), 100.0f, {0.5f, 0.3f});
    sr->SetEnabled(false);  // never drawn: only sampled
    go->AddComponent<paint::PaintManager>()->Setup(sr);
  }
}

StickerUI* MakeSticker(Transform* parent) {
  RectTransform* rt = CreateUIElement("StickerUI", parent);
  rt->sizeDelta = {170, 170};
  auto* sticker = rt->gameObject().AddComponent<StickerUI>();
  sticker->dragOffset = {0, 40};
  RectTransform* img = CreateUIElement("Image", &rt->transform());
  img->Stretch();
  auto* image = img->gameObject().AddComponent<Image>();
  image->preserveAspect = true;
  sticker->image = image;
  return sticker;
}

StickerSlotUI* MakeStickerSlot(Transform* parent, int index, int count) {
  RectTransform* rt = CreateUIElement(("Slot" + std::to_string(index)).c_str(), parent);
  rt->SetAnchor({0.5f, 0.5f});
  rt->anchoredPosition = {(static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * 300.0f, 14};
  rt->sizeDelta = {230, 230};
  auto* slot = rt->gameObject().AddComponent<StickerSlotUI>();
  Image* frame =
      shell::UiKit::AddImage(&rt->transform(), "Frame", "garage/ui/slot_frame.svg", {0.5f, 0.5f}, {0, 0}, {230, 230});
  frame->raycastTarget = false;
  slot->panel = frame->gameObject().AddComponent<StickersPanelUI>();
  RectTransform* place = CreateUIElement("StickerPlace", &frame->transform());
  place->sizeDelta = {170, 170};
  slot->stickerPlace = place;
  slot->stickerPrefab = MakeSticker;
  return slot;
}

void BuildStickers(World&, Canvas* canvas, StickersController* stickers) {
  if (!stickers) return;
  RectTransform* root = AddSectionRoot(&canvas->transform(), "StickersSection");
  RectTransform* shelf = AddShelf(&root->transform(), canvas, 300);
  auto* panel = shelf->gameObject().AddComponent<StickersPanel>();
  panel->group = shelf->gameObject().GetComponent<CanvasGroup>();
  panel->slotPrefab = MakeStickerSlot;
  stickers->stickersPanel = panel;
  stickers->stickersSize = 1.2f;
  RectTransform* drag = CreateUIElement("DragLayer", &root->transform());
  drag->Stretch();
  Ref<StickersController> sc = stickers;
  stickers->extras.emplace_back(AddBayButton(&root->transform(), "Undo", "garage/ui/btn_undo.svg", {-300, 130}, [sc] {
    if (StickersController* s = sc.Get()) s->Undo();
  }));
  stickers->extras.emplace_back(AddBayButton(&root->transform(), "Clear", "garage/ui/btn_clear.svg", {-120, 130}, [sc] {
    if (StickersController* s = sc.Get()) s->Clear();
  }));
}

KitUI* MakeKit(Transform* parent) {
  RectTransform* rt = CreateUIElement("KitUI", parent);
  rt->sizeDelta = {190, 190};
  auto* kit = rt->gameObject().AddComponent<KitUI>();
  kit->dragOffset = {0, 40};
  RectTransform* img = CreateUIElement("Image", &rt->transform());
  img->Stretch();
  kit->image = img->gameObject().AddComponent<Image>();
  return kit;
}

KitSlotUI* MakeKitSlot(Transform* parent, int index, int count) {
  RectTransform* rt = CreateUIElement(("Slot" + std::to_string(index)).c_str(), parent);
  rt->SetAnchor({0.5f, 0.5f});
  rt->anchoredPosition = {(static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * 300.0f, 14};
  rt->sizeDelta = {240, 240};
  auto* slot = rt->gameObject().AddComponent<KitSlotUI>();
  Image* frame =
      shell::UiKit::AddImage(&rt->transform(), "Frame", "garage/ui/slot_frame.svg", {0.5f, 0.5f}, {0, 0}, {240, 240});
  frame->raycastTarget = false;
  slot->panel = frame->gameObject().AddComponent<KitsPanelUI>();
  RectTransform* place = CreateUIElement("KitPlace", &frame->transform());
  place->sizeDelta = {200, 200};
  slot->kitPlace = place;
  slot->kitPrefab = MakeKit;
  return slot;
}

void BuildKits(World&, Canvas* canvas, KitsController* kits) {
  if (!kits) return;
  RectTransform* root = AddSectionRoot(&canvas->transform(), "KitsSection");
  RectTransform* onCar = CreateUIElement("OnCar", &root->transform());
  onCar->Stretch();
  auto* carGroup = onCar->gameObject().AddComponent<CanvasGroup>();
  carGroup->interactable = carGroup->blocksRaycasts = false;
  kits->onCarGroup = carGroup;
  RectTransform* shelf = AddShelf(&root->transform(), canvas, 300);
  auto* panel = shelf->gameObject().AddComponent<KitsPanel>();
  panel->group = shelf->gameObject().GetComponent<CanvasGroup>();
  panel->slotPrefab = MakeKitSlot;
  kits->kitsPanel = panel;
  RectTransform* drag = CreateUIElement("DragLayer", &root->transform());
  drag->Stretch();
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
    auto* fit = sign->gameObject().AddComponent<SignFitter>();
    fit->camera = cam;
    fit->x = -7.6f;
    // Each bay's controller goes on its object; the painting, sticker and body-kit sections put
    // theirs here in place of the empty one, with their panels on the garage canvas.
    GarageHandler* section = nullptr;
    switch (i) {
      case 0: section = bay->AddComponent<PainterController>(); break;
      case 1: section = bay->AddComponent<StickersController>(); break;
      case 2: section = bay->AddComponent<WheelsController>(); break;
      default: section = bay->AddComponent<KitsController>(); break;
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

  BuildPainting(w, sectionCanvas, dynamic_cast<PainterController*>(handler->sections[0].Get()));
  BuildStickers(w, sectionCanvas, dynamic_cast<StickersController*>(handler->sections[1].Get()));
  BuildKits(w, sectionCanvas, dynamic_cast<KitsController*>(handler->sections[3].Get()));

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
  Button* prev =
      shell::UiKit::AddButton(&menuGo->transform(), "Prev", "garage/ui/btn_arrow_left.svg", {0, 0.5f}, {130, -60}, 190);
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

// Call this before switching to the garage. BuildGarage is handed over as a function and nothing
// is built at this point.
void RegisterScenes() {
  RegisterGarageTemplates();
  Registry::RegisterScene("Garage", BuildGarage);
}

}  // namespace garage
