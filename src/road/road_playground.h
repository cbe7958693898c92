// RoadPlayground: a road laid by a SimpleGeneratorRule from the road's tile set, the parallax
// backgrounds, and a small car that drives along it on its own so that the culling can be watched.
// Logs "tiles_laid" (count) once the road is laid and "culling_shift" (centre tile index, active
// count) each time the culling follows the car onto the next tile.
#pragma once

namespace road {
// Registers the road's templates and the RoadPlayground scene.
void RegisterScenes();
}  // namespace road
