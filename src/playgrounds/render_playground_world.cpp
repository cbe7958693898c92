/*
 * Lays out a side-view level in one pass and returns pointers to the parts the scene goes on to
 * use. The road has to exist before the things that stand on or hang over it, because they ask its
 * collider points for the height at their x. Random placement uses a generator with a fixed seed,
 * so each run gives the same layout. Small components then move the placed objects from the
 * world's clock. What covers or masks what is settled by the sorting order numbers, which have to
 * be changed together.
 */
#include "playgrounds/render_playground_world.h"

#include <cmath>
#include <string>

#include "platform/core/asset_folder.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape.h"
#include "platform/render/text_mesh.h"

using namespace platform;

namespace playgrounds {

namespace {

std::string Asset(const std::string& relative) { return AssetFolder::FullPath(relative); }

// The position is local when there is a parent and in world space otherwise. The pivot is the
// point of the art that lands on it: the centre by default, {0.5, 0} for things that stand on the
// ground.
SpriteRenderer* AddSprite(World& world, const char* name, const std::string& file, Vector2 at, int order,
                          Vector2 pivot = {0.5f, 0.5f}, Transform* parent = nullptr) {
  GameObject* go = world.CreateGameObject(name, parent);
  if (parent) go->transform().SetLocalPosition(at);
  else go->transform().SetPosition(at);
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Load(Asset(file), 100.0f, pivot);
  sr->sortingOrder = order;
  return sr;
}

// Bobs up and down and sways: balloons.
class Bob : public Component {
 public:
  float phase = 0, amplitude = 0.25f, speed = 1.5f;
  Vector3 home;
  // Taken once, so the object must be in place before it starts. Each frame offsets from home and
  // not from the last position, so the motion cannot drift.
  void Start() override { home = transform().position(); }
  void Update() override {
    float t = static_cast<float>(world().time().time) * speed + phase;
    // The sideways sway is half the bob, and the factors 0.7, 1 and 0.9 keep sway, bob and the
    // tilt of up to 6 degrees out of step.
    transform().SetPosition(home + Vector3{std::sin(t * 0.7f) * amplitude * 0.5f, std::sin(t) * amplitude, 0});
    transform().SetRotation(std::sin(t * 0.9f) * 6.0f);
  }
};

// Spins about z: wheels and coins.
class Spin : public Component {
 public:
  // Half a turn a second, clockwise. The wheels use this default, which is not tied to the taxi's
  // speed.
  float degreesPerSecond = -180.0f;
  void Update() override { transform().Rotate(degreesPerSecond * world().time().deltaTime); }
};

// Slides along x and back: the passenger behind the window, the trail's balloon.
class Slide : public Component {
 public:
  float from = 0, to = 1, speed = 1;
  float yAmplitude = 0;
  void Update() override {
    float t = static_cast<float>(world().time().time) * speed;
    // Runs between 0 and 1, so x stays within from..to, slows at both ends and is midway at time
    // 0.
    float f = 0.5f + 0.5f * std::sin(t);
    Vector3 p = transform().localPosition();
    p.x = from + (to - from) * f;
    // Zero means leave y as placed, which the passenger relies on to stay level with the window.
    if (yAmplitude != 0) p.y = std::sin(t * 2.0f) * yAmplitude;
    transform().SetLocalPosition(p);
  }
};

}  // namespace

// Finds the first segment that spans x and interpolates along it: between (0, 1) and (2, 3), x =
// 0.5 gives 1 + 2 * 0.25 = 1.5. Points must run left to right. Without a shape or points the
// height is 0, and an x outside the road gets the last point's height. The points are fetched anew
// on each call.
float RoadHeightAt(const RenderPlaygroundWorld& w, float x) {
  if (!w.roadShape) return 0.0f;
  std::vector<Vector2> pts;
  w.roadShape->GetColliderPoints(pts);
  Vector2 origin = w.road->transform().position();
  for (size_t i = 1; i < pts.size(); ++i) {
    Vector2 a = pts[i - 1] + origin, b = pts[i] + origin;
    // The floor of 1e-6 prevents a division by zero on a vertical segment.
    if (x >= a.x && x <= b.x) return a.y + (b.y - a.y) * ((x - a.x) / std::max(b.x - a.x, 1e-6f));
  }
  return pts.empty() ? 0.0f : pts.back().y + origin.y;
}

RenderPlaygroundWorld BuildRenderPlaygroundWorld(World& world) {
  SortingLayers::Define("Background", -100);
  SortingLayers::Define("Foreground", 100);
  RenderPlaygroundWorld out;
  out.roadStartX = -20.0f;
  out.roadEndX = 60.0f;

  // --- background: a sky stretched over the level, far and near hills ---------------------
  {
    SpriteRenderer* sky = AddSprite(world, "Sky", "road/background/sky.svg", {20.0f, 1.0f}, 0);
    sky->SetSortingLayer("Background");
    sky->transform().SetLocalScale({40.0f, 2.0f, 1.0f});  // 2.56 x 10.24 units to 102 x 20
    ++out.spriteCount;
    const char* layers[] = {"road/background/hills_far.svg", "road/background/hills_near.svg",
                            "road/background/trees.svg"};
    for (int l = 0; l < 3; ++l) {
      // Tiles start at -20, 0.48, 20.96, 41.44 and 61.92: five a layer. The extra 20 carries the
      // hills past the road's end, and the bottom-left pivot makes x each tile's left edge.
      for (float x = out.roadStartX; x < out.roadEndX + 20.0f; x += 20.48f) {
        SpriteRenderer* h = AddSprite(world, "Hills", layers[l], {x, -1.2f + l * 0.3f}, 10 + l, {0.0f, 0.0f});
        h->SetSortingLayer("Background");
        ++out.spriteCount;
      }
    }
    for (int i = 0; i < 5; ++i) {
      // Order 5 puts the clouds over the sky at 0 and behind the hills, which start at 10.
      SpriteRenderer* c = AddSprite(world, "Clouds", "road/background/clouds.svg", {-20.0f + i * 20.48f, 4.8f}, 5);
      c->SetSortingLayer("Background");
      c->color = Color(1, 1, 1, 0.9f);
      ++out.spriteCount;
    }
  }

  // --- the road: hills of a sprite shape with the road edge on top and tiled ground below -----
  {
    GameObject* road = world.CreateGameObject("Road");
    road->SetLayer(8);
    auto* shape = road->AddComponent<SpriteShapeRenderer>();
    int points = 33;
    for (int i = 0; i < points; ++i) {
      // 33 points make 32 steps of 2.5 units over the 80 of road.
      float x = out.roadStartX + (out.roadEndX - out.roadStartX) * i / (points - 1);
      float y = -2.5f + 0.9f * std::sin(x * 0.23f) + 0.5f * std::sin(x * 0.61f + 1.0f);
      // Level ground around the taxi at the start, hills beyond.
      float hills = Mathf::Clamp01((std::fabs(x) - 4.0f) / 6.0f);
      y = -2.5f + (y + 2.5f) * hills;
      shape->spline.AddPoint({x, y});
      shape->spline.SetTangentMode(i, ShapeTangentMode::Continuous);
      float step = (out.roadEndX - out.roadStartX) / (points - 1);
      shape->spline.SetRightTangent(i, {step * 0.35f, 0.0f});
    }
    // Slopes follow the neighbours so the road is smooth.
    for (int i = 1; i + 1 < points; ++i) {
      Vector2 d = shape->spline.GetPosition(i + 1) - shape->spline.GetPosition(i - 1);
      shape->spline.SetRightTangent(i, d * 0.18f);
    }
    shape->fill = ShapeFill::ToBase;
    // The road never dips below -2.5 - 1.4 = -3.9 at its points, so the ground beneath them is at
    // least 8 units deep.
    shape->baseY = -12.0f;
    shape->fillSprite = Sprite::Load(Asset("road/ground_fill.svg"), 100.0f);
    shape->fillTileSize = {2.56f, 2.56f};
    shape->edgeSprite = Sprite::Load(Asset("road/road_edge.svg"), 100.0f);
    shape->edgeWidth = 1.2f;
    shape->edgeTileLength = 5.12f;
    shape->edgeOffset = -0.3f;  // the driving surface (0.96 of 1.2 up the edge art) on the spline
    shape->sortingOrder = 0;
    auto* edge = road->AddComponent<EdgeCollider2D>();
    // Taken after the tangents are final. RoadHeightAt and the taxi's path read the same points,
    // so collider, placement and driving agree.
    edge->SetPoints(shape->GetColliderPoints());
    // RoadHeightAt reads these two from the result, so they must be set before the blocks below.
    out.road = road;
    out.roadShape = shape;
  }

  // --- the taxi: body, wheels, and a passenger who shows only through the window ------------
  {
    float x = 0.0f;
    GameObject* taxi = world.CreateGameObject("Taxi");
    taxi->transform().SetPosition({x, RoadHeightAt(out, x) + 0.5f});
    auto* body = taxi->AddComponent<SpriteRenderer>();
    // The pivot makes the object's origin the line of the wheels, which sit at local y = 0; the
    // taxi tilts about it.
    body->sprite = Sprite::Load(Asset("vehicles/Taxi/body.svg"), 100.0f, {0.4905f, 0.0963f});
    body->sortingOrder = 20;
    auto* box = taxi->AddComponent<BoxCollider2D>();
    box->SetSize({4.4f, 2.0f});
    box->SetOffset({0.04f, 0.83f});
    ++out.spriteCount;
    // The window is the mask; the passenger (a coin face) slides behind it, masked, between body
    // and glass.
    GameObject* window = world.CreateGameObject("Window", &taxi->transform());
    window->transform().SetLocalPosition({-0.27f, 1.095f});
    auto* mask = window->AddComponent<SpriteMask>();
    mask->sprite = Sprite::Load(Asset("vehicles/Taxi/glass.svg"), 100.0f);
    mask->alphaCutoff = 0.1f;  // the panes are faint
    // Limits the mask to the orders around the passenger's 21. The body at 20 and the glass at 23
    // are drawn without mask interaction.
    mask->isCustomRangeActive = true;
    mask->backSortingOrder = 20;
    mask->frontSortingOrder = 22;
    SpriteRenderer* passenger =
        AddSprite(world, "Passenger", "ui/coin_5.svg", {-0.27f, 1.1f}, 21, {0.5f, 0.5f}, &taxi->transform());
    passenger->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    passenger->transform().SetLocalScale({0.9f, 0.9f, 1});
    auto* slide = passenger->gameObject().AddComponent<Slide>();
    slide->from = -1.1f;
    slide->to = 0.7f;
    slide->speed = 1.3f;
    // Same art and place as the mask, so the visible pane and the cut-out match; move both
    // together.
    SpriteRenderer* glass =
        AddSprite(world, "Glass", "vehicles/Taxi/glass.svg", {-0.27f, 1.095f}, 23, {0.5f, 0.5f}, &taxi->transform());
    glass->color = Color(1, 1, 1, 0.35f);
    for (float wx : {-1.3f, 1.35f}) {
      SpriteRenderer* wheel =
          AddSprite(world, "Wheel", "vehicles/Taxi/wheel.svg", {wx, 0.0f}, 30, {0.5f, 0.5f}, &taxi->transform());
      wheel->gameObject().AddComponent<Spin>();
      out.spriteCount += 1;
    }
    out.spriteCount += 3;
    out.taxi = taxi;
    out.tappables.push_back(taxi);
  }

  // --- a few hundred sprites: balloons over the road, crates and cans on it, coins and sparkles -
  {
    const char* balloons[] = {"particles/balloon_red.svg",   "particles/balloon_blue.svg",
                              "particles/balloon_green.svg", "particles/balloon_yellow.svg",
                              "particles/balloon_pink.svg",  "particles/balloon_purple.svg"};
    // Every draw advances this one seed, so adding or removing a draw shifts everything placed
    // after it.
    uint32_t seed = 7;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      // Drops the low 8 bits, the least random ones in this kind of generator. The 24 left fit a
      // float exactly, so the result is at least 0 and always below 1. The first draw is about
      // 0.239, which puts the first balloon near x = -0.4.
      return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
    };
    for (int i = 0; i < 120; ++i) {
      float x = out.roadStartX + 1.0f + rnd() * (out.roadEndX - out.roadStartX - 2.0f);
      float y = RoadHeightAt(out, x) + 3.0f + rnd() * 4.0f;
      SpriteRenderer* b = AddSprite(world, "Balloon", balloons[i % 6], {x, y}, 40 + i % 5);
      float s = 0.5f + rnd() * 0.4f;
      b->transform().SetLocalScale({s, s, 1});
      auto* bob = b->gameObject().AddComponent<Bob>();
      bob->phase = rnd() * 6.28f;
      bob->speed = 1.0f + rnd();
      // As a trigger the balloon can be tapped but does not push anything.
      b->gameObject().AddComponent<CircleCollider2D>(0.45f, Vector2{0.0f, 0.1f})->SetIsTrigger(true);
      out.tappables.push_back(&b->gameObject());
      ++out.spriteCount;
    }
    const char* props[] = {"props/cola_crate_yellow.svg", "props/cola_crate_blue.svg", "props/cola_crate_green.svg",
                           "props/trash_can.svg"};
    for (int i = 0; i < 40; ++i) {
      float x = out.roadStartX + 2.0f + i * 1.95f;
      // Skips the props at x = -2.4, -0.45, 1.5 and 3.45, so 36 of the 40 are placed.
      if (std::fabs(x) < 3.5f) continue;  // leave the taxi room
      SpriteRenderer* p = AddSprite(world, "Prop", props[i % 4], {x, RoadHeightAt(out, x) + 0.05f}, 15, {0.5f, 0.0f});
      p->transform().SetLocalScale({0.6f, 0.6f, 1});
      out.tappables.push_back(&p->gameObject());
      p->gameObject().AddComponent<BoxCollider2D>()->SetSize({0.9f, 0.9f});
      ++out.spriteCount;
    }
    const char* small[] = {"ui/coin_1.svg", "ui/coin_10.svg", "particles/sparkle.svg", "particles/leaf.svg"};
    for (int i = 0; i < 140; ++i) {
      float x = out.roadStartX + rnd() * (out.roadEndX - out.roadStartX);
      float y = RoadHeightAt(out, x) + 0.8f + rnd() * 2.2f;
      SpriteRenderer* c = AddSprite(world, "Coin", small[i % 4], {x, y}, 35);
      float s = 0.25f + rnd() * 0.2f;
      c->transform().SetLocalScale({s, s, 1});
      // Only the two coin sprites spin, at 90 to 180 degrees a second; sparkles and leaves stay
      // still.
      if (i % 4 < 2) c->gameObject().AddComponent<Spin>()->degreesPerSecond = 90.0f + rnd() * 90.0f;
      ++out.spriteCount;
    }
  }

  // --- a cloud in front that hides the sparkles behind it (visible outside the mask) ---------
  {
    GameObject* cloud = world.CreateGameObject("HidingCloud");
    cloud->transform().SetPosition({9.0f, 2.8f});
    auto* mask = cloud->AddComponent<SpriteMask>();
    mask->sprite = Sprite::Load(Asset("ui/speech_cloud.svg"), 100.0f);
    // The narrow range around the sparkles' order 60 keeps this mask off the passenger at 21,
    // whose own mask works the same way.
    mask->isCustomRangeActive = true;
    mask->backSortingOrder = 59;
    mask->frontSortingOrder = 60;
    for (int i = 0; i < 12; ++i) {
      SpriteRenderer* s =
          AddSprite(world, "Sparkle", "particles/sparkle.svg", {6.5f + i * 0.45f, 2.2f + (i % 3) * 0.5f}, 60);
      s->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
      s->transform().SetLocalScale({0.5f, 0.5f, 1});
      ++out.spriteCount;
    }
    // Drawn faintly where the mask is, one order above the sparkles, so that the hiding shape can
    // be seen.
    SpriteRenderer* outline = AddSprite(world, "CloudOutline", "ui/speech_cloud.svg", {9.0f, 2.8f}, 61);
    outline->color = Color(1, 1, 1, 0.25f);
    ++out.spriteCount;
  }

  // --- a balloon on a rope over a crate, a trailing balloon, and a sign -----------------------
  {
    float x = -7.0f, ground = RoadHeightAt(out, x);
    SpriteRenderer* balloon = AddSprite(world, "RopeBalloon", "particles/balloon_red.svg", {x, ground + 3.5f}, 45);
    // Bobs between 3.1 and 3.9 above the ground, so its centre stays over the rope's top at 3.0.
    balloon->gameObject().AddComponent<Bob>()->amplitude = 0.4f;
    ++out.spriteCount;
    GameObject* ropeGo = world.CreateGameObject("Rope");
    auto* rope = ropeGo->AddComponent<LineRenderer>();
    // Fixed world points with a slight bend in the middle; the rope does not follow the balloon.
    rope->positions = {{x, ground + 0.6f}, {x + 0.1f, ground + 1.8f}, {x, ground + 3.0f}};
    rope->SetWidth(0.05f, 0.03f);
    rope->SetColors(Color::FromHex(0x6B4A2B), Color::FromHex(0x8B6A4B));
    rope->sortingOrder = 44;

    GameObject* flyer = world.CreateGameObject("Flyer");
    flyer->transform().SetPosition({-4.0f, 3.2f});
    auto* fb = flyer->AddComponent<SpriteRenderer>();
    fb->sprite = Sprite::Load(Asset("particles/balloon_yellow.svg"), 100.0f);
    fb->sortingOrder = 46;
    fb->transform().SetLocalScale({0.6f, 0.6f, 1});
    auto* slide = flyer->AddComponent<Slide>();
    slide->from = -6.0f;
    slide->to = 6.0f;
    slide->speed = 0.8f;
    slide->yAmplitude = 0.6f;
    // A child of the flyer, so it is carried along and the trail follows the flight.
    GameObject* trailGo = world.CreateGameObject("Trail", &flyer->transform());
    auto* trail = trailGo->AddComponent<TrailRenderer>();
    // The flyer's top speed along x is 12 * 0.5 * 0.8 = 4.8 units a second, so the trail spans at
    // most about 3.8 units in x. Width and alpha both run out to 0 at its tail.
    trail->time = 0.8f;
    trail->widthCurve = WidthCurve::Of(0.25f, 0.0f);
    trail->colorGradient = Gradient::TwoColors(Color::FromHex(0xFFE066), Color::FromHex(0xFF8A3D).WithAlpha(0.0f));
    trail->sortingOrder = 45;
    ++out.spriteCount;

    GameObject* sign = world.CreateGameObject("Sign");
    sign->transform().SetPosition({0.0f, 4.0f});
    auto* text = sign->AddComponent<TextMesh>();
    text->text = "Busy Road";
    text->characterSize = 0.9f;
    text->color = Color::FromHex(0xFFFFFF);
    text->outlineWidth = 3;
    text->outlineColor = Color::FromHex(0x3B4252);
    // The highest order given here, so the sign stays in front of the balloons and the cloud.
    text->sortingOrder = 70;
  }
  return out;
}

}  // namespace playgrounds
