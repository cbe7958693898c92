/*
 * Keeps scenery behind the camera by moving a short row of pictures and carrying the one at the
 * far end round to the other side. Both scrolling classes build their row at start-up, then on
 * each update recycle first, work out how far the camera has moved and shift the pictures by a
 * share of that. Their Recycle methods rely on the row being sorted from left to right, so each
 * move of a picture goes with a rotation of the list. BackgroundTile is separate and only prepares
 * a generator's tile.
 */
#include "road/scrollable_background.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

using namespace platform;

namespace road {

namespace {
GameObject* MainCameraObject() {
  Camera* cam = Camera::main();
  return cam ? &cam->gameObject() : nullptr;
}
}  // namespace

// One source shared by all sprite backgrounds; while it is empty or returns null, they scroll
// sideways only.
std::function<IRoadFollower*()> ScrolableSpriteBackground::PlayerCarSource;

// --- one picture, repeated -------------------------------------------------------------------------

void ScrollableBackground::Awake() {
  // A camera set beforehand is kept; the main camera is only the fallback.
  if (!cameraTransform) cameraTransform = MainCameraObject();
  if (backgroundTemplate.empty()) return;
  Vector3 own = transform().position();
  auto make = [&](float dx) -> Transform* {
    GameObject* go =
        world().Instantiate(backgroundTemplate, own + Vector3{dx, verticalOffset, 0.0f}, 0.0f, &transform());
    return go ? &go->transform() : nullptr;
  };
  Transform* first = make(0.0f);
  if (!first) {
    Log::Error("road: background template '", backgroundTemplate, "' could not be made");
    return;
  }
  auto* sr = first->gameObject().GetComponentInChildren<SpriteRenderer>(true);
  // The spacing is measured on the first copy, so that copy has to exist before the others can be
  // placed.
  spriteWidth = sr ? sr->GetBounds().size().x : 0.0f;
  if (spriteWidth <= 0.0f) {
    Log::Error("road: background template '", backgroundTemplate, "' has no picture to repeat");
    return;
  }
  backgroundTiles.push_back(first);
  // Together the two loops make 2 * tilesNum - 1 copies: tilesNum 2 gives them at -w, 0 and +w.
  // Copies on the left are inserted at the front to keep the list sorted.
  for (int i = 1; i < tilesNum; ++i) {
    if (Transform* t = make(static_cast<float>(i) * spriteWidth)) backgroundTiles.push_back(t);
  }
  for (int j = 1; j < tilesNum; ++j) {
    if (Transform* t = make(-static_cast<float>(j) * spriteWidth)) backgroundTiles.insert(backgroundTiles.begin(), t);
  }
}

// Moves at most one copy to each side per call. With width 20 and copies at -20, 0 and 20, a
// camera at 11 is past 20 - 10, so the copy at -20 goes to 40.
void ScrollableBackground::Recycle(Vector2 cam) {
  if (backgroundTiles.size() < 2) return;
  Transform* first = backgroundTiles.front();
  Transform* last = backgroundTiles.back();
  if (cam.x < first->position().x + spriteWidth * 0.5f) {
    last->SetPosition(first->position() - Vector3{spriteWidth, 0.0f, 0.0f});
    std::rotate(backgroundTiles.rbegin(), backgroundTiles.rbegin() + 1, backgroundTiles.rend());
  }
  // Read again because the rotation above may have changed both ends.
  first = backgroundTiles.front();
  last = backgroundTiles.back();
  if (cam.x > last->position().x - spriteWidth * 0.5f) {
    first->SetPosition(last->position() + Vector3{spriteWidth, 0.0f, 0.0f});
    std::rotate(backgroundTiles.begin(), backgroundTiles.begin() + 1, backgroundTiles.end());
  }
}

void ScrollableBackground::Update() {
  GameObject* cam = cameraTransform.Get();
  if (!cam || backgroundTiles.empty()) return;
  Vector2 camPos = cam->transform().position().xy();
  Recycle(camPos);
  cameraShift = camPos - previousCamPosition;
  previousCamPosition = camPos;
  for (Transform* t : backgroundTiles) t->Translate({-cameraShift.x * paralaxFactor, 0.0f, 0.0f});
}

// --- a line of pictures ------------------------------------------------------------------------------

void BackgroundSprite::Initialize() {
  // Must run before SizeX() is used. Without a renderer the width is 0 and the next picture lands
  // on the same spot.
  ThisTransform = &transform();
  ThisRenderer = GetComponentInChildren<SpriteRenderer>(true);
  sizeX = ThisRenderer ? ThisRenderer->GetBounds().size().x : 0.0f;
}

// Makes one picture per list entry, but draws each at random, so a name may appear twice and
// another not at all. Any camera set before is replaced by the main one.
void ScrolableSpriteBackground::Start() {
  cameraTransform = MainCameraObject();
  Vector3 at = transform().position() + Vector3{0.0f, verticalOffset, 0.0f};
  for (size_t i = 0; i < backgroundSprites.size(); ++i) {
    const std::string& name =
        backgroundSprites[static_cast<size_t>(Random::Range(0, static_cast<int>(backgroundSprites.size())))];
    GameObject* go = world().Instantiate(name, at, 0.0f, &transform());
    BackgroundSprite* sprite = go ? go->GetComponent<BackgroundSprite>() : nullptr;
    if (!sprite) {
      Log::Error("road: background picture '", name, "' has no BackgroundSprite");
      if (go) world().Destroy(go);
      continue;
    }
    sprite->Initialize();
    generatedSprites.push_back(sprite);
    // Advances only after a success, so a failed picture leaves no gap. Widths of 20 and 30 put
    // the pictures at 0, 20 and 50.
    at.x += sprite->SizeX();
  }
}

void ScrolableSpriteBackground::Recycle(float camX) {
  if (generatedSprites.size() < 2) return;
  BackgroundSprite* first = generatedSprites.front();
  BackgroundSprite* last = generatedSprites.back();
  if (camX < first->ThisTransform->position().x + triggerDistance) {
    // A picture's position is its left end in this row, so going left it steps back by its own
    // width. Going right, below, the distance is the width of the picture it follows.
    last->ThisTransform->SetPosition(first->ThisTransform->position() - Vector3{last->SizeX(), 0.0f, 0.0f});
    std::rotate(generatedSprites.rbegin(), generatedSprites.rbegin() + 1, generatedSprites.rend());
  }
  first = generatedSprites.front();
  last = generatedSprites.back();
  if (camX > last->ThisTransform->position().x - triggerDistance) {
    first->ThisTransform->SetPosition(last->ThisTransform->position() + Vector3{last->SizeX(), 0.0f, 0.0f});
    std::rotate(generatedSprites.begin(), generatedSprites.begin() + 1, generatedSprites.end());
  }
}

void ScrolableSpriteBackground::FixedUpdate() {
  GameObject* cam = cameraTransform.Get();
  if (!cam || generatedSprites.empty()) return;
  Vector2 camPos = cam->transform().position().xy();
  Recycle(camPos.x);
  cameraShift = camPos - previousCamPosition;
  previousCamPosition = camPos;
  IRoadFollower* car = model.Get();
  // Fixed before the car is looked up, so heights start to follow on the step after the car is
  // found.
  bool follow = car != nullptr;
  if (!car && PlayerCarSource) model = PlayerCarSource();
  float road = follow ? car->RoadHeight() : 0.0f;
  // With offset 2, road 3, camera height 8 and factor 0.1 the target is 2 + 3 + 0.5 = 5.5.
  float target = verticalOffset + road + (camPos.y - road) * verticalParalaxFactor;
  // At 10 each step closes a tenth of the remaining gap, so 4.5 moves to 4.6 for a target of 5.5.
  // Zero or less jumps straight to the target.
  float k = verticalSmooth > 0.0f ? 1.0f / verticalSmooth : 1.0f;
  for (BackgroundSprite* s : generatedSprites) {
    Vector3 p = s->ThisTransform->position();
    p.x += cameraShift.x * horizontalParalaxFactor;
    if (follow) p.y = Mathf::Lerp(p.y, target, k);
    s->ThisTransform->SetPosition(p);
  }
}

// --- a background tile -------------------------------------------------------------------------------

void BackgroundTile::Initialize() {
  ThisTransform = &transform();
  FixOutlineEnds();
  // The width is the x distance between the tile's two local ends.
  SizeX = LocalEndPosition.x - LocalStartPosition.x;
  BuildSurface();
}

}  // namespace road
