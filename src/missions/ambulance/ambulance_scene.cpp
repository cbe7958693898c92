/*
 * Builds the ambulance's level from code: the vehicle, the four stop tiles and the level options
 * that tie them together. RegisterMission files the builders, and BuildStopTile later turns one
 * entry of Cases() into a patient with its problems, a panel with the matching instrument,
 * fireworks and a check mark. The builder only wires references between these parts; AmbulanceStop
 * and Patient complete the links in their Awake and run the treatment. Positions are in the tile's
 * coordinates, mostly given as offsets from kStopX.
 */
#include "missions/ambulance/ambulance_scene.h"

#include <string>

#include "characters/drag_targets.h"
#include "level/level_scenes.h"
#include "missions/ambulance/ambulance_auto_player.h"
#include "missions/ambulance/ambulance_stop.h"
#include "missions/ambulance/patient.h"
#include "missions/ambulance/treatment_panel.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "platform/app/app_module.h"
#include "platform/assets/assets.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "shell/game_enums.h"
#include "shell/utilities.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::ambulance {

namespace {

constexpr const char* kAmbulanceTemplate = "AmbulanceMedic";
constexpr const char* kArt = "props/ambulance/";
// The stop on its tile; the autopilot brings the ambulance to rest a few units short of it (it
// stops within 5), so the patient stands just ahead of where it comes to rest.
constexpr float kStopX = 20.0f;
// Puts the patient at x = 21.9 on the tile.
constexpr float kPatientX = 1.9f;  // from the stop
constexpr float kGroundY = 0.25f;
constexpr float kViewX = 2.4f;  // the close-up's middle, from the stop
constexpr float kViewY = 2.85f;
// With the middle at 2.85, the view reaches from -0.55 to 6.25 in height.
constexpr float kViewSize = 3.4f;  // half the close-up's height
constexpr float kRestX = 4.4f;     // where the instrument waits, from the stop
constexpr float kRestY = 3.5f;
// The panel's area, from the stop and the tile's foot: the patient and the instrument, and not the
// lower right of the view, where the pedal is while driving (a finger still on it is no press on
// the panel, on a 4:3 screen too).
constexpr float kPanelLeft = -0.2f, kPanelRight = 5.4f, kPanelBottom = 0.6f, kPanelTop = 6.3f;
// The patient's parts stack upwards from here: picture -6, tummy ache -5, problems -4, foam -3.
constexpr int kPatientOrder = -6;
// Keeps the instrument above the fireworks (150) and the check mark (160). The potion's cap and
// pill take 301 and 302.
constexpr int kInstrumentOrder = 300;

// Left, bottom, right and top of the patient pictures, measured from the point between the feet
// that serves as origin.
constexpr float kPatientBox[4] = {-1.5f, -0.05f, 1.5f, 3.05f};
// Gives the origin's place in the box as a fraction of its size, which is the form a sprite pivot
// takes. For kPatientBox that is 1.5 / 3.0 = 0.5 across and 0.05 / 3.1 = 0.016 up. A box without
// width or height would divide by zero.
Vector2 PivotOf(const float box[4]) { return {-box[0] / (box[2] - box[0]), -box[1] / (box[3] - box[1])}; }
std::string Art(const std::string& file) { return std::string(kArt) + file; }
std::shared_ptr<Sprite> Picture(const std::string& file, Vector2 pivot = {0.5f, 0.5f}) {
  return Sprite::Load(Assets::FullPath(Art(file)), 100.0f, pivot);
}

// A place on the patient's body, with the body's origin at ground level, and the rotation given to
// the problem there.
struct Spot {
  float x, y, angle;
};

// What each stop holds, by variant: the patient, its picture, the instrument and its problems.
struct Case {
  PatientKind kind;
  const char* picture;
  std::vector<Spot> problems;
};
// Built at the first call and kept for the whole run, so the references handed out stay valid. The
// order matches StopTileNames(). The hippo's two problems share one spot on purpose of count: they
// make ProblemCount 2, and with it a starting pain level of 2.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases{
      {PatientKind::Dino, "dino.svg", {{-0.18f, 2.1f, 0}, {0.34f, 2.06f, 0}, {0.6f, 2.12f, 0}}},
      {PatientKind::Raccoon, "raccoon.svg", {{-0.8f, 1.05f, 60.0f}, {0.35f, 0.55f, -35.0f}, {1.12f, 1.2f, -60.0f}}},
      {PatientKind::Zebra, "zebra.svg", {{-0.35f, 1.15f, 0}, {0.42f, 0.62f, 0}, {0.28f, 2.02f, 0}}},
      {PatientKind::Hippo, "hippo.svg", {{0.0f, 0.92f, 0}, {0.0f, 0.92f, 0}}},
  };
  return cases;
}

// Hangs the problem under the body, so that it follows the body's punches and hops, and puts it on
// the patient layer.
GameObject* ProblemObject(GameObject& body, const char* name, const Spot& at) {
  GameObject* go = GameObject::Create(name, &body.transform());
  go->transform().SetLocalPosition({at.x, at.y, 0.0f});
  go->transform().SetLocalRotation(at.angle);
  go->SetLayer(kPatientLayer);
  return go;
}

// Picks the problem's class by the kind of patient and gives it a trigger collider. The collider
// must sit on the problem's own object and not on the picture below it, because
// HealthProblem::Solve looks for it there to switch it off.
void AddProblem(GameObject& body, PatientKind kind, int index, const Spot& at) {
  std::string name = "Problem_" + std::to_string(index);
  GameObject* go = ProblemObject(body, name.c_str(), at);
  switch (kind) {
    case PatientKind::Dino: {
      auto* c = go->AddComponent<Caries>();
      c->sr = kit::AddPicture(*go, "Picture", Art("caries.svg"), {0.5f, 0.5f}, {0, 0, 0}, kPatientOrder + 2, 0.7f);
      go->AddComponent<CircleCollider2D>(0.16f)->SetIsTrigger(true);
      break;
    }
    case PatientKind::Raccoon: {
      auto* s = go->AddComponent<Spike>();
      // The low pivot puts the object's origin near the spike's foot, so the spike turns about
      // that end. The collider is centred 0.3 higher, at the same point the automatic player aims
      // for.
      s->sr = kit::AddPicture(*go, "Picture", Art("spike.svg"), {0.5f, 0.1f}, {0, 0, 0}, kPatientOrder + 2, 1.2f);
      go->AddComponent<BoxCollider2D>(Vector2{0.3f, 0.62f}, Vector2{0.0f, 0.3f})->SetIsTrigger(true);
      break;
    }
    case PatientKind::Zebra: {
      auto* r = go->AddComponent<Rash>();
      r->sr = kit::AddPicture(*go, "Picture", Art("rash.svg"), {0.5f, 0.5f}, {0, 0, 0}, kPatientOrder + 2, 1.1f);
      go->AddComponent<CircleCollider2D>(0.26f)->SetIsTrigger(true);
      break;
    }
    case PatientKind::Hippo: {
      // Has no picture of its own; what the player sees is the TummyAche object that BuildStopTile
      // places at the same spot.
      go->AddComponent<Stomach>();
      go->AddComponent<CircleCollider2D>(0.6f)->SetIsTrigger(true);
      break;
    }
  }
}

// The treatment panel over the stop's view, with its instrument resting beside the patient.
AmbulanceControl* BuildPanel(GameObject& tile, PatientKind kind) {
  GameObject* go = GameObject::Create("TreatmentPanel", &tile.transform());
  // The panel's origin is the middle of the close-up, (22.4, 2.85), so the collider's offset has
  // that middle taken off. The kPanel limits give a box of 5.6 by 5.7 centred at (0.2, 0.6) from
  // the panel.
  go->transform().SetLocalPosition({kStopX + kViewX, kViewY, 0.0f});
  go->SetLayer(characters::kDraggableLayer);
  // A press anywhere over the patient and the instrument takes it up.
  go->AddComponent<BoxCollider2D>(
        Vector2{kPanelRight - kPanelLeft, kPanelTop - kPanelBottom},
        Vector2{(kPanelLeft + kPanelRight) * 0.5f - kViewX, (kPanelBottom + kPanelTop) * 0.5f - kViewY})
      ->SetIsTrigger(true);
  auto* panel = go->AddComponent<AmbulanceControl>();
  // A child of its own, so the picture can move while the panel and its press area stay where they
  // are.
  GameObject* imageGo = GameObject::Create("InstrumentImage", &go->transform());
  auto* image = imageGo->AddComponent<SpriteRenderer>();
  image->sortingOrder = kInstrumentOrder;
  panel->instrumentImage = image;
  Instrument* tool = nullptr;
  // Each case adds one instrument component to the panel object and leaves it in tool. A new
  // PatientKind needs a case here: without one the panel's instrument stays null and
  // AmbulanceStop::Job ends the stop with an error.
  switch (kind) {
    case PatientKind::Dino: {
      auto* t = go->AddComponent<Toothbrush>();
      t->instrumentSprite = Picture("toothbrush.svg", {0.135f, 0.11f});
      panel->restScale = 1.3f;
      tool = t;
      break;
    }
    case PatientKind::Raccoon: {
      auto* t = go->AddComponent<Tweezers>();
      t->instrumentSprite = Picture("tweezers.svg", {0.056f, 0.095f});
      // Shares the open picture's pivot, so changing between the two doesn't shift the tweezers.
      t->InstrumentTake = Picture("tweezers_closed.svg", {0.056f, 0.095f});
      panel->restScale = 1.4f;
      tool = t;
      break;
    }
    case PatientKind::Zebra: {
      auto* t = go->AddComponent<Ointment>();
      t->instrumentSprite = Picture("ointment.svg", {0.079f, 0.22f});
      panel->restScale = 1.3f;
      tool = t;
      break;
    }
    case PatientKind::Hippo: {
      auto* t = go->AddComponent<Potion>();
      t->instrumentSprite = Picture("potion.svg", {0.5f, 0.806f});
      panel->restScale = 1.3f;
      // Hangs from the instrument's image and uses the bottle's pivot, so at local zero it lines
      // up with the bottle and travels with it.
      GameObject* capGo = GameObject::Create("Cap", &imageGo->transform());
      auto* cap = capGo->AddComponent<SpriteRenderer>();
      cap->sprite = Picture("potion_cap.svg", {0.5f, 0.806f});
      cap->sortingOrder = kInstrumentOrder + 1;
      panel->cupImage = cap;
      // Hangs from the panel and not from the bottle, so it doesn't follow the bottle's movements.
      GameObject* pillGo = GameObject::Create("Pill", &go->transform());
      auto* pill = pillGo->AddComponent<SpriteRenderer>();
      pill->sprite = Picture("pill.svg");
      pill->sortingOrder = kInstrumentOrder + 2;
      pillGo->transform().SetLocalScale({1.4f, 1.4f, 1.0f});
      // Hidden until the treatment brings it out.
      pillGo->SetActive(false);
      panel->pillImage = pill;
      tool = t;
      break;
    }
  }
  panel->instrument = tool;
  // Given from the panel's origin: (4.4 - 2.4, 3.5 - 2.85) = (2.0, 0.65).
  panel->restPosition = {kRestX - kViewX, kRestY - kViewY};
  return panel;
}

// Makes three one-shot bursts under a root object and returns the root's particle system, the one
// handle the stop keeps.
ParticleSystem* BuildFireworks(GameObject& tile, Vector2 at) {
  GameObject* root = GameObject::Create("Fireworks", &tile.transform());
  root->transform().SetLocalPosition({at.x, at.y, 0.0f});
  const char* arts[] = {"particles/firework_red.svg", "particles/firework_yellow.svg", "particles/firework_blue.svg"};
  for (int i = 0; i < 3; ++i) {
    GameObject* go = GameObject::Create("Burst", &root->transform());
    // Places the bursts at x = -2.4, 0 and 2.4, with the middle one 0.9 higher. Their start delays
    // of 0, 0.25 and 0.5 s make them go off one after another.
    go->transform().SetLocalPosition({-2.4f + 2.4f * static_cast<float>(i), (i % 2) * 0.9f, 0.0f});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.duration = 1.0f;
    ps->main.startDelay = 0.25f * static_cast<float>(i);
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 0.9f;
    ps->main.startSpeed = 3.5f;
    ps->main.startSize = 0.55f;
    ps->main.gravityModifier = 0.1f;
    ps->main.maxParticles = 30;
    // No steady stream: the particles come from the single burst of 18, which stays below the
    // limit of 30.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back(ParticleBurst(0.0f, 18));
    ps->shape.randomDirection = true;
    ps->colorOverLifetime.enabled = true;
    ps->renderer.sprite = Sprite::Load(Assets::FullPath(arts[i]), 100.0f, {0.5f, 0.5f});
    ps->sortingOrder = 150;
  }
  // Emits nothing itself and serves as the handle for the group. The bursts have playOnAwake off,
  // and the stop calls Play on this system alone.
  auto* all = root->AddComponent<ParticleSystem>();
  all->main.playOnAwake = false;
  all->main.looping = false;
  all->main.maxParticles = 0;
  all->emission.enabled = false;
  return all;
}

// A stop: the flat road, the patient ahead of the ambulance's place, the panel, fireworks and
// the check mark over the patient.
void BuildStopTile(GameObject& go, int variant) {
  // The remainder keeps the index inside the table: variant 3 is the hippo, and 4 would be the
  // dinosaur again.
  const Case& c = Cases()[static_cast<size_t>(variant) % Cases().size()];
  kit::StopParts parts;
  auto* stop = kit::AddStop<AmbulanceStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "AmbulanceStopTrigger";
  // The camera is optional. Its own depth is kept, and only x, y and the size change to frame the
  // patient and the instrument.
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kStopX + kViewX, kViewY, at.z});
    cam->lens.orthographicSize = kViewSize;
  }
  GameObject* patientGo = GameObject::Create(std::string("Patient_") + PatientName(c.kind), &go.transform());
  patientGo->transform().SetLocalPosition({kStopX + kPatientX, kGroundY, 0.0f});
  patientGo->SetLayer(kPatientLayer);
  // Reaches from the patient's origin up to 2.9, as the centre is at half that height.
  patientGo->AddComponent<BoxCollider2D>(Vector2{1.9f, 2.9f}, Vector2{0.0f, 1.45f})->SetIsTrigger(true);
  auto* patient = patientGo->AddComponent<Patient>();
  patient->kind = c.kind;
  // The body is a separate child because the reactions scale it and make it hop. The patient's own
  // object, with its collider, stays still meanwhile.
  GameObject* body = GameObject::Create("Body", &patientGo->transform());
  kit::AddPicture(*body, "Picture", Art(c.picture), PivotOf(kPatientBox), {0, 0, 0}, kPatientOrder);
  patient->body = body;
  // Patient::Awake collects the problems by searching its children and counts them, so they have
  // to hang somewhere beneath the patient.
  for (size_t i = 0; i < c.problems.size(); ++i) AddProblem(*body, c.kind, static_cast<int>(i), c.problems[i]);
  GameObject* mouthGo = GameObject::Create("Mouth", &body->transform());
  // The dinosaur's mouth is a little off the middle; the other patients have theirs at x = 0.
  mouthGo->transform().SetLocalPosition({c.kind == PatientKind::Dino ? 0.22f : 0.0f, 1.78f, 0.0f});
  Mouth* mouth = mouthGo->AddComponent<Mouth>();
  if (c.kind == PatientKind::Hippo) {
    GameObject* ache = GameObject::Create("TummyAche", &body->transform());
    ache->transform().SetLocalPosition({0.0f, 0.92f, 0.0f});
    auto* sr = kit::AddPicture(*ache, "Picture", Art("pain.svg"), {0.5f, 0.5f}, {0, 0, 0}, kPatientOrder + 1, 1.4f);
    // Fully transparent at first. BodyAching's pulse fades it in and out, and fades it away when
    // the pain is gone.
    sr->color = Color(1.0f, 0.25f, 0.2f, 0.0f);
    auto* aching = ache->AddComponent<BodyAching>();
    aching->sr = sr;
    patient->bodyAching = aching;
  }
  if (c.kind == PatientKind::Dino) {
    GameObject* foamGo = GameObject::Create("Foam", &body->transform());
    foamGo->transform().SetLocalPosition({0.22f, 2.05f, 0.0f});
    auto* foam = foamGo->AddComponent<ParticleSystem>();
    // Silent until brushing starts: Patient::OnProblemSolving plays it, and OnProblemSolved stops
    // and clears it.
    foam->main.playOnAwake = false;
    foam->main.startLifetime = MinMaxCurve(0.5f, 0.9f);
    foam->main.startSpeed = MinMaxCurve(0.3f, 0.8f);
    foam->main.startSize = MinMaxCurve(0.2f, 0.4f);
    foam->main.maxParticles = 40;
    // Bubbles already in the air stay where they are when the body is punched or hops.
    foam->main.simulationSpace = ParticleSimulationSpace::World;
    foam->emission.rateOverTime = 24.0f;
    foam->shape.randomDirection = true;
    foam->shape.radius = 0.35f;
    foam->colorOverLifetime.enabled = true;
    foam->colorOverLifetime.color = Gradient::TwoColors(Color(1, 1, 1, 0.95f), Color(0.85f, 0.95f, 1.0f, 0.0f));
    foam->renderer.sprite = Sprite::Load(Assets::FullPath("props/fire/steam.svg"), 100.0f, {0.5f, 0.5f});
    foam->sortingOrder = kPatientOrder + 3;
    patient->Foam = foam;
  }
  // The stop needs its patient, its panel and the panel's instrument. If any of them is missing,
  // Job logs an error and lets the ambulance go on.
  stop->patient = patient;
  AmbulanceControl* panel = BuildPanel(go, c.kind);
  panel->patientMouth = mouth;
  stop->ambulanceControl = panel;
  stop->fireworks = BuildFireworks(go, {kStopX + kPatientX, 4.8f});
  GameObject* check = GameObject::Create("Checkmark", &go.transform());
  check->transform().SetLocalPosition({kStopX + kPatientX + 1.3f, 3.4f, 0.0f});
  kit::AddPicture(*check, "Picture", "ui/check_mark.svg", {0.5f, 0.5f}, {0, 0, 0}, 160, 0.9f);
  check->AddComponent<shell::Checkmark>();
  // AmbulanceStop::Awake hides the mark, and Job shows it after the fireworks.
  stop->checkmark = check;
}

void BuildAmbulance(GameObject& root) {
  // The callback chooses the component that drives the body. It must be an Ambulance, because
  // AmbulanceStop::Serves tells its vehicle by that type and turns others down.
  vehicles::BuildVehicle(root, shell::CarType::Ambulance,
                         [](GameObject& body) { return body.AddComponent<Ambulance>(); });
  // Looks at the result once, at build time. Otherwise a failed build would show only later, as an
  // ambulance that no stop serves.
  GameObject* body = vehicles::VehicleBody(root);
  if (!body || !body->GetComponent<Ambulance>()) Log::Error("Ambulance: the vehicle was not built; it cannot treat");
}

// Adds what the level needs besides its road. The hand must be named AmbulanceHint, since
// Ambulance::PlayTuttorial searches for that name, and the two points given here are placeholders
// until it sets the real ones.
void DressAmbulanceLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The hand: from the instrument to the patient's first problem (the stop moves both points).
  kit::BuildHintHand(w, "AmbulanceHint", kit::DragHint({1500.0f, 500.0f}, {900.0f, 500.0f}));
  // Added only for automatic runs, so in normal play nothing competes with the child's finger.
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<AmbulanceAutoPlayer>();
}

}  // namespace

// Used both to register the tiles and to make the road rule, so the two can't drift apart. Keep
// the order in step with Cases(): a name out of place would put another patient on its tile.
std::vector<std::string> StopTileNames() {
  return {"AmbulanceStop_Dino", "AmbulanceStop_Raccoon", "AmbulanceStop_Zebra", "AmbulanceStop_Hippo"};
}

// Brings in the road and vehicle templates too, because the stop tiles are based on RoadFlatLong
// and the ambulance on the common vehicle builder.
void RegisterAmbulanceTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kAmbulanceTemplate, BuildAmbulance);
}

void RegisterMission() {
  RegisterAmbulanceTemplates();
  level::LevelOptions options;
  // Runs when a road is made and not here; each road object gets its own rule.
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "AmbulanceRule", StopTileNames()); };
  // The same constant under which BuildAmbulance was registered, so the level finds this vehicle
  // by it.
  options.vehicleTemplate = kAmbulanceTemplate;
  options.dress = DressAmbulanceLevel;
  level::SetLevelOptions(shell::CarType::Ambulance, std::move(options));
}

}  // namespace missions::ambulance
