// The world part of the render playground: sky and hills, a hilly sprite-shape road with its edge
// collider, a taxi whose passenger shows only through the window (a sprite mask), a few hundred
// sprites (balloons, crates, coins, sparkles), a cloud that hides what lies behind it (outside
// mask), a rope line, a balloon trail and world text. Cameras and UI are the scene's own.
#pragma once

#include <vector>

namespace platform {
class GameObject;
class SpriteShapeRenderer;
class World;
}  // namespace platform

namespace playgrounds {

struct RenderPlaygroundWorld {
  platform::GameObject* road = nullptr;
  platform::SpriteShapeRenderer* roadShape = nullptr;
  platform::GameObject* taxi = nullptr;
  // Objects with a collider that a tap may hit (balloons, crates, the taxi).
  std::vector<platform::GameObject*> tappables;
  float roadStartX = 0.0f;
  float roadEndX = 0.0f;
  int spriteCount = 0;
};

// Sorting layers used: "Background" (-100), "Default" (0), "Foreground" (100).
RenderPlaygroundWorld BuildRenderPlaygroundWorld(platform::World& world);

// The road's height at x (the spline's polyline), for placing things on it.
float RoadHeightAt(const RenderPlaygroundWorld& w, float x);

}  // namespace playgrounds
