// The road's tile set: templates of ordinary road tiles (flat stretches, hills, a dip, bumps, long
// climbs and descents), special tiles (a bridge, a tunnel, a park, a row of houses), start tiles,
// the spawn tile, the finish tile and the left boundary, registered with the template registry.
#pragma once

#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "road/tile_pool.h"

namespace road {

enum class TileRole { Road, Special, Start, Spawn, Finish };

// One tile as data: its road surface from the point where the road enters (x 0) to where it
// leaves, smoothed into a spline, and the pictures standing on it.
struct TileProp {
  const char* file;         // under assets/road/
  float x;                  // along the tile; the prop stands on the road there
  platform::Vector2 pivot;  // the picture's ground point, 0..1 from its lower left
  float scale = 1.0f;
  int order = -10;  // below 0: behind the road; above 20: in front of the car
  float y = 0.0f;   // raised above the road
};

struct TileDefinition {
  const char* name;
  TileRole role;
  std::vector<platform::Vector2> surface;
  std::vector<TileProp> props;
};

const std::vector<TileDefinition>& TileDefinitions();
std::vector<std::string> TileNames(TileRole role);

// The boundary collider's template (a wall on the road layer at the road's left end).
inline constexpr const char* kLeftBoundaryTemplate = "RoadLeftBoundary";

// Registers every tile template and the boundary. Safe to call more than once.
void RegisterRoadTemplates();

// The default pools: every ordinary and special tile, special chance specialChance.
PoolSet MakeDefaultPoolSet(float specialChance = 0.25f);

// How steep the road of a tile gets, in degrees (the built spline, as the collider follows it).
float MaxSlopeDegrees(const std::vector<platform::Vector2>& colliderPoints);

}  // namespace road
