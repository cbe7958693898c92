/*
 * Holds the road's tiles as a table of data and turns an entry into a game object when the
 * registry asks for it. TileDefinitions builds the table once, RegisterRoadTemplates gives the
 * registry one callback per entry, and BuildTile then adds the tile component, the spline shapes,
 * the collider and the props. A tile's name is also its template name, so the strings in the pools
 * can be resolved only after registration. The callbacks keep pointers into the table, so it must
 * not change or move once built.
 */
#include "road/road_tiles.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape.h"
#include "road/generation_tile.h"

using namespace platform;

namespace road {

namespace {

// The road's art: the edge strip (5.12 wide, the driving surface at 0.75 of its height) and the
// earth below it (2.56 square, repeating both ways).
constexpr float kEdgeWidth = 1.2f;
// The tile lengths below are whole multiples of this, and so of kFillRepeat too: a flat 20.48 tile
// holds exactly 4 edge repeats and 8 fill repeats. Keep that when adding a tile, so that the
// pattern ends where the next tile's begins.
constexpr float kEdgeRepeat = 5.12f;
constexpr float kSurfaceY = 0.75f;
constexpr float kFillRepeat = 2.56f;
// How far the earth reaches below the lowest point of a tile's road (the camera never sees lower).
constexpr float kFillDepth = 12.0f;

// The middle point keeps the spline even: for 20.48 the end tangents are 10.24 * 0.36 = 3.69 long
// and the middle one 20.48 * 0.18 = 3.69.
std::vector<Vector2> Flat(float length) { return {{0.0f, 0.0f}, {length * 0.5f, 0.0f}, {length, 0.0f}}; }

// Evenly spaced points along a profile function of x (0..1) scaled by height.
template <typename F>
std::vector<Vector2> Profile(float length, int spans, float height, F f) {
  // Yields spans + 1 points, both ends included, so spans must be above 0. Profile(40.96, 4, 4,
  // SmoothStep) gives the heights 0, 0.625, 2, 3.375 and 4, spaced 10.24 apart. f(0) has to be 0
  // for the tile to start at its own origin.
  std::vector<Vector2> out;
  for (int i = 0; i <= spans; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(spans);
    out.push_back({length * t, height * f(t)});
  }
  return out;
}

// Its slope is 0 at t = 0 and t = 1, so a climb starts and ends level and joins its neighbours
// without a kink.
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

// Rules for an entry: the surface starts at {0, 0}, has at least two points and runs in rising x,
// because BuildTile and SurfaceHeightAt count on it. Names must be unique, since registration
// skips a name that is already taken.
std::vector<TileDefinition> MakeDefinitions() {
  constexpr float pi = 3.14159265f;
  std::vector<TileDefinition> d;
  // --- ordinary road --------------------------------------------------------------------------
  d.push_back({"RoadFlatShort", TileRole::Road, Flat(20.48f), {}});
  d.push_back({"RoadFlatLong", TileRole::Road, Flat(40.96f), {}});
  d.push_back(
      {"RoadGentleHill", TileRole::Road, {{0, 0}, {10.24f, 1.6f}, {20.48f, 2.8f}, {30.72f, 1.6f}, {40.96f, 0}}, {}});
  d.push_back({"RoadDip", TileRole::Road, {{0, 0}, {7.68f, -0.9f}, {15.36f, -1.7f}, {23.04f, -0.9f}, {30.72f, 0}}, {}});
  d.push_back({"RoadBumps",
               TileRole::Road,
               {{0, 0}, {5.12f, 0.45f}, {10.24f, 0}, {15.36f, 0.45f}, {20.48f, 0}, {25.6f, 0.45f}, {30.72f, 0}},
               {}});
  // Climbs, descents and steps end at a different height from where they began; the hills, dips
  // and bumps return to 0.
  d.push_back({"RoadClimb", TileRole::Road, Profile(40.96f, 4, 4.0f, SmoothStep), {}});
  d.push_back({"RoadDescent", TileRole::Road, Profile(40.96f, 4, -4.0f, SmoothStep), {}});
  d.push_back({"RoadLongClimb", TileRole::Road, Profile(61.44f, 6, 8.0f, SmoothStep), {}});
  d.push_back({"RoadLongDescent", TileRole::Road, Profile(61.44f, 6, -8.0f, SmoothStep), {}});
  // The squared sine makes two humps: with 8 spans the heights run 0, 0.85, 1.7, 0.85, 0 and then
  // the same again, with crests at x 10.24 and 30.72.
  d.push_back({"RoadDoubleHill",
               TileRole::Road,
               Profile(40.96f, 8, 1.7f, [pi](float t) { return std::sin(pi * 2.0f * t) * std::sin(pi * 2.0f * t); }),
               {}});
  // Four waves of 12.8 each, sampled four times per wave: 0, 0.35, 0.7, 0.35. The span count has
  // to follow the wave count; with 4 spans each sample would fall in a trough and the road would
  // come out flat.
  d.push_back({"RoadRolling",
               TileRole::Road,
               Profile(51.2f, 16, 0.7f, [pi](float t) { return 0.5f - 0.5f * std::cos(pi * 8.0f * t); }),
               {}});
  d.push_back({"RoadPlateau",
               TileRole::Road,
               {{0, 0}, {7.68f, 1.3f}, {12.8f, 1.8f}, {28.16f, 1.8f}, {33.28f, 1.3f}, {40.96f, 0}},
               {}});
  d.push_back({"RoadValley", TileRole::Road, {{0, 0}, {12.8f, -2.0f}, {25.6f, -3.0f}, {38.4f, -2.0f}, {51.2f, 0}}, {}});
  d.push_back({"RoadStepUp", TileRole::Road, Profile(30.72f, 3, 1.5f, SmoothStep), {}});
  d.push_back({"RoadStepDown", TileRole::Road, Profile(30.72f, 3, -1.5f, SmoothStep), {}});

  // --- special tiles: flat road with their places for the props of the missions ---------------
  d.push_back({"SpecialBridge",
               TileRole::Special,
               Flat(30.72f),
               {{"tiles/bridge_back.svg", 5.3f, {0.0032f, 1.1498f}, 1.0f, 1},
                {"tiles/bridge_front.svg", 5.3f, {0.0032f, 0.2012f}, 1.0f, 40}}});
  // The hill is drawn behind the road and both portals in front of the car, so the car appears to
  // drive through them.
  d.push_back({"SpecialTunnel",
               TileRole::Special,
               Flat(40.96f),
               {{"tiles/tunnel_hill.svg", 5.48f, {0.0472f, 0.1253f}, 1.0f, -10},
                {"tiles/tunnel_portal.svg", 5.48f, {0.4974f, 0.0806f}, 1.0f, 40},
                {"tiles/tunnel_portal.svg", 35.48f, {0.4974f, 0.0806f}, 1.0f, 40}}});
  d.push_back({"SpecialPark",
               TileRole::Special,
               Flat(30.72f),
               {{"tiles/park_fence.svg", 2.0f, {0.0189f, 0.0537f}, 1.0f, -9},
                {"tiles/park_tree_1.svg", 4.0f, {0.4913f, 0.0165f}, 1.2f, -12},
                {"tiles/park_tree_2.svg", 9.5f, {0.5f, 0.0174f}, 1.1f, -12},
                {"tiles/park_bench.svg", 13.5f, {0.4988f, 0.0453f}, 1.0f, -8},
                {"tiles/flower_bed.svg", 17.5f, {0.5f, 0.0565f}, 1.0f, -8},
                {"tiles/park_tree_1.svg", 21.5f, {0.4913f, 0.0165f}, 1.0f, -12},
                {"tiles/park_fence.svg", 20.5f, {0.0189f, 0.0537f}, 1.0f, -9},
                {"tiles/park_tree_2.svg", 27.0f, {0.5f, 0.0174f}, 1.25f, -12}}});
  d.push_back({"SpecialHouses",
               TileRole::Special,
               Flat(40.96f),
               {{"tiles/town_house_1.svg", 2.0f, {0.0950f, 0.0115f}, 1.0f, -12},
                {"tiles/town_house_2.svg", 8.5f, {0.0800f, 0.0107f}, 1.0f, -12},
                {"tiles/town_house_3.svg", 16.0f, {0.0928f, 0.0122f}, 1.0f, -12},
                {"tiles/town_house_4.svg", 22.5f, {0.0928f, 0.0136f}, 1.0f, -12},
                {"tiles/town_house_1.svg", 29.0f, {0.0950f, 0.0115f}, 0.9f, -12},
                {"tiles/town_house_3.svg", 35.0f, {0.0928f, 0.0122f}, 1.05f, -12}}});

  // --- start, spawn and finish ----------------------------------------------------------------
  d.push_back({"StartFlat",
               TileRole::Start,
               Flat(20.48f),
               {{"tiles/park_tree_2.svg", 6.0f, {0.5f, 0.0174f}, 1.0f, -12},
                {"tiles/flower_bed.svg", 13.0f, {0.5f, 0.0565f}, 1.0f, -8}}});
  d.push_back({"StartArch", TileRole::Start, Flat(20.48f), {{"start_arch.svg", 7.0f, {0.0608f, 0.0133f}, 1.0f, -8}}});
  // The light stands at 13, ahead of the car's spawn point, which BuildTile puts at x 7.17 on this
  // tile.
  d.push_back({"SpawnLight", TileRole::Spawn, Flat(20.48f), {{"spawn_light.svg", 13.0f, {0.5f, 0.0174f}, 1.0f, -8}}});
  d.push_back(
      {"FinishArch",
       TileRole::Finish,
       Flat(30.72f),
       {{"finish_arch.svg", 6.0f, {0.0608f, 0.0133f}, 1.0f, -8}, {"podium.svg", 20.0f, {0.5f, 0.0728f}, 1.0f, -8}}});
  return d;
}

// Height on the straight lines between surface points, held at the end heights outside them and 0
// for an empty list. On RoadGentleHill x = 5.12 is halfway to {10.24, 1.6} and gives 0.8. The
// drawn spline curves away from these lines on hills, but the tiles that have props are flat, so
// there the two agree.
float SurfaceHeightAt(const std::vector<Vector2>& s, float x) {
  if (s.empty()) return 0.0f;
  if (x <= s.front().x) return s.front().y;
  for (size_t i = 1; i < s.size(); ++i) {
    if (x <= s[i].x) {
      float f = (x - s[i - 1].x) / std::max(s[i].x - s[i - 1].x, 1e-6f);
      return s[i - 1].y + (s[i].y - s[i - 1].y) * f;
    }
  }
  return s.back().y;
}

// Runs once for each tile instance on a fresh object whose origin is the point where the road
// enters. It reads s[1] and s.front() unchecked, so the surface needs two or more points.
void BuildTile(GameObject& go, const TileDefinition& def) {
  // A spawn tile is also a GenerationTile, so the shared set-up below works through one pointer;
  // the cast near the end picks the spawn tile out again.
  GenerationTile* tile = def.role == TileRole::Spawn ? go.AddComponent<SpawnTile>() : go.AddComponent<GenerationTile>();

  // The outline: a closing point below each end (placed by the tile itself) around the surface.
  auto* shape = go.AddComponent<SpriteShapeRenderer>();
  ShapeSpline& spline = shape->spline;
  const std::vector<Vector2>& s = def.surface;
  float lowest = s.front().y;
  for (Vector2 p : s) lowest = std::min(lowest, p.y);
  spline.AddPoint(s.front() + Vector2{0.0f, -40.0f});
  for (size_t i = 0; i < s.size(); ++i) {
    spline.AddPoint(s[i]);
    // The closing point comes first in the spline, so surface point i is spline point i + 1. The
    // tangent calls need the spline's own index.
    int k = spline.GetPointCount() - 1;
    spline.SetTangentMode(k, ShapeTangentMode::Continuous);
    Vector2 t;
    // End tangents are level whatever the slope of the first or last span, so neighbouring tiles
    // meet smoothly. Inner tangents follow the line from the previous point to the next: at
    // {10.24, 1.6} on RoadGentleHill that is {20.48, 2.8} * 0.18 = {3.69, 0.5}.
    if (i == 0) t = {(s[1].x - s[0].x) * 0.36f, 0.0f};
    else if (i + 1 == s.size()) t = {(s[i].x - s[i - 1].x) * 0.36f, 0.0f};
    else t = (s[i + 1] - s[i - 1]) * 0.18f;
    spline.SetRightTangent(k, t);
  }
  spline.AddPoint(s.back() + Vector2{0.0f, -40.0f});
  shape->fill = ShapeFill::ToBase;
  // Measured from the lowest surface point, so a dip keeps its full depth of earth: RoadDip goes
  // down to -1.7 and its base lies at -13.7.
  shape->baseY = lowest - kFillDepth;
  shape->fillSprite = Sprite::Load(Assets::FullPath("road/ground_fill.svg"), 100.0f);
  shape->fillTileSize = {kFillRepeat, kFillRepeat};
  shape->edgeWidth = 0.0f;
  shape->splineDetail = 8;
  // From back to front the shapes are plain earth -1, textured earth 0, plain asphalt 1 and edge
  // strip 2. Props use orders outside this range.
  shape->sortingOrder = 0;
  tile->roadShape = shape;

  // The surface: the edge strip and the road's collider.
  GameObject* surface = go.world().CreateGameObject("Surface", &go.transform());
  // The collider sits on this child and not on the tile's root, so this is the object that needs
  // the road layer.
  surface->SetLayer(kRoadLayer);
  auto* edge = surface->AddComponent<SpriteShapeRenderer>();
  edge->fill = ShapeFill::None;
  edge->edgeSprite = Sprite::Load(Assets::FullPath("road/road_edge.svg"), 100.0f);
  edge->edgeWidth = kEdgeWidth;
  edge->edgeTileLength = kEdgeRepeat;
  edge->edgeOffset = 0.5f - kSurfaceY;  // the driving surface on the spline
  edge->splineDetail = 8;
  edge->sortingOrder = 2;
  auto* collider = surface->AddComponent<EdgeCollider2D>();
  collider->SetFriction(0.9f);
  // The strip and the collider get no points in this function; the tile receives both here,
  // together with the outline in roadShape.
  tile->surfaceShape = edge;
  tile->surfaceCollider = collider;

  // Plain colour under the textured fill and the asphalt, tessellated differently, so that the
  // hairlines where textured pieces meet never show the sky through the road.
  GameObject* backing = go.world().CreateGameObject("Backing", &go.transform());
  auto* earth = backing->AddComponent<SpriteShapeRenderer>();
  earth->fill = ShapeFill::ToBase;
  // Taken from the outline, so it must come after shape->baseY is set; both fills then end at the
  // same depth.
  earth->baseY = shape->baseY;
  earth->fillColor = Color::FromHex(0xB5793F);  // the earth art's own ground colour
  earth->edgeWidth = 0.0f;
  earth->splineDetail = 5;
  earth->sortingOrder = -1;
  GameObject* tar = go.world().CreateGameObject("Asphalt", &go.transform());
  auto* asphalt = tar->AddComponent<SpriteShapeRenderer>();
  asphalt->fill = ShapeFill::None;
  asphalt->edgeColor = Color::FromHex(0x6B7078);
  asphalt->edgeWidth = 0.56f;  // inside the asphalt band of the edge art
  asphalt->edgeOffset = -0.55f;
  asphalt->splineDetail = 5;
  asphalt->sortingOrder = 1;
  for (size_t i = 0; i < s.size(); ++i) {
    for (SpriteShapeRenderer* r : {earth, asphalt}) {
      // The asphalt reaches a hair past both ends of the tile, so that where two tiles meet no
      // pixel column of the earth below shows through the road (the ends are level).
      Vector2 p = s[i];
      // Two tiles that meet overlap by 0.08 in all.
      if (r == asphalt && i == 0) p.x -= 0.04f;
      if (r == asphalt && i + 1 == s.size()) p.x += 0.04f;
      r->spline.AddPoint(p);
      int k = r->spline.GetPointCount() - 1;
      r->spline.SetTangentMode(k, ShapeTangentMode::Continuous);
      // Tangents come from s and not from the shifted p, so the backing keeps the outline's curve.
      // The zero value for the ends also keeps s[i - 1] and s[i + 1] from being read out of range.
      Vector2 t = (i == 0 || i + 1 == s.size()) ? Vector2{0.0f, 0.0f} : (s[i + 1] - s[i - 1]) * 0.18f;
      if (i == 0) t = {(s[1].x - s[0].x) * 0.36f, 0.0f};
      if (i + 1 == s.size()) t = {(s[i].x - s[i - 1].x) * 0.36f, 0.0f};
      r->spline.SetRightTangent(k, t);
    }
  }

  for (const TileProp& p : def.props) {
    GameObject* prop = go.world().CreateGameObject("Prop", &go.transform());
    // The position is the picture's ground point, which is also its pivot, so scaling a prop
    // leaves its foot on the road.
    prop->transform().SetLocalPosition({p.x, SurfaceHeightAt(s, p.x) + p.y, 0.0f});
    prop->transform().SetLocalScale({p.scale, p.scale, 1.0f});
    auto* sr = prop->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Load(Assets::FullPath(std::string("road/") + p.file), 100.0f, p.pivot);
    sr->sortingOrder = p.order;
  }

  if (auto* spawn = dynamic_cast<SpawnTile*>(tile)) {
    GameObject* point = go.world().CreateGameObject("CarSpawnPoint", &go.transform());
    // With the road starting at x 0 this is 35% of its length: 20.48 * 0.35 = 7.17. The point is 1
    // above the road there.
    float x = (s.front().x + s.back().x) * 0.35f;
    point->transform().SetLocalPosition({x, SurfaceHeightAt(s, x) + 1.0f, 0.0f});
    spawn->carSpawnPoint = &point->transform();
  }
}

void BuildBoundary(GameObject& go) {
  go.SetLayer(kRoadLayer);
  // The box spans x -1 to 0 and y -20 to 60 around the object, so its right face stands exactly at
  // the object's x.
  auto* box = go.AddComponent<BoxCollider2D>(Vector2{1.0f, 80.0f}, Vector2{-0.5f, 20.0f});
  box->SetFriction(0.2f);
}

}  // namespace

const std::vector<TileDefinition>& TileDefinitions() {
  // Built on the first call and kept until the program ends, which keeps the entries' addresses
  // valid for the registered callbacks.
  static const std::vector<TileDefinition> defs = MakeDefinitions();
  return defs;
}

// Names come in table order; a role without tiles gives an empty list.
std::vector<std::string> TileNames(TileRole role) {
  std::vector<std::string> out;
  for (const TileDefinition& d : TileDefinitions()) {
    if (d.role == role) out.emplace_back(d.name);
  }
  return out;
}

void RegisterRoadTemplates() {
  for (const TileDefinition& d : TileDefinitions()) {
    if (Registry::HasTemplate(d.name)) continue;
    // The callback captures this pointer by value; capturing the loop variable by reference would
    // leave it dangling after the loop.
    const TileDefinition* def = &d;
    Registry::RegisterTemplate(d.name, [def](GameObject& go) { BuildTile(go, *def); });
  }
  if (!Registry::HasTemplate(kLeftBoundaryTemplate)) Registry::RegisterTemplate(kLeftBoundaryTemplate, BuildBoundary);
}

// Fills the pools with 15 ordinary and 4 special names. Start, spawn and finish tiles are left
// out, so a random draw from these pools can't place them mid-road.
PoolSet MakeDefaultPoolSet(float specialChance) {
  PoolSet set;
  set.specialSpawnChance = specialChance;
  set.pool.tileList = TileNames(TileRole::Road);
  set.specialPool.tileList = TileNames(TileRole::Special);
  return set;
}

// Looks at each segment by itself and counts descents like climbs. A step from {0, 0} to {10.24,
// 1.6} is about 8.9 degrees, a vertical one 90, and fewer than two points give 0.
float MaxSlopeDegrees(const std::vector<Vector2>& pts) {
  float worst = 0.0f;
  for (size_t i = 1; i < pts.size(); ++i) {
    Vector2 d = pts[i] - pts[i - 1];
    // Points that all but coincide have no meaningful direction; a tiny rounding difference in y
    // could otherwise read as a steep slope.
    if (std::fabs(d.x) < 1e-5f && std::fabs(d.y) < 1e-5f) continue;
    float deg = std::atan2(std::fabs(d.y), std::fabs(d.x)) * Mathf::Rad2Deg;
    worst = std::max(worst, deg);
  }
  return worst;
}

}  // namespace road
