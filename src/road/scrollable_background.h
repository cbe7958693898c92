// Scenery behind the road that follows the camera with a small ring of copies, recycling the copy
// that falls behind to the front. ScrollableBackground repeats one picture and moves its copies
// against the camera by a share of its movement; ScrolableSpriteBackground lines up pictures drawn
// at random from a list, moves them with the camera by a share of its movement and lets them rise
// and fall gently with the road under the car. BackgroundTile is a road-tile variant for
// background layers laid by a generator.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "road/generation_tile.h"

namespace platform {
class SpriteRenderer;
}

namespace road {

class ScrollableBackground : public platform::Component {
 public:
  // The followed camera (the main camera's object, at creation, when not set).
  platform::Ref<platform::GameObject> cameraTransform;
  // The repeated picture: a registered template with a sprite renderer.
  std::string backgroundTemplate;
  float verticalOffset = 2.0f;
  float paralaxFactor = 0.1f;
  int tilesNum = 2;
  platform::Vector2 cameraShift{0.0f, 0.0f};
  platform::Vector2 previousCamPosition{0.0f, 0.0f};
  float spriteWidth = 0.0f;
  // The copies, left to right.
  std::vector<platform::Transform*> backgroundTiles;

  void Awake() override;
  void Update() override;

 private:
  void Recycle(platform::Vector2 cam);
};

// A picture of a sprite line.
class BackgroundSprite : public platform::Component {
 public:
  platform::Transform* ThisTransform = nullptr;
  platform::SpriteRenderer* ThisRenderer = nullptr;
  float sizeX = 0.0f;
  float SizeX() const { return sizeX; }
  void Initialize();
};

class ScrolableSpriteBackground : public platform::Component {
 public:
  platform::Ref<platform::GameObject> cameraTransform;
  // The pictures to draw from: registered templates with a BackgroundSprite.
  std::vector<std::string> backgroundSprites;
  float verticalOffset = 2.0f;
  float horizontalParalaxFactor = 0.1f;
  float verticalParalaxFactor = 0.1f;
  float verticalSmooth = 10.0f;
  // The car whose road height is followed; asked of PlayerCarSource when first needed.
  platform::Ref<IRoadFollower> model;
  platform::Vector2 cameraShift{0.0f, 0.0f};
  platform::Vector2 previousCamPosition{0.0f, 0.0f};
  static constexpr float triggerDistance = 50.0f;
  std::vector<BackgroundSprite*> generatedSprites;

  // Where the level's player car comes from (the level handler sets it); null: no car yet.
  static std::function<IRoadFollower*()> PlayerCarSource;

  void Start() override;
  void FixedUpdate() override;

 private:
  void Recycle(float camX);
};

// A road-tile variant for background layers: measured like a road tile, without a path length.
class BackgroundTile : public GenerationTile {
 public:
  platform::Transform* ThisTransform = nullptr;
  float SizeX = 0.0f;
  void Initialize() override;
};

}  // namespace road
