// A world with an offscreen software render device and a camera, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace platform::testing {

// Compares red, green and blue each on its own and ignores alpha. With the default tolerance a
// channel of 247 still matches 255, while 246 does not.
inline bool Near(Color32 a, Color32 b, int tol = 8) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::string Str(Color32 c) { return StrCat("(", int(c.r), ",", int(c.g), ",", int(c.b), ",", int(c.a), ")"); }

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;
  static constexpr Color32 kBackground{20, 40, 60, 255};

  void SetUp() override {
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // the device opens, as SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // A failure here leaves SetUp at once with the pointers below still null; gtest then skips the
    // test body but still runs TearDown.
    ASSERT_TRUE(RenderDevice::OpenOffscreen(kWidth, kHeight));
    world = std::make_unique<World>();
    world->MakeCurrent();
    GameObject* go = world->CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    camera = go->AddComponent<Camera>();
    camera->orthographicSize = 4.5f;  // 9 units high, 16 wide: 20 pixels per unit
    camera->backgroundColor = kBackground.ToColor();
    renderer = &world->GetSubsystem<Renderer2D>();
    renderer->autoPresent = false;
  }
  void TearDown() override {
    // The world goes before the device, so its objects are destroyed while the device is still
    // open. `camera` and `renderer` point into the world and dangle from here on.
    world.reset();
    RenderDevice::Close();
  }

  // A sprite of one colour, size units wide and high (20 pixels per unit).
  static std::shared_ptr<Sprite> Solid(Color32 c, float w = 1.0f, float h = 1.0f) {
    // The casts cut fractions off, so a side under 0.05 units would give zero pixels; 0.4 units
    // gives 8.
    auto tex = Texture::Create(static_cast<int>(w * 20), static_cast<int>(h * 20), c);
    return Sprite::Create(tex, {0.5f, 0.5f}, 20.0f);
  }
  SpriteRenderer* AddSprite(const char* name, Vector2 pos, std::shared_ptr<Sprite> s, int order = 0) {
    GameObject* go = world->CreateGameObject(name);
    go->transform().SetPosition(pos);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = std::move(s);
    r->sortingOrder = order;
    return r;
  }
  void Frame() { world->Frame(1.0f / 60.0f); }
  // The pixel under a world point.
  Color32 At(Vector2 worldPoint) {
    // Uses the camera as it is now, so moving it after Frame() looks up the wrong pixel. With the
    // camera as SetUp leaves it, (3, 3) lands at 160 + 60 = 220 across and 90 + 60 = 150 up.
    Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return renderer->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  std::unique_ptr<World> world;
  Camera* camera = nullptr;
  Renderer2D* renderer = nullptr;
};

}  // namespace platform::testing
