// Skeletons on scene objects: stepping with the frame, bones in world space, replacing the data,
// drawing through the renderer (pixels read back from the offscreen device), split drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "anim_test_util.h"
#include "platform/anim/bone_follower.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// An arm: root, then "arm" 1 unit right of it, turning 90 degrees over 1 s in "raise".
// Two slots on the arm: a big back square (4 x 4) and a small front square (1 x 1).
constexpr const char* kArm = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
  "slots": [
    {"name": "back", "bone": "arm", "attachment": "big"},
    {"name": "front", "bone": "arm", "attachment": "small", "color": "0000FF"}
  ],
  "skins": {
    "original": {
      "back": {"big": {"image": "white.svg", "width": 4, "height": 4}},
      "front": {"small": {"image": "white.svg", "width": 1, "height": 1}}
    },
    "tinted": {"back": {"big": {"image": "white.svg", "width": 4, "height": 4, "color": "FF0000"}}}
  },
  "animations": {
    "raise": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "slide": {"bones": {"root": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 10}]}}}
  }
})";

std::shared_ptr<SkeletonData> ArmData() {
  auto data = ParseQuiet(kArm);
  // A solid white texture stands in for the image file.
  for (SkeletonImage& img : data->images) img.texture = Texture::Create(8, 8, {255, 255, 255, 255});
  return data;
}

class SkeletonObjectTest : public ::testing::Test {
 protected:
  World world;
  std::shared_ptr<SkeletonData> data = ArmData();
  SkeletonAnimation* Make(Vector3 at = {}) {
    GameObject* go = world.CreateGameObject("figure");
    go->transform().SetPosition(at);
    auto* anim = go->AddComponent<SkeletonAnimation>();
    anim->Initialize(data);
    anim->state().defaultMix = 0.0f;
    return anim;
  }
};

TEST_F(SkeletonObjectTest, FramesStepTheAnimationAndBonesAreInWorldSpace) {
  SkeletonAnimation* anim = Make({5, 2, 0});
  anim->transform().SetLocalScale({2, 2, 1});
  anim->transform().SetLocalRotation(90);
  anim->SetAnimation("raise", false);
  anim->timeScale = 0.5f;
  for (int i = 0; i < 10; ++i) world.Frame(0.1f);  // 1 s at half speed: 45 degrees
  EXPECT_NEAR(anim->state().GetCurrent()->AnimationTime(), 0.5f, 1e-4);
  // The arm's origin: (1, 0) in skeleton space, scaled 2 and turned 90: (0, 2) from (5, 2).
  Vector3 p = anim->GetBoneWorldPosition("arm");
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 4, 1e-4);
  EXPECT_NEAR(anim->GetBoneWorldRotation("arm"), 135, 1e-3);
  // A point in the bone's space: 1 along the arm, 2 units in the world.
  Vector3 tip = anim->GetBoneWorldPosition("arm", {1, 0});
  EXPECT_NEAR(tip.x, 5 + 2 * std::cos(135 * kDeg), 1e-4);
  EXPECT_NEAR(tip.y, 4 + 2 * std::sin(135 * kDeg), 1e-4);
  // An unknown bone answers with the object's position.
  EXPECT_EQ(anim->GetBoneWorldPosition("tail").x, 5);
  EXPECT_EQ(anim->FindBone("tail"), nullptr);
}

TEST_F(SkeletonObjectTest, GameTimeScaleAppliesUnlessUnscaled) {
  SkeletonAnimation* scaled = Make();
  SkeletonAnimation* unscaled = Make();
  unscaled->unscaledTime = true;
  scaled->SetAnimation("raise", true);
  unscaled->SetAnimation("raise", true);
  world.time().timeScale = 0.0f;
  for (int i = 0; i < 5; ++i) world.Frame(0.1f);
  EXPECT_FLOAT_EQ(scaled->state().GetCurrent()->TrackTime(), 0.0f);
  EXPECT_NEAR(unscaled->state().GetCurrent()->TrackTime(), 0.5f, 1e-4);
}

TEST_F(SkeletonObjectTest, ReplacingTheDataStartsAfreshAndKeepsSubscriptions) {
  SkeletonAnimation* anim = Make();
  int completes = 0;
  anim->state().onComplete += [&](TrackEntry&) { ++completes; };
  anim->SetAnimation("raise", true);
  anim->SetSkin("tinted");
  world.Frame(0.5f);
  auto other = ParseQuiet(R"({"bones": [{"name": "root"}, {"name": "hand", "parent": "root", "y": 3}],
    "animations": {"clap": {"bones": {"hand": {"translate": [{"time": 0}, {"time": 0.25, "y": 1}]}}}}})");
  anim->Initialize(other);
  EXPECT_EQ(anim->CurrentAnimationName(), "");
  EXPECT_FALSE(anim->HasAnimation("raise"));
  EXPECT_EQ(anim->FindBone("arm"), nullptr);
  EXPECT_NEAR(anim->GetBoneWorldPosition("hand").y, 3, 1e-5) << "the new setup pose";
  EXPECT_EQ(anim->SkinName(), "") << "the new data has no skins";
  anim->SetAnimation("clap", false);
  world.Frame(0.3f);
  EXPECT_EQ(completes, 1);
  EXPECT_NEAR(anim->GetBoneWorldPosition("hand").y, 4, 1e-5);
}

TEST_F(SkeletonObjectTest, ListenerMayReplaceTheDataWhileEventsAreRaised) {
  SkeletonAnimation* anim = Make();
  auto other = ParseQuiet(R"({"bones": [{"name": "root"}],
    "animations": {"nod": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1, "angle": 10}]}}}}})");
  int stateCompletes = 0;
  anim->state().onComplete += [&](TrackEntry&) { ++stateCompletes; };
  TrackEntry* e = anim->SetAnimation("raise", true);
  e->onComplete += [&](TrackEntry&) { anim->Initialize(other); };
  anim->Step(3.5f);  // three passes due in one step; the first one swaps the data
  EXPECT_EQ(stateCompletes, 0) << "events of the old data are dropped";
  EXPECT_TRUE(anim->HasAnimation("nod"));
  EXPECT_EQ(anim->CurrentAnimationName(), "");
  anim->SetAnimation("nod", false);
  anim->Step(2.0f);
  EXPECT_EQ(stateCompletes, 1);
  EXPECT_NEAR(anim->skeleton().FindBone("root")->rotation, 10, 1e-4);
}

TEST_F(SkeletonObjectTest, StartingAnimationAndInitialSkinApplyAtInitialisation) {
  GameObject* go = world.CreateGameObject("figure");
  auto* anim = go->AddComponent<SkeletonAnimation>();
  anim->initialSkinName = "tinted";
  anim->startingAnimation = "raise";
  anim->Initialize(data);
  EXPECT_EQ(anim->CurrentAnimationName(), "raise");
  EXPECT_EQ(anim->SkinName(), "tinted");
  // An initial skin the data lacks leaves the default one.
  anim->initialSkinName = "nope";
  anim->Initialize(data);
  EXPECT_EQ(anim->SkinName(), "original");
  EXPECT_FALSE(anim->SetSkin("nope"));
  EXPECT_EQ(anim->SkinName(), "original");
}

TEST_F(SkeletonObjectTest, BoneFollowerRidesTheBoneAfterThePose) {
  SkeletonAnimation* anim = Make({1, 1, 0});
  anim->SetAnimation("slide", false);
  GameObject* cup = world.CreateGameObject("cup");
  auto* follow = cup->AddComponent<BoneFollower>();
  follow->SetBone(anim, "arm");
  EXPECT_TRUE(follow->valid());
  world.Frame(0.25f);
  world.Frame(0.25f);
  EXPECT_NEAR(cup->transform().position().x, 1 + 5 + 1, 1e-4);
  EXPECT_NEAR(cup->transform().position().y, 1, 1e-4);
  follow->boneName = "nothing";
  EXPECT_FALSE(follow->valid());
  world.Frame(0.25f);
  EXPECT_NEAR(cup->transform().position().x, 7, 1e-4) << "an unknown bone leaves it where it is";
}

// Drawing: a 100 x 100 offscreen screen, a camera showing 10 x 10 units around the origin.
class SkeletonDrawTest : public SkeletonObjectTest {
 protected:
  void SetUp() override {
    if (!RenderDevice::OpenOffscreen(100, 100)) GTEST_SKIP() << "no offscreen renderer";
    GameObject* cam = world.CreateGameObject("camera");
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = Color::black();
    renderer = &world.GetSubsystem<Renderer2D>();
    renderer->autoPresent = false;
  }
  void TearDown() override { RenderDevice::Close(); }
  Color32 At(Vector2 world) {
    renderer->Render();
    Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return renderer->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  static bool Near(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
  }
  Camera* camera = nullptr;
  Renderer2D* renderer = nullptr;
};

const Color32 kWhite{255, 255, 255, 255}, kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlack{0, 0, 0, 255};

TEST_F(SkeletonDrawTest, DrawsAttachmentsOnTheirBonesTintedBySlotAndSkin) {
  SkeletonAnimation* anim = Make({-1, 0, 0});  // the arm bone at the origin
  EXPECT_TRUE(Near(At({0, 0}), kBlue)) << "the front slot's colour tints it";
  EXPECT_TRUE(Near(At({1.5f, 1.5f}), kWhite)) << "the back square shows around it";
  EXPECT_TRUE(Near(At({2.5f, 0}), kBlack)) << "nothing outside the squares";
  anim->SetSkin("tinted");
  EXPECT_TRUE(Near(At({1.5f, 1.5f}), kRed)) << "the skin's attachment carries its own colour";
  EXPECT_TRUE(Near(At({0, 0}), kBlue)) << "a slot the skin leaves out keeps the default's";
  // Posing moves the pictures: "slide" carries the root 4 units right at 0.4 s.
  anim->SetAnimation("slide", false);
  anim->Step(0.4f);
  EXPECT_TRUE(Near(At({4, 0}), kBlue));
  EXPECT_TRUE(Near(At({0, 0}), kBlack));
  Bounds b = anim->GetBounds();
  EXPECT_NEAR(b.center.x, 4, 1e-3);
  EXPECT_NEAR(b.extents.x, 2, 1e-3);
  anim->tint = Color(1, 1, 1, 0);
  anim->Step(0);
  EXPECT_TRUE(Near(At({4, 0}), kBlack)) << "a transparent tint hides the skeleton";
}

TEST_F(SkeletonDrawTest, SplitDrawsTheTwoPartsAroundAnotherObject) {
  SkeletonAnimation* anim = Make({-1, 0, 0});
  // A green 2 x 2 sprite drawn above the skeleton's sorting order.
  auto tex = Texture::Create(2, 2, {0, 255, 0, 255});
  GameObject* middle = world.CreateGameObject("bike");
  auto* sr = middle->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(tex, {0.5f, 0.5f}, 1.0f);
  sr->sortingOrder = 1;
  EXPECT_TRUE(Near(At({0, 0}), kGreen)) << "one mesh: all of the skeleton under the sprite";
  EXPECT_TRUE(Near(At({1.5f, 1.5f}), kWhite));

  SkeletonSplit split = anim->Split("front");
  ASSERT_TRUE(split);
  EXPECT_EQ(split.back->firstSlot, 0);
  EXPECT_EQ(split.back->endSlot, 1);
  EXPECT_EQ(split.front->firstSlot, 1);
  split.back->sortingOrder = 0;
  split.front->sortingOrder = 2;
  EXPECT_TRUE(Near(At({0, 0}), kBlue)) << "the front part over the sprite";
  EXPECT_TRUE(Near(At({0.75f, 0.75f}), kGreen)) << "the sprite over the back part";
  EXPECT_TRUE(Near(At({1.5f, 1.5f}), kWhite)) << "the back part where the sprite is not";

  LogCapture log;
  EXPECT_FALSE(anim->Split("saddle"));
  EXPECT_EQ(log.errors.size(), 1u);
  world.Frame(0.0f);  // the old parts go at the end of the frame
  EXPECT_TRUE(Near(At({0, 0}), kGreen)) << "unsplit, it draws as one mesh again";
}

TEST_F(SkeletonDrawTest, GraphicDrawsOnItsCanvas) {
  GameObject* canvasGo = world.CreateGameObject("canvas");
  canvasGo->AddComponent<RectTransform>();
  auto* canvas = canvasGo->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  RectTransform* rt = CreateUIElement("driver", &canvasGo->transform());
  rt->anchoredPosition = {-30, 0};  // the pivot 30 pixels left of the screen's centre: (20, 50)
  auto* g = rt->gameObject().AddComponent<SkeletonGraphic>();
  g->scale = 10.0f;
  g->Initialize(data);
  renderer->Render();
  // The arm at 1 unit = 10 pixels right of the pivot: the front square is 10 pixels wide there.
  EXPECT_TRUE(Near(renderer->ReadPixel(30, 50), kBlue)) << int(renderer->ReadPixel(30, 50).b);
  EXPECT_TRUE(Near(renderer->ReadPixel(30 + 15, 50 + 15), kWhite));
  EXPECT_TRUE(Near(renderer->ReadPixel(30 + 25, 50), kBlack));
  Vector3 arm = g->GetBoneWorldPosition("arm");
  EXPECT_NEAR(arm.x, 30, 1e-3);
  EXPECT_NEAR(arm.y, 50, 1e-3);
  // The canvas's colour and the graphic's own colour tint it.
  g->color = Color(1, 0, 0, 1);
  renderer->Render();
  EXPECT_TRUE(Near(renderer->ReadPixel(30 + 15, 50 + 15), kRed));
  EXPECT_TRUE(Near(renderer->ReadPixel(30, 50), kBlack)) << "blue times red";
  // It steps with the frame like the world's skeletons.
  g->SetAnimation("raise", false);
  world.Frame(0.25f);
  world.Frame(0.25f);
  EXPECT_NEAR(g->state().GetCurrent()->AnimationTime(), 0.5f, 1e-4);
}

}  // namespace
}  // namespace platform
