/*
 * Registers the parts of the school bus level as named templates and stores three callbacks' worth
 * of choices in the level options: the stop rule, the vehicle template and the dressing. Nothing
 * is built at registration; the builders run when a template is made or the level calls back. The
 * template names are the link between the parts: the rule's pool, the children queues and the
 * registry take them from StopTileNames and ChildRigs, so a name changed in one place must still
 * match the others. The number panel starts hidden, and the automatic player watches it to learn
 * which child to tap.
 */
#include "missions/schoolbus/school_bus_scene.h"

#include "characters/character_cloud.h"
#include "characters/road_character.h"
#include "level/level_scenes.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/character_queue.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/kit/serving_stop.h"
#include "missions/schoolbus/school_bus.h"
#include "platform/app/app_module.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "road/tuttorial_canvas.h"
#include "shell/ui_kit.h"
#include "shell/utilities.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::schoolbus {

namespace {

constexpr const char* kBusTemplate = "SchoolBusMission";
// Measured along the tile. The trigger, shelter, waiting places and school door are all offsets
// from it, so moving the stop moves them together.
constexpr float kStopX = 20.0f;

// The automatic player: when a number is asked it looks a moment, on some asks (one in three)
// taps another child first, then the child with that number, on its cloud as a finger would.
class SchoolBusAutoPlayer : public Component {
 public:
  void Update() override {
    // BuildPanel leaves the panel inactive until a number is asked, hence the search with true. It
    // is repeated on each Update until the panel is found, then the reference is kept.
    if (!panel) {
      panel = world().FindObjectOfType<SchoolCheckPanel>(true);
      if (!panel) return;
    }
    double now = world().time().time;
    if (!panel->Showing()) {
      open_ = false;
      return;
    }
    // A new ask is recognised by the panel having been closed or by a different number. The same
    // number asked again without the panel closing counts as the same ask, and the player just
    // goes on tapping.
    if (!open_ || panel->Number() != number_) {
      open_ = true;
      number_ = panel->Number();
      next_ = now + 1.2;
      wrongFirst_ = kit::ChanceOneIn(3);
    }
    if (now < next_) return;
    characters::CharacterCloud* target = nullptr;
    characters::CharacterCloud* other = nullptr;
    // Clouds are compared by their shown text. With several candidates the last one found wins,
    // both for the child asked for and for the other one.
    for (characters::CharacterCloud* c : world().FindObjectsOfType<characters::CharacterCloud>()) {
      Text* t = c->cloudText.Get();
      if (!t || !c->gameObject().activeInHierarchy()) continue;
      (t->text == number_ ? target : other) = c;
    }
    // When no other child has a cloud, the wrong tap turns into the right one. The flag is cleared
    // either way, so an ask gets at most one wrong tap.
    characters::CharacterCloud* tap = wrongFirst_ && other ? other : target;
    wrongFirst_ = false;
    // Set before the early return below, so a missing target is looked for again after a second,
    // not on every Update. While the same number stays asked, the tap is repeated at that pace.
    next_ = now + 1.0;
    auto* rt = tap ? tap->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // The layout has to be up to date before the corners are read, or the tap could land where the
    // cloud was before. Corners 0 and 2 lie diagonally, so their mean is the middle.
    if (Canvas* canvas = rt->canvas()) canvas->EnsureLayout();
    Vector2 corners[4];
    rt->GetWorldCorners(corners);
    kit::Tap((corners[0] + corners[2]) * 0.5f);
  }

 private:
  Ref<SchoolCheckPanel> panel;
  bool open_ = false, wrongFirst_ = false;
  std::string number_;
  double next_ = 0.0;
};

// A bus stop: the road, a shelter right of where the bus stands, the children waiting there.
void BuildBusStop(GameObject& go, int variant) {
  auto* tile = go.AddComponent<BusStopTile>();
  auto* stop = kit::AddStop<BusStopActionTrigger>(go, kStopX);
  stop->gameObject().name = "BusStopTrigger";
  // The variants differ by the shelter's place alone: 25.1, 25.4 and 25.7 for variants 0, 1 and 2.
  const float shelterX = kStopX + 5.1f + 0.3f * static_cast<float>(variant);
  kit::AddPicture(go, "Shelter", "road/bus_shelter.svg", {0.5f, 0.02f}, {shelterX, 0.25f, 0}, -9, 0.85f);
  auto* queue = GameObject::Create("Children", &go.transform())->AddComponent<kit::CharacterQueue>();
  // These names must match the ones RegisterSchoolBusTemplates gives to the child templates.
  for (const std::string& rig : ChildRigs()) queue->templates.push_back("SchoolChild_" + rig);
  // Three places 1.3 apart, at x 23.8, 25.1 and 26.4, around the shelter of variant 0.
  queue->places = {{kStopX + 3.8f, 0.3f, 0}, {kStopX + 5.1f, 0.32f, 0}, {kStopX + 6.4f, 0.3f, 0}};
  queue->characterScale = 0.9f;
  // The tile and its trigger share one queue, so both work with the same waiting children.
  tile->queue = queue;
  stop->queue = queue;
}

void BuildSchool(GameObject& go) {
  go.AddComponent<road::GenerationTile>();
  auto* stop = kit::AddStop<SchoolStopActionTrigger>(go, kStopX);
  stop->gameObject().name = "SchoolStopTrigger";
  kit::AddPicture(go, "School", "props/school.svg", {0.5f, 0.02f}, {kStopX + 5.6f, 0.25f, 0}, -9, 0.9f);
  stop->schoolDoor = {kStopX + 5.6f, 0.3f, 0};
}

void BuildChild(GameObject& go, const std::string& rig) { kit::BuildQueueCharacter(go, rig); }

void BuildBus(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::SchoolBus,
                         [](GameObject& body) { return body.AddComponent<SchoolBus>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* bus = body ? body->GetComponent<SchoolBus>() : nullptr;
  if (!bus) {
    Log::Error("SchoolBus: the vehicle was not built; it cannot take children");
    return;
  }
  // assets/vehicles/SchoolBus: five side windows at -2.85 + 0.82 i, 0.62 wide, 1.12 .. 1.78 up;
  // two children in each of the first three, one in each of the others.
  bus->places = {{{-2.71f, 0.72f},
                  {-2.37f, 0.72f},
                  {-1.89f, 0.72f},
                  {-1.55f, 0.72f},
                  {-1.07f, 0.72f},
                  {-0.73f, 0.72f},
                  {-0.08f, 0.72f},
                  {0.74f, 0.72f}}};
  bus->seatScale = 0.75f;
  bus->door = {1.2f, 0.0f};
  // The door picture has the same x as bus->door; keep the two together when the door is moved.
  SpriteRenderer* door = kit::AddPicture(*body, "Door", "props/bus_door.svg", {0.5f, 0.0f}, {1.2f, 0.02f, 0}, 22);
  bus->doorPanel = &door->gameObject();
}

void BuildPanel(World& w) {
  Canvas* canvas = shell::UiKit::CreateCanvas(w, "SchoolCheckPanel", 20);
  Image* plate = shell::UiKit::AddImage(&canvas->transform(), "Plate", "ui/choice_plate.svg", {0.5f, 1.0f},
                                        {0.0f, -185.0f}, {230.0f, 230.0f});
  auto* panel = plate->gameObject().AddComponent<SchoolCheckPanel>();
  RectTransform* label = CreateUIElement("Number", &plate->transform());
  label->Stretch();
  auto* text = label->gameObject().AddComponent<Text>();
  text->fontSize = 150.0f;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::FromHex(0x2B3F8C);
  panel->panelText = text;
  // Hidden last, with the label inside it, once the component has its text. The plate carries the
  // panel component, so the panel's own object is what gets switched.
  plate->gameObject().SetActive(false);
}

road::GeneratorRule* MakeRule(GameObject& road) {
  auto* rule = kit::AddMissionRule<BusGenerationRule>(road, "BusGenerationRule");
  rule->stopPool.tileList = StopTileNames();
  return rule;
}

void Dress(World& w, road::RoadLevelHandler& handler) {
  // Another part of the program may already have made the shake manager; a second one is not
  // added.
  if (!shell::ScreenShakeManager::Instance())
    w.CreateGameObject("ScreenShake")->AddComponent<shell::ScreenShakeManager>();
  BuildPanel(w);
  kit::BuildHintHand(w, "SchoolBusHint", kit::TapHint({960.0f, 500.0f}));
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<SchoolBusAutoPlayer>();
}

}  // namespace

const std::vector<std::string>& ChildRigs() {
  // Static, so the returned reference stays valid for callers that keep it or loop over it.
  static const std::vector<std::string> rigs{"Brom", "Pellin", "Oska", "Bunny", "Bear"};
  return rigs;
}

std::vector<std::string> StopTileNames() {
  // The school must stay last: RegisterSchoolBusTemplates gives the last name to BuildSchool and
  // the others to BuildBusStop.
  return {"SchoolBusStop_0", "SchoolBusStop_1", "SchoolBusStop_2", "SchoolStop"};
}

// The HasTemplate checks let this be called repeatedly without registering one of this mission's
// names twice.
void RegisterSchoolBusTemplates() {
  road::RegisterRoadTemplates();
  characters::RegisterCloudTemplate();
  vehicles::RegisterVehicleTemplates();
  std::vector<std::string> stops = StopTileNames();
  // Stops one short of the end: of four names, indices 0 to 2 become bus stops and also serve as
  // the variant.
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    if (Registry::HasTemplate(stops[i])) continue;
    int variant = static_cast<int>(i);
    // The variant is captured by value because the builder runs long after this loop has ended.
    Registry::RegisterTemplate(stops[i], [variant](GameObject& go) { BuildBusStop(go, variant); });
  }
  if (!Registry::HasTemplate(stops.back())) Registry::RegisterTemplate(stops.back(), BuildSchool);
  for (const std::string& rig : ChildRigs()) {
    std::string name = "SchoolChild_" + rig;
    if (!Registry::HasTemplate(name)) Registry::RegisterTemplate(name, [rig](GameObject& go) { BuildChild(go, rig); });
  }
  if (!Registry::HasTemplate(kBusTemplate)) Registry::RegisterTemplate(kBusTemplate, BuildBus);
}

void RegisterMission() {
  RegisterSchoolBusTemplates();
  level::LevelOptions options;
  options.makeRule = MakeRule;
  options.vehicleTemplate = kBusTemplate;
  options.dress = Dress;
  level::SetLevelOptions(shell::CarType::SchoolBus, std::move(options));
}

}  // namespace missions::schoolbus
