/*
 * Builds the driver and vehicle selection scenes in code and registers the builders by name. Each
 * builder makes the camera and the scene handler first, then the canvas, the backdrop and the
 * selector, and joins handler, selector and widgets by pointers. Later siblings are drawn over
 * earlier ones, so the order of creation is also the layering. Driver skeletons and asset tables
 * are read from files while a scene is being built. Button callbacks hold a Ref to the handler or
 * selector and check it at each click.
 */
#include "selection/selection_scenes.h"

#include <array>
#include <string>

#include "platform/anim/skeleton_graphic.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/app/app_module.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "selection/car_selector.h"
#include "selection/character_selector.h"
#include "selection/selection_auto_player.h"
#include "services/android_rate_us.h"
#include "services/parent_check.h"
#include "services/parent_settings.h"
#include "shell/menu_scene.h"
#include "shell/ui_kit.h"

namespace selection {

using namespace platform;
using shell::CarCategories;
using shell::CarType;
using shell::CharacterType;

namespace {

constexpr const char* kTables = "ui/selection/tables/";

void AddCamera(World& w) {
  GameObject* go = w.CreateGameObject("Main Camera");
  Camera* cam = go->AddComponent<Camera>();
  cam->backgroundColor = Color::FromHex(0x7FD3F7);
  go->transform().SetLocalPosition({0, 0, -10});
}

// The anchors span the root's lower edge and the zero width delta makes the band exactly as wide
// as the root. The pivot is at the bottom, so bottom is the distance from that edge: Clouds, 420
// high at 600, covers 600 to 1020.
void Band(Transform* root, const char* name, const char* art, float height, float bottom) {
  RectTransform* rt = CreateUIElement(name, root);
  rt->SetAnchors({0, 0}, {1, 0});
  rt->pivot = {0.5f, 0};
  rt->anchoredPosition = {0, bottom};
  rt->sizeDelta = {0, height};
  Image* img = rt->gameObject().AddComponent<Image>();
  img->sprite = shell::UiKit::LoadSprite(art);
  img->raycastTarget = false;
}

// The sunny town behind both screens.
void AddBackdrop(Transform* root) {
  // Added from far to near so that each layer hides the foot of those behind it. The houses start
  // at 150 and the road reaches up to 200, which leaves no gap between them.
  shell::UiKit::AddFullImage(root, "Sky", "road/background/sky.svg")->raycastTarget = false;
  Band(root, "Clouds", "road/background/clouds.svg", 420, 600);
  Band(root, "FarHills", "road/background/hills_far.svg", 520, 190);
  Band(root, "NearHills", "road/background/hills_near.svg", 400, 140);
  Band(root, "Houses", "road/background/houses.svg", 330, 150);
  Band(root, "Road", "road/road_edge.svg", 200, 0);
}

RectTransform* Area(const char* name, Transform* parent) {
  RectTransform* rt = CreateUIElement(name, parent);
  rt->Stretch();
  // The invisible image is what the pointer hits, so its raycastTarget must stay on for a
  // component on the same object to receive drags.
  Image* img = rt->gameObject().AddComponent<Image>();
  img->color = Color::clear();  // catches drags over the whole area
  return rt;
}

// The order counts: the index of a driver here is also its index in the turntable's places. A
// fifth driver would need the four-element arrays in BuildCharacterSelection to grow too.
const std::array<CharacterType, 4> kDrivers = {CharacterType::Brom, CharacterType::Pellin, CharacterType::Oska,
                                               CharacterType::Mother};

// Keeps the order of the skeleton file. The result may be empty, and the caller then supplies one
// outfit itself.
std::vector<std::string> SkinNames(const SkeletonData& data) {
  std::vector<std::string> out;
  for (const auto& s : data.skins) {
    if (s.name != "default") out.push_back(s.name);
  }
  return out;
}

// --- CharacterSelection ---------------------------------------------------------------------------

SkinCell* MakeSkinCell(Transform* parent) {
  Image* bg = shell::UiKit::AddImage(parent, "SkinCell", "ui/selection/cell.svg", {0.5f, 0.5f}, {0, 0}, {180, 180});
  SkinCell* cell = bg->gameObject().AddComponent<SkinCell>();
  // Made before the icon, so it lies under it; at 200 against the cell's 180 it shows 10 units
  // beyond each edge.
  Image* ring = shell::UiKit::AddImage(&bg->transform(), "Selected", "ui/selection/cell_ring.svg", {0.5f, 0.5f}, {0, 0},
                                       {200, 200});
  // Ring and icon let the pointer through, so the tap lands on the background, where the SkinCell
  // is.
  ring->raycastTarget = false;
  ring->gameObject().SetActive(false);
  Image* icon =
      shell::UiKit::AddImage(&bg->transform(), "Icon", "ui/selection/cell.svg", {0.5f, 0.5f}, {0, 4}, {130, 130});
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  cell->skinImg = icon;
  cell->selectedGo = &ring->gameObject();
  return cell;
}

void BuildCharacterSelection(World& w) {
  AddCamera(w);
  CharactersSceneHandler* handler =
      w.CreateGameObject("CharactersSceneHandler")->AddComponent<CharactersSceneHandler>();
  if (CurrentAppOptions().autoplay) handler->gameObject().AddComponent<SelectionAutoPlayer>();
  Canvas* canvas = shell::UiKit::CreateCanvas(w, "MainCanvas");
  canvas->gameObject().AddComponent<shell::MainCanvas>();
  Transform* root = &canvas->transform();
  AddBackdrop(root);

  shell::UiKit::AddImage(root, "Turntable", "ui/selection/turntable.svg", {0.5f, 0.5f}, {0, -230}, {1500, 375})
      ->raycastTarget = false;

  RectTransform* area = Area("Figures", root);
  CharacterSelector* selector = area->gameObject().AddComponent<CharacterSelector>();
  // Handler and selector refer to each other, so both links are set together as soon as both
  // exist.
  selector->handler = handler;
  handler->charSelector = selector;

  // Places: front, right, back, left (the ring's order: front, right, ..., left).
  const TurntablePlace places[4] = {
      {{0, -320}, 0.95f, Color::FromHex(0x5E412D, 0.45f), 1.0f},
      {{470, -230}, 0.72f, Color::FromHex(0x5E412D, 0.35f), 0.9f},
      {{250, -130}, 0.52f, Color::FromHex(0x5E412D, 0.25f), 0.8f},
      {{-470, -230}, 0.72f, Color::FromHex(0x5E412D, 0.35f), 0.9f},
  };
  // Scene order of the figures; each stands on its own place at first.
  std::vector<SelectScreenCharacter*> figures;
  for (size_t i = 0; i < kDrivers.size(); ++i) {
    std::string name(shell::Name(kDrivers[i]));
    RectTransform* rt = CreateUIElement(name.c_str(), &area->transform());
    // The figure's root has no size and its pivot is at the bottom, so the position of a place is
    // the point where the feet and the shadow's centre are.
    rt->sizeDelta = {0, 0};
    rt->pivot = {0.5f, 0};
    SelectScreenCharacter* fig = rt->gameObject().AddComponent<SelectScreenCharacter>();
    fig->characterType = kDrivers[i];
    Image* shadow =
        shell::UiKit::AddImage(&rt->transform(), "Shadow", "ui/selection/shadow.svg", {0.5f, 0.5f}, {0, 0}, {380, 100});
    shadow->raycastTarget = false;
    fig->shadowTransform = shadow->rectTransform();
    RectTransform* gr = CreateUIElement("Figure", &rt->transform());
    gr->pivot = {0.5f, 0};
    gr->sizeDelta = {0, 0};
    SkeletonGraphic* g = gr->gameObject().AddComponent<SkeletonGraphic>();
    g->scale = 360.0f;
    g->startingAnimation = "idle";
    // The driver's name is both folder and file name: Brom is read from
    // skeletons/Brom/Brom.skeleton.json, and the outfit icons come from the icons folder beside
    // it.
    std::shared_ptr<const SkeletonData> data = LoadSkeletonNow("skeletons/" + name + "/" + name + ".skeleton.json");
    if (data) {
      g->skeletonData = data;
      // The skin and the starting animation are set before Initialize, which builds the figure
      // from them.
      g->initialSkinName = "original";
      g->Initialize(true);
      for (const std::string& skin : SkinNames(*data)) {
        UISkin s;
        s.skinName = skin;
        s.icon = shell::UiKit::LoadSprite("skeletons/" + name + "/icons/" + skin + ".svg");
        fig->skins.push_back(s);
      }
    }
    // Keeps the rule that every figure has at least one outfit, also when the skeleton did not
    // load or holds only its default skin. The icon is null in that case.
    if (fig->skins.empty()) fig->skins.push_back(UISkin{nullptr, "original"});
    fig->skeletonGraphic = g;
    figures.push_back(fig);
    // Must be filled in the ring's order, front, right, back, left, because the selector gets no
    // other account of who stands where.
    selector->characters.push_back(fig);
  }
  // Brom in front, Pellin right, Oska at the back, Mother left; drawn back to front.
  const int placeOf[4] = {0, 1, 2, 3};
  // Sets the opening pose directly, without a tween. Figure 2, for example, goes to (250, -130) at
  // scale 0.52 with a paler shadow, which makes it look farthest away.
  for (size_t i = 0; i < figures.size(); ++i) {
    const TurntablePlace& p = places[placeOf[i]];
    figures[i]->GetComponent<RectTransform>()->anchoredPosition = p.position;
    figures[i]->transform().SetLocalScale({p.scale, p.scale, 1});
    figures[i]->shadowTransform->GetComponent<Image>()->color = p.shadowColor;
    figures[i]->shadowTransform->transform().SetLocalScale({p.shadowScale, p.shadowScale, 1});
  }
  // Creation left the order Brom, Pellin, Oska, Mother. This call makes it Oska, Brom, Pellin,
  // Mother, and the next one Oska, Pellin, Mother, Brom, so the front figure covers the others.
  figures[2]->transform().SetSiblingIndex(0);  // the back place behind everyone
  figures[0]->transform().SetAsLastSibling();

  // The row of outfits.
  RectTransform* row = CreateUIElement("Skins", root);
  row->SetAnchor({0.5f, 0});
  row->anchoredPosition = {0, 120};
  row->sizeDelta = {700, 200};
  SkinSelector* skins = row->gameObject().AddComponent<SkinSelector>();
  // The prefab is a function: the row gets a new cell by calling it with the parent transform.
  skins->cellPrefab = MakeSkinCell;
  RectTransform* lock = CreateUIElement("Lock", root);
  lock->SetAnchor({0.5f, 0});
  lock->anchoredPosition = {0, 120};
  lock->sizeDelta = {760, 220};
  // A clear image made after the row, so it lies over it and takes the taps while it is active. It
  // is 760 by 220 against the row's 700 by 200, which covers the row's edges as well.
  lock->gameObject().AddComponent<Image>()->color = Color::clear();
  skins->lockGO = &lock->gameObject();
  selector->skinSelector = skins;
  handler->skinSelector = skins;

  // The callbacks capture a Ref and not the raw pointer, so a click that comes after the handler
  // is gone does nothing.
  Ref<CharactersSceneHandler> h = handler;
  Button* back = shell::UiKit::AddButton(root, "Back", "ui/btn_back.svg", {0, 1}, {120, -120}, 170);
  back->onClick += [h] {
    if (CharactersSceneHandler* x = h.Get()) x->ToMenu();
  };
  // Without a link that can be opened the button is not made at all, so there is no dead button on
  // the screen.
  if (IsOpenableUrl(services::Links().merch)) {
    Button* merch = shell::UiKit::AddButton(root, "Merch", "ui/btn_parents.svg", {1, 1}, {-120, -120}, 150);
    merch->onClick += [h] {
      if (CharactersSceneHandler* x = h.Get()) x->Merch();
    };
  }
}

// --- CarScene -------------------------------------------------------------------------------------

struct CategoryInfo {
  CarCategories category;
  CarType icon;
  uint32_t colour;
};
// This order is used twice, for the containers of the carousel and for the buttons along the top,
// which keeps the two in step. The button loop counts to a literal 6, so a new entry must change
// that as well as the array size.
const CategoryInfo kCategories[6] = {
    {CarCategories::Service, CarType::FireEngine, 0xE8473B}, {CarCategories::Builders, CarType::Excavator, 0xF7922E},
    {CarCategories::Buses, CarType::SchoolBus, 0xFFCB2F},    {CarCategories::Lightweight, CarType::Pickup, 0x25B5A8},
    {CarCategories::Tractors, CarType::Tractor, 0x3DAA5C},   {CarCategories::NewCars, CarType::FoodTruck, 0x8A5CC9},
};

// The vehicles in carousel order, by category.
const std::vector<CarType>& CarsOf(CarCategories c) {
  // The lists are static because the function returns a reference; a plain local would be gone by
  // the time the caller loops over it.
  static const std::vector<CarType> service = {CarType::FireEngine,   CarType::Police,    CarType::Ambulance,
                                               CarType::GarbageTruck, CarType::Evacuator, CarType::Mail};
  static const std::vector<CarType> builders = {CarType::Excavator, CarType::Bulldozer, CarType::Avtocran,
                                                CarType::ConcreteMixer, CarType::Demolisher};
  static const std::vector<CarType> buses = {CarType::SchoolBus, CarType::Taxi, CarType::Doubledecker,
                                             CarType::IceCream};
  static const std::vector<CarType> light = {CarType::Pickup, CarType::LegoCar, CarType::StickerCar, CarType::Bike,
                                             CarType::SpiderCar};
  static const std::vector<CarType> tractors = {CarType::Tractor, CarType::MonstrTruck, CarType::Milk};
  static const std::vector<CarType> newCars = {CarType::FoodTruck, CarType::Cola};
  switch (c) {
    case CarCategories::Service: return service;
    case CarCategories::Builders: return builders;
    case CarCategories::Buses: return buses;
    case CarCategories::Lightweight: return light;
    case CarCategories::Tractors: return tractors;
    // Takes NewCars and also any category not named above, so a category added to the enum would
    // show these vehicles until it gets its own case.
    default: return newCars;
  }
}

constexpr float kCarPixels = 135.0f;  // canvas units per world unit on the carousel

// The outer object is a tap area of fixed size and the art hangs below it as a child, so a small
// vehicle is as easy to hit as a large one.
SelectScreenCar* AddCar(Transform* parent, CarType type) {
  std::string name(shell::Name(type));
  RectTransform* rt = CreateUIElement(name.c_str(), parent);
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {760, 480};
  Image* hit = rt->gameObject().AddComponent<Image>();
  hit->color = Color::clear();  // the tap area
  SelectScreenCar* car = rt->gameObject().AddComponent<SelectScreenCar>();
  car->carType = type;
  RectTransform* body = shell::UiKit::AddVehicle(&rt->transform(), name, {0.5f, 0}, {0, 40}, kCarPixels);
  // Without art the car is still returned and takes its place in the carousel, with no body, no
  // wheels and its distance left at the default.
  if (!body) return car;
  car->body = body;
  // The horizontal reach of the pieces on each side of the body's origin. The larger side,
  // doubled, is the width of a centred vehicle, and half of what exceeds 800 becomes extra
  // distance: a reach of 500 gives 1000 and so 100, while 400 or less gives 0.
  float left = 0.0f, right = 0.0f;
  for (Transform* child : body->transform().children()) {
    RectTransform* piece = child->gameObject().GetComponent<RectTransform>();
    if (!piece) continue;
    // Measured before the wheel is moved below. After that the position is the wheel's centre, and
    // adding the full width would put the right edge half a wheel too far out.
    left = std::min(left, piece->anchoredPosition.x);
    right = std::max(right, piece->anchoredPosition.x + piece->sizeDelta.x);
    if (child->gameObject().name.find("wheel") != std::string::npos ||
        child->gameObject().name.find("track") != std::string::npos) {
      // Tracks count towards the width but are left out of the wheels, since turning a long track
      // about its centre would swing it off the vehicle.
      if (child->gameObject().name.find("wheel") == std::string::npos) continue;
      // Turn about the wheel's centre.
      piece->anchoredPosition += piece->sizeDelta * 0.5f;
      // The half size added to the position makes up for the pivot going from the corner to the
      // centre, so the wheel stays where it was: one of 60 by 60 at (100, 0) now has its centre at
      // (130, 30).
      piece->pivot = {0.5f, 0.5f};
      car->wheels.push_back(piece);
    }
  }
  // Long vehicles keep a little more room on their right.
  car->carDistanceOverride = std::max(0.0f, std::max(right, -left) * 2.0f - 800.0f) * 0.5f;
  car->wheelJumpOffset = 40.0f;
  return car;
}

void BuildCarScene(World& w) {
  AddCamera(w);
  CarSceneHandler* handler = w.CreateGameObject("CarSceneHandler")->AddComponent<CarSceneHandler>();
  if (CurrentAppOptions().autoplay) handler->gameObject().AddComponent<SelectionAutoPlayer>();
  // The loaders fill tables owned by the handler, so they outlive this function. Garage and road
  // each have a second character table for the moto variant.
  shell::LoadCarAssetTable(std::string(kTables) + "car_assets.json", handler->carAssets);
  shell::LoadCharacterAssetTable(std::string(kTables) + "ui_characters.json", handler->uiCharacterAssets);
  shell::LoadCharacterAssetTable(std::string(kTables) + "garage_characters.json", handler->characterGarageAssets);
  shell::LoadCharacterAssetTable(std::string(kTables) + "moto_garage_characters.json",
                                 handler->motoCharacterGarageAssets);
  shell::LoadCharacterAssetTable(std::string(kTables) + "road_characters.json", handler->characterRoadAssets);
  shell::LoadCharacterAssetTable(std::string(kTables) + "moto_road_characters.json", handler->motoCharacterRoadAssets);

  Canvas* canvas = shell::UiKit::CreateCanvas(w, "MainCanvas");
  canvas->gameObject().AddComponent<shell::MainCanvas>();
  Transform* root = &canvas->transform();
  AddBackdrop(root);

  RectTransform* area = Area("Carousel", root);
  CarSelector* selector = area->gameObject().AddComponent<CarSelector>();
  selector->sensitivity = 18.0f;         // the car follows the finger while it is held
  selector->turboScrollSpeed = 4000.0f;  // a step takes about a second, a category jump a few
  handler->carSelector = selector;
  for (const CategoryInfo& info : kCategories) {
    RectTransform* box = CreateUIElement(std::string(shell::Name(info.category)).c_str(), &area->transform());
    // The container is a point without size, centred on the lower edge, so the x of a car inside
    // it is its offset from the middle of the screen.
    box->SetAnchor({0.5f, 0});
    box->anchoredPosition = {0, 183};  // the wheels stand on the road, as in the garage
    box->sizeDelta = {0, 0};
    CarCategoryContainer* container = box->gameObject().AddComponent<CarCategoryContainer>();
    container->category = info.category;
    for (CarType t : CarsOf(info.category)) {
      SelectScreenCar* car = AddCar(&box->transform(), t);
      // All cars of a category start on the same spot; this function does not space them out.
      car->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    }
    selector->carCategories.push_back(container);
  }
  // Made after all the containers, so it lies over the cars and meets the pointer before them
  // while it is active.
  RectTransform* stop = Area("StopPanel", &area->transform());
  SelectorStopPanel* stopPanel = stop->gameObject().AddComponent<SelectorStopPanel>();
  stopPanel->selector = selector;
  selector->stopPanel = stopPanel;

  // The chosen driver stands on the left and waves.
  RectTransform* drivers = CreateUIElement("UICharacters", root);
  // Another point without size. The previews have their pivot at the feet, so one placed here at
  // zero offset stands 190 in and 150 up from the lower left corner.
  drivers->SetAnchor({0, 0});
  drivers->anchoredPosition = {190, 150};
  drivers->sizeDelta = {0, 0};
  handler->uiCharactersContainer = drivers;

  // Category buttons along the top.
  for (size_t i = 0; i < 6; ++i) {
    const CategoryInfo& info = kCategories[i];
    // Subtracting 2.5 centres the six buttons: x runs from -475 for the first to 475 for the last,
    // and buttons 170 wide at a pitch of 190 leave gaps of 20.
    float x = (static_cast<float>(i) - 2.5f) * 190.0f;
    Button* b = shell::UiKit::AddButton(root, "Category" + std::string(shell::Name(info.category)),
                                        "ui/selection/category.svg", {0.5f, 1}, {x, -120}, 170);
    // White tints nothing, so a button that is switched off keeps its full colours and does not
    // look greyed out.
    b->colors.disabledColor = Color::white();
    // Made before the vehicle so that it lies behind it, and wider than the button so that it
    // shows as a rim. CategoryBtn gets it as selectedMark to switch it.
    Image* mark = shell::UiKit::AddImage(&b->transform(), "Selected", "ui/selection/cell_ring.svg", {0.5f, 0.5f},
                                         {0, 0}, {196, 196});
    mark->raycastTarget = false;
    mark->color = Color::FromHex(info.colour);
    // The same art as on the carousel, drawn at 26 canvas units per world unit where the cars use
    // 135.
    shell::UiKit::AddVehicle(&b->transform(), std::string(shell::Name(info.icon)), {0.5f, 0.5f}, {0, -38}, 26);
    CategoryBtn* cb = b->gameObject().AddComponent<CategoryBtn>();
    cb->category = info.category;
    cb->targetButton = b;
    cb->selectedMark = &mark->gameObject();
    selector->categoryBtns.push_back(cb);
  }

  // The arrows call the selector directly, and a direct call would reach it even while it is
  // disabled. The isActiveAndEnabled check in both callbacks keeps the carousel still at such
  // times.
  Ref<CarSelector> s = selector;
  Button* left = shell::UiKit::AddButton(root, "Left", "ui/selection/arrow.svg", {0, 0.5f}, {110, 150}, 150);
  // The arrow art points right; a negative x scale mirrors it, so one image serves both sides.
  left->transform().SetLocalScale({-1, 1, 1});
  left->onClick += [s] {
    if (CarSelector* x = s.Get(); x && x->isActiveAndEnabled()) x->GoLeft();
  };
  Button* right = shell::UiKit::AddButton(root, "Right", "ui/selection/arrow.svg", {1, 0.5f}, {-110, 150}, 150);
  right->onClick += [s] {
    if (CarSelector* x = s.Get(); x && x->isActiveAndEnabled()) x->GoRight();
  };

  Ref<CarSceneHandler> h = handler;
  Button* back = shell::UiKit::AddButton(root, "Back", "ui/btn_back.svg", {0, 1}, {120, -120}, 170);
  back->onClick += [h] {
    if (CarSceneHandler* x = h.Get()) x->ToMenu();
  };
  Button* go = shell::UiKit::AddButton(root, "Go", "ui/btn_play.svg", {1, 0}, {-150, 150}, 220);
  go->onClick += [h] {
    if (CarSceneHandler* x = h.Get()) x->ToGarage();
  };
}

// The driver preview of the vehicle choice.
void BuildUICharacter(GameObject& root, CharacterType type) {
  // Fills the empty object handed over by the registry. The RectTransform comes first because the
  // figure below is placed relative to it.
  std::string name(shell::Name(type));
  RectTransform* rt = root.AddComponent<RectTransform>();
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {0, 0};
  CarSelectCharacter* c = root.AddComponent<CarSelectCharacter>();
  RectTransform* gr = CreateUIElement("Figure", &root.transform());
  gr->pivot = {0.5f, 0};
  gr->sizeDelta = {0, 0};
  SkeletonGraphic* g = gr->gameObject().AddComponent<SkeletonGraphic>();
  g->scale = 270.0f;
  g->startingAnimation = "idle";
  // The preview is drawn over the carousel, so it must let touches through or drags that start on
  // the driver would not move the cars.
  g->raycastTarget = false;
  g->skeletonData = LoadSkeletonNow("skeletons/" + name + "/" + name + ".skeleton.json");
  c->skeletonGraphic = g;
}

}  // namespace

void RegisterScenes() {
  services::RegisterTemplates();
  // One template for each driver, under a key such as UICharacter_Brom. Whoever creates a preview
  // has to put the name together in the same way.
  for (CharacterType t : kDrivers) {
    // The type is captured by value because the function is kept and called long after the loop
    // variable is gone.
    Registry::RegisterTemplate("UICharacter_" + std::string(shell::Name(t)),
                               [t](GameObject& root) { BuildUICharacter(root, t); });
  }
  // Only the functions are stored here. Nothing is built until a scene is asked for by its name,
  // so this call has to come before the first load.
  Registry::RegisterScene("CharacterSelection", BuildCharacterSelection);
  Registry::RegisterScene("CarScene", BuildCarScene);
}

}  // namespace selection
