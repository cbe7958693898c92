#include "road/generation_tile.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite_shape.h"

using namespace platform;

namespace road {

GenerationTile* GetCurrentTile(Vector2 position, uint32_t layerMask) {
  RaycastHit2D hit = Physics2D::Raycast(position + Vector2{0.0f, 50.0f}, {0.0f, -1.0f}, 100.0f, layerMask);
  if (!hit) return nullptr;
  return hit.collider->GetComponentInParent<GenerationTile>(true);
}

void GenerationTile::FixOutlineEnds() {
  if (!roadShape) roadShape = GetComponent<SpriteShapeRenderer>();
  spline = roadShape ? &roadShape->spline : nullptr;
  if (!spline || spline->GetPointCount() < 4) {
    // Nothing to measure: the pool refuses a tile without road.
    LocalStartPosition = LocalEndPosition = {};
    spline = nullptr;
    return;
  }
  const int last = spline->GetPointCount() - 1;
  Vector2 start = spline->GetPosition(1);
  Vector2 end = spline->GetPosition(last - 1);
  LocalStartPosition = {start.x, start.y, 0.0f};
  LocalEndPosition = {end.x, end.y, 0.0f};

  // The shape's closing edges drop 40 units straight down from the road's ends, and the road
  // enters and leaves the tile horizontally, so that neighbours join without a kink.
  spline->SetPosition(0, start + Vector2{0.0f, -40.0f});
  spline->SetPosition(last, end + Vector2{0.0f, -40.0f});
  auto fix = [this](int i, bool startSide) {
    const SplinePoint& p = spline->GetPoint(i);
    bool linear = p.mode == ShapeTangentMode::Linear;
    Vector2 keep = startSide ? p.rightTangent : p.leftTangent;
    spline->SetTangentMode(i, ShapeTangentMode::Broken);
    Vector2 flat{linear ? 0.0f : keep.x, 0.0f};
    if (startSide) {
      spline->SetLeftTangent(i, {0.0f, -1.0f});
      spline->SetRightTangent(i, flat);
    } else {
      spline->SetRightTangent(i, {0.0f, -1.0f});
      spline->SetLeftTangent(i, flat);
    }
  };
  fix(1, true);
  fix(last - 1, false);
}

void GenerationTile::BuildSurface() {
  if (!spline) return;
  const int last = spline->GetPointCount() - 1;
  if (surfaceShape) {
    ShapeSpline& s = surfaceShape->spline;
    s.Clear();
    for (int i = 1; i < last; ++i) {
      const SplinePoint& p = spline->GetPoint(i);
      s.AddPoint(p.position);
      int k = s.GetPointCount() - 1;
      s.SetTangentMode(k, p.mode == ShapeTangentMode::Linear ? ShapeTangentMode::Linear : ShapeTangentMode::Broken);
      if (p.mode != ShapeTangentMode::Linear) {
        s.SetLeftTangent(k, p.leftTangent);
        s.SetRightTangent(k, p.rightTangent);
      }
      s.SetHeight(k, p.height);
    }
  }
  if (surfaceCollider) {
    if (surfaceShape) {
      surfaceShape->GetColliderPoints(scratch_);
    } else {
      scratch_.clear();
      for (int i = 1; i < last; ++i) scratch_.push_back(spline->GetPosition(i));
    }
    if (scratch_.size() >= 2) {
      // The collider lives on the surface shape's object (or this one); its points are in that
      // object's space, which is the tile's own when the object sits at the tile's origin.
      Vector2 first = scratch_.front(), lastPoint = scratch_.back();
      surfaceCollider->SetPoints(scratch_);
      // Neighbours continue the road level, so the line runs on flat beyond both ends.
      surfaceCollider->SetAdjacentPoints(true, first - Vector2{1.0f, 0.0f}, true, lastPoint + Vector2{1.0f, 0.0f});
    }
  }
}

void GenerationTile::Initialize() {
  FixOutlineEnds();
  PathLength = 0.0f;
  if (!spline) return;
  const int last = spline->GetPointCount() - 1;
  for (int i = 1; i + 1 < last; ++i) {
    PathLength += Vector2::Distance(spline->GetPosition(i), spline->GetPosition(i + 1));
  }
  BuildSurface();
}

void SpawnTile::InitializeSpawner() {
  if (!spawner) {
    for (Component* c : world().FindObjectsOfType<Component>()) {
      if (auto* s = dynamic_cast<IPlayerSpawner*>(c)) {
        spawner = s;
        break;
      }
    }
  }
  IPlayerSpawner* s = spawner.Get();
  if (!s) return;
  Transform* point = carSpawnPoint ? carSpawnPoint : &transform();
  s->Initialize(point->position(), &transform(), this);
}

}  // namespace road
