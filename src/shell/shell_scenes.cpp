/*
 * Assembles the start scene, the menu and the loading screen in code: a builder creates the
 * objects, adds their components and wires the references between them. RegisterScenes hands these
 * builders to the registry under their names, so it has to run before a scene or template is asked
 * for. Links between objects are plain fields set right after AddComponent, and the button
 * callbacks reach the menu handler through a Ref that is tested at the click.
 */
#include "shell/shell_scenes.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/ads_controller.h"
#include "shell/audio_player_template.h"
#include "shell/menu_scene.h"
#include "shell/scene_transition_controll.h"
#include "shell/start_scene.h"
#include "shell/tap_answer.h"
#include "shell/ui_kit.h"

namespace shell {

using namespace platform;

namespace {

constexpr uint32_t kSkyBlue = 0x7FD3F7;

void AddCamera(World& w) {
  GameObject* go = w.CreateGameObject("Main Camera");
  Camera* cam = go->AddComponent<Camera>();
  cam->backgroundColor = Color::FromHex(kSkyBlue);
  go->transform().SetLocalPosition({0, 0, -10});
}

// Sky, hills and a strip of road across the bottom of a canvas: the picture behind the menus.
void AddLandscape(Transform* root) {
  UiKit::AddFullImage(root, "Sky", "road/background/sky.svg");
  auto band = [&](const char* name, const char* art, float height, float bottom) {
    RectTransform* rt = CreateUIElement(name, root);
    // Anchored to both bottom corners with a width delta of 0, a band is as wide as its parent on
    // any screen; only its height and bottom edge are fixed canvas units.
    rt->SetAnchors({0, 0}, {1, 0});
    rt->pivot = {0.5f, 0};
    rt->anchoredPosition = {0, bottom};
    rt->sizeDelta = {0, height};
    rt->gameObject().AddComponent<Image>()->sprite = UiKit::LoadSprite(art);
  };
  // Added from back to front, each band overlapping the one before it. The houses start at 120 and
  // the road reaches up to 170, so the road overlaps their lowest 50 units.
  band("Clouds", "road/background/clouds.svg", 420, 560);
  band("FarHills", "road/background/hills_far.svg", 520, 150);
  band("NearHills", "road/background/hills_near.svg", 400, 110);
  band("Houses", "road/background/houses.svg", 330, 120);
  band("Road", "road/road_edge.svg", 170, 0);
}

void BuildStart(World& w) {
  AddCamera(w);
  w.CreateGameObject("StartSettings")->AddComponent<StartSettings>();
  w.CreateGameObject("StartSceneHandler")->AddComponent<StartSceneHandler>();
  Canvas* canvas = UiKit::CreateCanvas(w, "StartCanvas");
  UiKit::AddFullImage(&canvas->transform(), "Background", "ui/load_screen.svg");
  Image* logo = UiKit::AddImage(&canvas->transform(), "Logo", "ui/title.svg", {0.5f, 0.55f}, {0, 0}, {941, 623});
  StartCanvas* start = canvas->gameObject().AddComponent<StartCanvas>();
  // StartCanvas::Start begins the pulse only if image is set by then. It scales the logo alone, so
  // the background keeps filling the canvas.
  start->image = &logo->gameObject();
}

void BuildMenu(World& w) {
  AddCamera(w);
  MenuSceneHandler* handler = w.CreateGameObject("MenuSceneHandler")->AddComponent<MenuSceneHandler>();
  Canvas* canvas = UiKit::CreateCanvas(w, "MainCanvas");
  canvas->gameObject().AddComponent<MainCanvas>();
  Transform* root = &canvas->transform();
  AddLandscape(root);

  // Two friendly vehicles waiting on the road.
  // A tap on one of them, or on the title, answers with a sound and a bounce or a wiggle.
  auto answering = [](RectTransform* holder, SoundType sound) {
    // AddVehicle returns null when its data can't be used; the menu is then built without that
    // vehicle.
    if (!holder) return;
    for (Transform* part : holder->transform().children()) {
      // AddVehicle switches raycasts off on its pieces and gives the holder no size of its own, so
      // the pieces have to catch the press, which then bubbles up to the TapAnswer on the holder.
      if (auto* img = part->gameObject().GetComponent<Image>()) img->raycastTarget = true;
    }
    auto* a = holder->gameObject().AddComponent<TapAnswer>();
    a->sound = sound;
  };
  answering(UiKit::AddVehicle(root, "Taxi", {0.5f, 0}, {-600, 105}, 95), SoundType::CarStart);
  answering(UiKit::AddVehicle(root, "FireEngine", {0.5f, 0}, {600, 105}, 95), SoundType::Siren);

  // With the pivot on the top edge the offset is a margin: the title starts 40 units below the top
  // and ends at 543.
  Image* title = UiKit::AddImage(root, "Title", "ui/title.svg", {0.5f, 1}, {0, -40}, {760, 503}, {0.5f, 1});
  title->raycastTarget = true;
  auto* titleAnswer = title->gameObject().AddComponent<TapAnswer>();
  titleAnswer->sound = SoundType::Star;
  titleAnswer->move = TapAnswer::Move::Wiggle;

  // The callbacks keep a Ref instead of the bare pointer, so a click after the handler is
  // destroyed finds null and does nothing.
  Ref<MenuSceneHandler> h = handler;
  Button* play = UiKit::AddButton(root, "Play", "ui/btn_play.svg", {0.5f, 0}, {0, 330}, 300);
  play->onClick += [h] {
    if (MenuSceneHandler* m = h.Get()) m->Play();
  };
  // The centre lies 110 units in from the top right corner; a radius of 75 leaves 35 units to both
  // edges.
  Button* parents = UiKit::AddButton(root, "Parents", "ui/btn_parents.svg", {1, 1}, {-110, -110}, 150);
  parents->onClick += [h] {
    if (MenuSceneHandler* m = h.Get()) m->OpenParents();
  };

  if (MenuSceneHandler::addServices) MenuSceneHandler::addServices(root);

  RectTransform* version = CreateUIElement("Version", root);
  version->SetAnchor({0, 0});
  version->pivot = {0, 0};
  version->anchoredPosition = {24, 12};
  version->sizeDelta = {300, 40};
  Text* text = version->gameObject().AddComponent<Text>();
  text->fontSize = 28;
  text->color = Color::FromHex(0xFFFFFF, 0.8f);
  version->gameObject().AddComponent<VersionDrawer>();
}

void BuildSceneTransition(GameObject& root) {
  auto* controll = root.AddComponent<SceneTransitionControll>();
  // The screen hangs under the template's root, so it shares the life of the controller there.
  // UiKit::CreateCanvas would create a separate object in a world instead.
  GameObject* screen = GameObject::Create("LoadScreen", &root.transform());
  screen->AddComponent<RectTransform>();
  Canvas* canvas = screen->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;  // above every scene's interface
  CanvasScaler* scaler = screen->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 1.0f;
  UiKit::AddFullImage(&screen->transform(), "Background", "ui/load_screen.svg");
  Image* wheel =
      UiKit::AddImage(&screen->transform(), "Wheel", "ui/load_wheel.svg", {0.5f, 0.5f}, {0, -220}, {200, 200});
  wheel->gameObject().AddComponent<Rotate>()->speed = -240.0f;
  controll->loadScreen = screen;
}

}  // namespace

void RegisterScenes() {
  Registry::RegisterTemplate("SceneTransition", BuildSceneTransition);
  RegisterAudioPlayerTemplate();
  RegisterAdsTemplate();
  Registry::RegisterScene("Start", BuildStart);
  Registry::RegisterScene("Menu", BuildMenu);
}

}  // namespace shell
