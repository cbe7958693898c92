// The speech cloud: made on the scene's main canvas, following its character, showing a text, a
// picture or a button, and going with its character.
#include "character_fixture.h"
#include "characters/character_cloud.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/ui_kit.h"

namespace characters::testing {
namespace {

// Checks the speech cloud through the character that owns it: a test sets the cloud fields on a
// RoadCharacter, calls ActivateCloud or DeactivateCloud, and reads the state of the cloud object.
// The cloud is made in the first frame that Talker runs, so a canvas tagged MainCanvas has to
// exist before Talker is called. Positions are compared on the screen, the camera's projection of
// a world point against the cloud's laid-out pivot.
class CloudTest : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    RegisterCloudTemplate();
    cam = AddCamera();
  }
  RoadCharacter* Talker(Vector3 at) {
    RoadCharacter* c = AddCharacter("", at);
    // AddCharacter clears the prefab name, so it is set again here, before the frame that makes
    // the cloud.
    c->cloudPrefab = "CharacterCloud";
    Frames(1);  // the cloud is made before the first frame
    return c;
  }
  // Where the cloud's pivot is on the screen, from its laid-out corners.
  Vector2 CloudScreenPivot(CharacterCloud* cloud) {
    auto* rt = cloud->GetComponent<platform::RectTransform>();
    // The layout is forced first, so that the corners below show the cloud's present place and
    // scale.
    rt->canvas()->ForceUpdateLayout();
    Vector2 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite each other, so their difference is the size. A box 200 by 100
    // with corner 0 at (300, 400) and pivot (0.5, 0) gives (400, 400).
    Vector2 size = corners[2] - corners[0];
    return corners[0] + Vector2{size.x * rt->pivot.x, size.y * rt->pivot.y};
  }
  Vector2 ScreenOf(Vector3 w) {
    Vector3 s = cam->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  platform::Camera* cam = nullptr;
};

TEST_F(CloudTest, NoMainCanvasMeansNoCloud) {
  RoadCharacter* c = Talker({0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(c->Cloud);
  c->CloudText = "Hi";
  c->ActivateCloud();  // harmless
  c->DeactivateCloud();
  c->SetCloudOffsetAndScale({0.0f, 2.0f}, 2.0f);
}

TEST_F(CloudTest, FollowsItsCharacterOnTheScreen) {
  platform::Canvas* canvas = shell::UiKit::CreateCanvas(world, "MainCanvas");
  canvas->gameObject().tag = "MainCanvas";
  RoadCharacter* c = Talker({1.0f, -1.0f, 0.0f});
  ASSERT_TRUE(c->Cloud);
  CharacterCloud* cloud = c->Cloud.Get();
  EXPECT_FALSE(cloud->gameObject().activeSelf()) << "hidden until asked";
  c->ActivateCloud();
  Frames(1);
  Vector2 expect = ScreenOf({1.0f, 0.0f, 0.0f});  // offset (0, 1)
  Vector2 at = CloudScreenPivot(cloud);
  EXPECT_NEAR(at.x, expect.x, 1.0f);
  EXPECT_NEAR(at.y, expect.y, 1.0f);
  c->transform().SetPosition({-2.0f, 1.5f, 0.0f});
  c->SetCloudOffsetAndScale({0.5f, 2.0f}, 1.5f);
  Frames(1);
  // The offset is added unscaled: -2 + 0.5 = -1.5 and 1.5 + 2 = 3.5. The scale of 1.5 changes the
  // cloud's size and leaves its distance from the character alone.
  expect = ScreenOf({-1.5f, 3.5f, 0.0f});
  at = CloudScreenPivot(cloud);
  EXPECT_NEAR(at.x, expect.x, 1.0f);
  EXPECT_NEAR(at.y, expect.y, 1.0f);
  EXPECT_FLOAT_EQ(cloud->transform().localScale().x, 1.5f);
  // The cloud goes with its character.
  platform::Ref<CharacterCloud> weak(cloud);
  world.Destroy(&c->gameObject());
  Frames(1);
  EXPECT_FALSE(weak);
}

TEST_F(CloudTest, ContentsShowAndHide) {
  platform::Canvas* canvas = shell::UiKit::CreateCanvas(world, "MainCanvas");
  canvas->gameObject().tag = "MainCanvas";
  RoadCharacter* c = Talker({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(c->Cloud);
  CharacterCloud* cloud = c->Cloud.Get();
  int taps = 0;
  c->CloudText = "Three!";
  c->CloudSprite = shell::UiKit::LoadSprite("ui/coin_5.svg");
  c->CloudAction = [&] { ++taps; };
  c->ActivateCloud();
  EXPECT_TRUE(cloud->gameObject().activeSelf());
  EXPECT_TRUE(cloud->cloudText->gameObject().activeSelf());
  EXPECT_EQ(cloud->cloudText->text, "Three!");
  EXPECT_TRUE(cloud->cloudImage->gameObject().activeSelf());
  ASSERT_TRUE(cloud->button->enabled());
  cloud->button->Press();
  EXPECT_EQ(taps, 1);
  // None hides each element and disables the button.
  c->CloudText.clear();
  c->CloudSprite = nullptr;
  c->CloudAction = nullptr;
  // The cloud is already showing; calling ActivateCloud again is what applies the changed fields.
  c->ActivateCloud();
  EXPECT_FALSE(cloud->cloudText->gameObject().activeSelf());
  EXPECT_FALSE(cloud->cloudImage->gameObject().activeSelf());
  EXPECT_FALSE(cloud->button->enabled());
  cloud->button->Press();
  EXPECT_EQ(taps, 1);
  c->DeactivateCloud();
  EXPECT_FALSE(cloud->gameObject().activeSelf());
}

}  // namespace
}  // namespace characters::testing
