// Scrolling backgrounds: the ring of copies, recycling, parallax and following the road's height.
#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "road/scrollable_background.h"
#include "road_fixture.h"

namespace road::testing {
namespace {

// A picture w units wide whose x is its left edge (pivot at the lower left).
std::shared_ptr<platform::Sprite> Picture(float w) {
  // Ten pixels per unit here match the 10.0f given to the sprite: w = 30 makes a texture 300
  // pixels wide, shown 30 units wide.
  auto tex = platform::Texture::Create(static_cast<int>(w * 10), 10, platform::Color32{100, 200, 100, 255});
  return platform::Sprite::Create(tex, {0.0f, 0.0f}, 10.0f);
}

void RegisterPicture(const std::string& name, float w, bool lineUp) {
  // Templates stay registered from one test to the next, so the first registration of a name wins.
  // A name must therefore keep the same width and lineUp everywhere it is used.
  if (platform::Registry::HasTemplate(name)) return;
  // Both values are captured by copy because the lambda runs later, when a copy of the template is
  // made.
  platform::Registry::RegisterTemplate(name, [w, lineUp](platform::GameObject& go) {
    go.AddComponent<platform::SpriteRenderer>()->sprite = Picture(w);
    // The sprite line works with BackgroundSprite components, while the picture repeater's
    // templates do without one.
    if (lineUp) go.AddComponent<BackgroundSprite>();
  });
}

class BackgroundTest : public RoadTest {
 protected:
  // The base fixture is set up first, and the camera then exists before a test builds its
  // background.
  void SetUp() override {
    RoadTest::SetUp();
    camera = Root("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<platform::Camera>();
  }
  std::vector<float> Xs(const std::vector<platform::Transform*>& ts) {
    std::vector<float> out;
    for (auto* t : ts) out.push_back(t->position().x);
    return out;
  }
  platform::GameObject* camera = nullptr;
};

TEST_F(BackgroundTest, PictureRepeaterRecyclesTheCopyLeftBehind) {
  RegisterPicture("Bg30", 30.0f, false);
  // Built the way a scene builds it, so that its Awake sees the fields.
  ScrollableBackground* bg = nullptr;
  world->Construct([&] {
    bg = Root("Background")->AddComponent<ScrollableBackground>();
    bg->backgroundTemplate = "Bg30";
    bg->paralaxFactor = 0.0f;  // recycling alone
  });
  ASSERT_FLOAT_EQ(bg->spriteWidth, 30.0f);
  ASSERT_EQ(Xs(bg->backgroundTiles), (std::vector<float>{-30.0f, 0.0f, 30.0f}));
  EXPECT_FLOAT_EQ(bg->backgroundTiles[0]->position().y, 2.0f);
  // At 20 the camera has moved far enough for the leftmost copy to jump over the whole ring: -30
  // plus three widths of 30 is 60.
  camera->transform().SetPosition({20.0f, 0.0f, 0.0f});
  bg->Update();
  EXPECT_EQ(Xs(bg->backgroundTiles), (std::vector<float>{0.0f, 30.0f, 60.0f}));
  // The way back is the mirror image: the copy at 60 jumps three widths to the left and lands at
  // -30.
  camera->transform().SetPosition({-20.0f, 0.0f, 0.0f});
  bg->Update();
  EXPECT_EQ(Xs(bg->backgroundTiles), (std::vector<float>{-30.0f, 0.0f, 30.0f}));
}

TEST_F(BackgroundTest, PictureRepeaterMovesAgainstTheCamera) {
  RegisterPicture("Bg30", 30.0f, false);
  ScrollableBackground* bg = nullptr;
  world->Construct([&] {
    bg = Root("Background")->AddComponent<ScrollableBackground>();
    bg->backgroundTemplate = "Bg30";
    bg->paralaxFactor = 0.5f;
    bg->tilesNum = 3;
  });
  // With tilesNum at 3 the ring holds five copies, laid out from -60 to 60 before the first
  // update.
  ASSERT_EQ(bg->backgroundTiles.size(), 5u);
  camera->transform().SetPosition({4.0f, 1.0f, 0.0f});
  bg->Update();  // the first shift is the camera's whole position
  EXPECT_EQ(bg->cameraShift, Vector2(4.0f, 1.0f));
  EXPECT_EQ(Xs(bg->backgroundTiles), (std::vector<float>{-62.0f, -32.0f, -2.0f, 28.0f, 58.0f}));
  // From the second update on, the shift is the difference from the last camera position: 6 - 4 =
  // 2, times 0.5, moves each copy 1 to the left.
  camera->transform().SetPosition({6.0f, 1.0f, 0.0f});
  bg->Update();
  EXPECT_EQ(Xs(bg->backgroundTiles), (std::vector<float>{-63.0f, -33.0f, -3.0f, 27.0f, 57.0f}));
}

TEST_F(BackgroundTest, SpriteLineMakesOneCopyPerEntryAndFollowsTheRoad) {
  RegisterPicture("LineA", 100.0f, true);
  RegisterPicture("LineB", 100.0f, true);
  platform::GameObject* go = Root("Line");
  auto* line = go->AddComponent<ScrolableSpriteBackground>();
  line->backgroundSprites = {"LineA", "LineB", "LineA", "LineA"};
  line->verticalOffset = 1.0f;
  line->horizontalParalaxFactor = 0.5f;
  line->verticalParalaxFactor = 0.5f;
  line->verticalSmooth = 2.0f;
  // Start is called by hand once the fields are set, since it builds the copies from them.
  line->Start();
  ASSERT_EQ(line->generatedSprites.size(), 4u);  // draws may repeat: still four
  float x = 0.0f;
  for (BackgroundSprite* s : line->generatedSprites) {
    EXPECT_FLOAT_EQ(s->ThisTransform->position().x, x);
    EXPECT_FLOAT_EQ(s->ThisTransform->position().y, 1.0f);
    // Adding up the widths checks that each copy begins where the one before it ends: 0, 100, 200,
    // 300.
    x += s->SizeX();
  }

  // No car yet: only sideways, with the camera.
  ScrolableSpriteBackground::PlayerCarSource = nullptr;
  camera->transform().SetPosition({150.0f, 4.0f, 0.0f});
  line->FixedUpdate();  // between the trigger distances: no recycling
  // Here the factor moves the line along with the camera, 150 * 0.5 = 75, whereas the picture
  // repeater moves against it.
  EXPECT_FLOAT_EQ(line->generatedSprites[0]->ThisTransform->position().x, 75.0f);
  // The camera's height of 4 has no effect while there is no car.
  EXPECT_FLOAT_EQ(line->generatedSprites[0]->ThisTransform->position().y, 1.0f);

  // With a car the line eases towards offset + road + (camera - road) * factor.
  auto* car = Root("Car")->AddComponent<FakeCar>();
  car->road = 2.0f;
  // The source is a function that hands out the car, so the line can pick it up during a
  // FixedUpdate after Start.
  ScrolableSpriteBackground::PlayerCarSource = [car]() -> IRoadFollower* { return car; };
  line->FixedUpdate();  // takes the car; height unchanged this step
  EXPECT_FLOAT_EQ(line->generatedSprites[0]->ThisTransform->position().y, 1.0f);
  line->FixedUpdate();  // target 1 + 2 + (4 - 2) * 0.5 = 4; half way from 1
  EXPECT_FLOAT_EQ(line->generatedSprites[0]->ThisTransform->position().y, 2.5f);
  // The source is static and its lambda holds a raw pointer to this test's car, so it must be
  // cleared before another test runs a line.
  ScrolableSpriteBackground::PlayerCarSource = nullptr;
}

TEST_F(BackgroundTest, SpriteLineRecyclesPastItsTriggerDistance) {
  RegisterPicture("Line40", 40.0f, true);
  platform::GameObject* go = Root("Line");
  auto* line = go->AddComponent<ScrolableSpriteBackground>();
  line->backgroundSprites.assign(5, "Line40");  // 0 .. 200
  // A factor of zero stops the sideways drift, so any change of position below comes from
  // recycling.
  line->horizontalParalaxFactor = 0.0f;
  line->Start();
  auto xs = [&] {
    std::vector<float> out;
    for (auto* s : line->generatedSprites) out.push_back(s->ThisTransform->position().x);
    return out;
  };
  camera->transform().SetPosition({100.0f, 0.0f, 0.0f});
  line->FixedUpdate();  // 0 + 50 < 100 < 160 - 50: nothing moves
  EXPECT_EQ(xs(), (std::vector<float>{0, 40, 80, 120, 160}));
  // 115 is past 160 - 50 = 110, so the copy at 0 moves behind the last one, to 160 + 40 = 200.
  camera->transform().SetPosition({115.0f, 0.0f, 0.0f});
  line->FixedUpdate();
  EXPECT_EQ(xs(), (std::vector<float>{40, 80, 120, 160, 200}));
  // The first copy now stands at 40, and 60 is below 40 + 50 = 90, so the copy at 200 returns to
  // 40 - 40 = 0.
  camera->transform().SetPosition({60.0f, 0.0f, 0.0f});
  line->FixedUpdate();
  EXPECT_EQ(xs(), (std::vector<float>{0, 40, 80, 120, 160}));
}

TEST_F(RoadTest, BackgroundTileMeasuresItsWidthNotItsPath) {
  platform::GameObject* go = Root();
  auto* tile = go->AddComponent<BackgroundTile>();
  auto* shape = go->AddComponent<platform::SpriteShapeRenderer>();
  // The outline starts at x = 2 instead of 0, so a width taken from the largest x alone would give
  // 27 and fail.
  for (Vector2 p : {Vector2{2, 0}, Vector2{2, 5}, Vector2{10, 6}, Vector2{27, 5}, Vector2{27, 0}})
    shape->spline.AddPoint(p);
  tile->Initialize();
  EXPECT_FLOAT_EQ(tile->SizeX, 25.0f);
  // The straight pieces of this outline add up to only about 35, so the 100 is not measured from
  // it.
  EXPECT_FLOAT_EQ(tile->PathLength, 100.0f);
  EXPECT_EQ(tile->ThisTransform, &go->transform());
  // Initialize also edits the spline: the first point keeps its x and drops from y = 0 to -35.
  EXPECT_EQ(shape->spline.GetPosition(0), Vector2(2.0f, -35.0f));
}

}  // namespace
}  // namespace road::testing
