// Road tiles. A tile is a piece of road made as a template: a sprite shape whose spline outlines
// the road (point 0 and the last point close the shape below the road, points 1 to count - 2 are
// the surface), plus whatever props it carries. A tile measures itself once, when its pool makes
// the instance: where the road enters and leaves it and how much road it carries.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class SpriteShapeRenderer;
class ShapeSpline;
class EdgeCollider2D;
class Transform;
}  // namespace platform

namespace road {

class TilePool;
class GenerationTile;

// The physics layer of the road's colliders.
inline constexpr int kRoadLayer = 8;
inline constexpr uint32_t kRoadLayerMask = 1u << kRoadLayer;

// The road tile under a point: a ray straight down from 50 units above it, 100 units long, against
// layerMask; the tile is the GenerationTile on the hit collider's object or its parents. Null when
// the ray finds no tile. The car model and the generator's culling share it.
GenerationTile* GetCurrentTile(platform::Vector2 position, uint32_t layerMask = kRoadLayerMask);

// What the road follows: the car whose tile centres the culling and whose road height the
// background layers follow. The car model implements it.
class IRoadFollower {
 public:
  virtual ~IRoadFollower() = default;
  // The tile under the car, or null.
  virtual GenerationTile* GetCurrentTile() = 0;
  // The y of the road point below the car.
  virtual float RoadHeight() const = 0;
};

class GenerationTile : public platform::Component {
 public:
  // The shape whose spline outlines the road (taken from this object when not set).
  platform::Ref<platform::SpriteShapeRenderer> roadShape;
  // The outline, taken from roadShape by Initialize.
  platform::ShapeSpline* spline = nullptr;
  // Optional: the shape that draws the road's edge strip along the surface only, and the road's
  // collider on layer 8. Initialize copies the surface points (1 to count - 2) into both.
  platform::Ref<platform::SpriteShapeRenderer> surfaceShape;
  platform::Ref<platform::EdgeCollider2D> surfaceCollider;

  // The pool that owns this instance.
  TilePool* Pool = nullptr;
  platform::Vector3 LocalStartPosition{};
  platform::Vector3 LocalEndPosition{};
  float PathLength = 100.0f;

  // Measures the tile and fixes the ends of its outline so that neighbours join without a kink.
  virtual void Initialize();

 protected:
  // The outline's ends: point 0 and the last point drop 40 units below the road's ends, and the
  // road enters and leaves horizontally. Shared with BackgroundTile.
  void FixOutlineEnds();
  void BuildSurface();

 private:
  std::vector<platform::Vector2> scratch_;
};

// The level's player spawner, as the spawn tile sees it (the level handler's spawner implements it).
class IPlayerSpawner {
 public:
  virtual ~IPlayerSpawner() = default;
  // car: the world point where the car goes; parent: the spawn tile's transform.
  virtual void Initialize(platform::Vector3 car, platform::Transform* parent, GenerationTile* spawnTile) = 0;
};

// The tile that places the player's car.
class SpawnTile : public GenerationTile {
 public:
  // Where the car is placed (a child of the tile); the tile's own transform when not set.
  platform::Transform* carSpawnPoint = nullptr;
  // The player spawner found in the scene by InitializeSpawner.
  platform::Ref<IPlayerSpawner> spawner;

  // Finds the scene's player spawner and hands it the car's spawn point; does nothing without one.
  virtual void InitializeSpawner();
};

}  // namespace road
