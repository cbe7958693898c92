/*
 * Steps a World frame by frame and checks how virtual cameras steer one output camera through a
 * CameraBrain. The fixture builds the output object, then tests add virtual cameras, change their
 * priorities, run frames and read the result from the brain's transform and the Camera. CameraRig
 * reports a new live camera right after a priority change, while the tests read the brain's active
 * camera, blend state and output only after a frame has run. The rendering test at the end uses
 * its own World and an offscreen device, and checks real pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

#include <cstdlib>

namespace platform {
namespace {

// At 0.1 s a frame, ten frames make one second, so five frames are half of a one-second blend.
constexpr float kDt = 0.1f;

class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    GameObject* go = world.CreateGameObject("Main Camera");
    camera = go->AddComponent<Camera>();
    // Fixes the view's shape: with orthographic size 5 the view is 10 units high and 20 wide. The
    // framing test counts on these numbers.
    camera->SetAspect(2.0f);
    brain = go->AddComponent<CameraBrain>();
  }
  // Equal default priorities produce ties on purpose. A test that passes 0 keeps that camera in
  // the background until it raises the priority itself.
  VirtualCamera* MakeVcam(const char* name, Vector3 at, float size = 5.0f, int priority = 10) {
    GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition(at);
    auto* v = go->AddComponent<VirtualCamera>();
    v->lens.orthographicSize = size;
    v->SetPriority(priority);
    return v;
  }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
  Vector3 Out() const { return brain->transform().position(); }

  World world;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndTiesGoToTheMostRecent) {
  VirtualCamera* a = MakeVcam("a", {0, 0, 0});
  VirtualCamera* b = MakeVcam("b", {10, 0, 0});
  CameraRig& rig = world.GetSubsystem<CameraRig>();
  EXPECT_EQ(rig.LiveCamera(), b);  // same priority, enabled later
  a->SetPriority(11);
  EXPECT_EQ(rig.LiveCamera(), a);
  a->SetPriority(10);  // lowered back to a tie: a was raised last, so it keeps the view
  EXPECT_EQ(rig.LiveCamera(), a);
  b->SetPriority(20);
  EXPECT_EQ(rig.LiveCamera(), b);
  b->SetPriority(0);  // the stop's camera goes idle
  EXPECT_EQ(rig.LiveCamera(), a);
  b->SetPriority(20);
  // Deactivating the object takes the camera out of the choice although its priority of 20 stays
  // set, so reactivating it is enough to win the view back.
  b->gameObject().SetActive(false);
  EXPECT_EQ(rig.LiveCamera(), a);
  b->gameObject().SetActive(true);
  EXPECT_EQ(rig.LiveCamera(), b);
  EXPECT_TRUE(b->IsLive());
  EXPECT_FALSE(a->IsLive());

  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  world.Destroy(&b->gameObject());
  // The brain needs a frame to notice the loss. It then moves to the remaining camera and holds no
  // pointer to the destroyed one.
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(CameraRigTest, FirstCameraIsACutAndLaterChangesBlendPositionAndSize) {
  brain->defaultBlend = {CameraBlendDefinition::Style::Linear, 1.0f};
  VirtualCamera* a = MakeVcam("a", {0, 0, 0}, 5.0f);
  // Priority 0 keeps b idle at first, so the first frame has to show a, at once and without a
  // blend.
  VirtualCamera* b = MakeVcam("b", {10, 4, 0}, 10.0f, 0);
  Frames(1);
  EXPECT_EQ(Out(), Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
  EXPECT_FALSE(brain->IsBlending());

  b->SetPriority(20);
  // The frame right after the change already counts towards the blend: 5 x 0.1 s of 1 s is 0.5.
  // Halfway from (0, 0) to (10, 4) is (5, 2), and halfway from size 5 to 10 is 7.5.
  Frames(5);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_NEAR(brain->BlendProgress(), 0.5f, 1e-4f);
  EXPECT_NEAR(Out().x, 5.0f, 1e-3f);
  EXPECT_NEAR(Out().y, 2.0f, 1e-3f);
  EXPECT_NEAR(camera->orthographicSize, 7.5f, 1e-3f);
  Frames(5);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Out(), Vector3(10, 4, 0));
  EXPECT_FLOAT_EQ(camera->orthographicSize, 10.0f);
  (void)a;
}

TEST_F(CameraRigTest, BlendStylesAndCustomPairs) {
  brain->defaultBlend = {CameraBlendDefinition::Style::EaseInOut, 1.0f};
  // The exact pair is listed beside an entry for any source with the same target, so the lookups
  // below show which of the two wins.
  brain->customBlends.push_back({"a", "c", {CameraBlendDefinition::Style::Cut, 0.0f}});
  brain->customBlends.push_back({"", "c", {CameraBlendDefinition::Style::Linear, 2.0f}});
  VirtualCamera* a = MakeVcam("a", {0, 0, 0});
  VirtualCamera* b = MakeVcam("b", {8, 0, 0}, 5.0f, 0);
  VirtualCamera* c = MakeVcam("c", {-8, 0, 0}, 5.0f, 0);
  EXPECT_EQ(brain->BlendBetween(a, c).style, CameraBlendDefinition::Style::Cut);  // the exact pair
  EXPECT_EQ(brain->BlendBetween(b, c).time, 2.0f);                                // any -> c
  // Direction matters: both entries have c as their target, so c to b matches neither and gets the
  // default.
  EXPECT_EQ(brain->BlendBetween(c, b).style, CameraBlendDefinition::Style::EaseInOut);
  Frames(1);
  b->SetPriority(20);
  Frames(3);  // 0.3 s into an ease-in-out
  // Progress is 0.3 of one second. InOutSine gives (1 - cos(0.3 pi)) / 2, about 0.206, so x is
  // about 1.65, where a linear blend would be at 2.4.
  float expected = 8.0f * Easing::Evaluate(Ease::InOutSine, 0.3f);
  EXPECT_NEAR(Out().x, expected, 1e-3f);
  Frames(10);
  EXPECT_EQ(Out().x, 8.0f);
  b->SetPriority(0);  // back to a, blending
  // Ten frames finish the one-second blend back to a, so the next change starts from a at rest and
  // is looked up as the pair a, c.
  Frames(10);
  c->SetPriority(30);  // a -> c is a cut
  Frames(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Out().x, -8.0f);
}

TEST_F(CameraRigTest, BlendSurvivesItsSourceGoingAwayAndRestartsFromMidBlend) {
  brain->defaultBlend = {CameraBlendDefinition::Style::Linear, 1.0f};
  VirtualCamera* a = MakeVcam("a", {0, 0, 0});
  VirtualCamera* b = MakeVcam("b", {10, 0, 0}, 5.0f, 0);
  VirtualCamera* c = MakeVcam("c", {0, 10, 0}, 5.0f, 0);
  Frames(1);
  b->SetPriority(20);
  Frames(5);
  ASSERT_NEAR(Out().x, 5.0f, 1e-3f);
  // A new change mid-blend starts from where the view is.
  c->SetPriority(30);
  // The view was at (5, 0) when c took over. Halfway from there to (0, 10) is (2.5, 5); a blend
  // restarted from b's own position would give (5, 5).
  Frames(5);
  EXPECT_NEAR(Out().x, 2.5f, 1e-3f);
  EXPECT_NEAR(Out().y, 5.0f, 1e-3f);
  // The source of a blend may be destroyed: the blend goes on from its last state.
  Frames(10);
  // The view now rests at c, (0, 10). Two frames before c is destroyed and three after it make
  // half a second, and halfway to b at (10, 0) is (5, 5).
  b->SetPriority(40);
  Frames(2);
  world.Destroy(&c->gameObject());
  Frames(3);
  EXPECT_NEAR(Out().x, 5.0f, 1e-3f);
  EXPECT_NEAR(Out().y, 5.0f, 1e-3f);
  (void)a;
}

TEST_F(CameraRigTest, FramingSnapsThenKeepsTheTargetInItsDeadZone) {
  GameObject* car = world.CreateGameObject("car");
  VirtualCamera* v = MakeVcam("follow", {50, 50, -10});
  auto* framing = v->gameObject().AddComponent<CameraFraming>();
  framing->screenX = 0.5f;
  framing->screenY = 0.7f;
  framing->deadZoneWidth = 0.2f;  // view is 20 x 10 units: the dead zone is 4 units wide
  // Without damping, the whole correction happens within one frame, so each check below needs a
  // single step.
  framing->xDamping = framing->yDamping = 0.0f;
  v->SetFollow(&car->transform());
  // The first frame ignores the dead zone. Merely bringing the car to the zone's edge from x = 50
  // would leave the camera at x = 2, not 0.
  Frames(1);
  // Snapped: the car at 70% of the height, so the camera sits 2 units below it.
  EXPECT_NEAR(v->transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(v->transform().position().y, -2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(v->transform().position().z, -10.0f);
  EXPECT_FLOAT_EQ(v->lens.aspect, 2.0f);  // taken from the output camera
  EXPECT_FLOAT_EQ(v->lens.HalfWidth(), 10.0f);
  // Screen y grows upwards: the car is 2 units above the centre of a view 10 units high, which
  // gives 0.5 + 0.2.
  EXPECT_NEAR(framing->ScreenPointOf(car->transform().position(), v->transform().position(), 5.0f, 2.0f).y, 0.7f,
              1e-5f);

  car->transform().SetPosition({1.5f, 0, 0});  // inside the dead zone
  Frames(1);
  EXPECT_NEAR(v->transform().position().x, 0.0f, 1e-4f);
  car->transform().SetPosition({3.0f, 0, 0});  // 1 unit past its edge
  Frames(1);
  EXPECT_NEAR(v->transform().position().x, 1.0f, 1e-4f);
  // With the camera at x = 1 the dead zone's left edge is at -1. The car at -3 is 2 units past it,
  // so the camera moves by 2, to -1.
  car->transform().SetPosition({-3.0f, 0, 0});
  Frames(1);
  EXPECT_NEAR(v->transform().position().x, -1.0f, 1e-4f);
  EXPECT_NEAR(Out().x, -1.0f, 1e-4f);
  // A followed object that goes away leaves the camera where it was.
  world.Destroy(car);
  Frames(2);
  EXPECT_EQ(v->follow(), nullptr);
  EXPECT_NEAR(v->transform().position().x, -1.0f, 1e-4f);
}

TEST_F(CameraRigTest, DampingClosesTheGapOverItsTime) {
  GameObject* car = world.CreateGameObject("car");
  VirtualCamera* v = MakeVcam("follow", {0, 0, 0});
  auto* framing = v->gameObject().AddComponent<CameraFraming>();
  framing->xDamping = 1.0f;
  framing->yDamping = 0.0f;
  v->SetFollow(&car->transform());
  // Lets the initial snap happen while the car is at the origin, so that the later move is damped
  // and starts from 0.
  Frames(1);
  car->transform().SetPosition({10, 3, 0});
  Frames(5);
  // 99% of a gap closes in the damping time, so 90% in half of it.
  EXPECT_NEAR(v->transform().position().x, 9.0f, 1e-3f);
  EXPECT_NEAR(v->transform().position().y, 3.0f, 1e-4f);  // no damping on y
  // After the full second 1% of the original 10 units is left, hence 9.9.
  Frames(5);
  EXPECT_NEAR(v->transform().position().x, 9.9f, 1e-3f);
  // Steps of any size close the same gap in the same time.
  car->transform().SetPosition({20, 3, 0});
  // One long step over a gap of 20 - 9.9 = 10.1. The share left is 0.01^0.3, about 0.25, so the
  // camera ends near 17.46.
  Frames(1, 0.3f);
  EXPECT_NEAR(v->transform().position().x, 9.9f + 10.1f * (1.0f - std::pow(0.01f, 0.3f)), 1e-3f);
}

TEST_F(CameraRigTest, NoiseIsDeterministicSmoothAndScaledByItsGains) {
  // Each run gets a fresh World, so the seed and the gain are the only differences between the
  // sequences.
  auto run = [&](uint32_t seed, float gain) {
    World w;
    GameObject* go = w.CreateGameObject("v");
    auto* v = go->AddComponent<VirtualCamera>();
    CameraNoise* n = v->GetOrAddNoise();
    EXPECT_EQ(v->GetOrAddNoise(), n);
    n->seed = seed;
    n->amplitudeGain = gain;
    std::vector<Vector3> offsets;
    for (int i = 0; i < 30; ++i) {
      w.Frame(1.0f / 60.0f);
      // The object stays at the origin, so the position in the state is the noise offset itself.
      offsets.push_back(v->state().position);
    }
    return offsets;
  };
  auto a = run(1, 1.0f), b = run(1, 1.0f), c = run(2, 1.0f), d = run(1, 2.0f), z = run(1, 0.0f);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  float biggest = 0.0f, biggestStep = 0.0f;
  for (size_t i = 0; i < a.size(); ++i) {
    // The gain is a plain factor: twice the gain gives twice the offset at the same moment, and a
    // gain of 0 gives none.
    EXPECT_NEAR(d[i].x, 2.0f * a[i].x, 1e-5f);
    EXPECT_EQ(z[i], Vector3());
    biggest = std::max(biggest, a[i].Magnitude());
    if (i > 0) biggestStep = std::max(biggestStep, Vector3::Distance(a[i], a[i - 1]));
  }
  EXPECT_GT(biggest, 0.02f);
  EXPECT_LT(biggest, 0.8f);         // within the profile's amplitudes
  EXPECT_LT(biggestStep, biggest);  // smooth: no jumps from frame to frame

  for (double t = 0.0; t < 5.0; t += 0.37) {
    EXPECT_LE(std::fabs(CameraNoise::Noise1D(t, 9)), 1.0f);
    // A tiny step in time may change the value only slightly, which rules out jumps between
    // neighbouring samples.
    EXPECT_NEAR(CameraNoise::Noise1D(t, 9), CameraNoise::Noise1D(t + 1e-4, 9), 1e-3f);
  }
  EXPECT_EQ(CameraNoise::Noise1D(3.0, 9), 0.0f);
}

TEST_F(CameraRigTest, NoiseAddedAtRunTimeShakesTheOutputOnly) {
  VirtualCamera* v = MakeVcam("v", {2, 3, 0});
  Frames(1);
  EXPECT_EQ(Out(), Vector3(2, 3, 0));
  VirtualCamera* live = brain->ActiveVirtualCamera();
  ASSERT_EQ(live, v);
  CameraNoise* noise = live->GetOrAddNoise();
  noise->frequencyGain = 1.0f;
  noise->amplitudeGain = 1.0f;
  float moved = 0.0f;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    moved = std::max(moved, Vector3::Distance(Out(), {2, 3, 0}));
    EXPECT_EQ(v->transform().position(), Vector3(2, 3, 0));  // the virtual camera stays put
  }
  EXPECT_GT(moved, 0.01f);
  // The shake is not accumulated in the output, so one frame without it puts position and rotation
  // back exactly.
  noise->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Out(), Vector3(2, 3, 0));
  EXPECT_FLOAT_EQ(brain->transform().rotation(), 0.0f);
}

TEST(CameraRigRendering, TheLiveVirtualCameraDecidesWhatIsDrawn) {
  // The last argument, 0, keeps a video driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!RenderDevice::OpenOffscreen(160, 90)) GTEST_SKIP() << "no offscreen device";
  {
    World world;
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color::black();
    camGo->AddComponent<CameraBrain>()->defaultBlend.style = CameraBlendDefinition::Style::Cut;
    auto& renderer = world.GetSubsystem<Renderer2D>();
    renderer.autoPresent = false;
    // A red square far to the right; a green one far up.
    auto square = [&](Vector3 at, Color32 c) {
      GameObject* go = world.CreateGameObject("square");
      go->transform().SetPosition(at);
      go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Texture::Create(20, 20, c), {0.5f, 0.5f}, 10.0f);
    };
    // At 160 x 90 a view of size 3 reaches 3 units up and down and about 5.3 sideways, so with the
    // squares 40 units from the origin on different axes no view shows both.
    square({40, 0, 0}, Color32(255, 0, 0, 255));
    square({0, 40, 0}, Color32(0, 255, 0, 255));
    auto vcam = [&](Vector3 at, float size, int priority) {
      GameObject* go = world.CreateGameObject("vcam");
      go->transform().SetPosition(at);
      auto* v = go->AddComponent<VirtualCamera>();
      v->lens.orthographicSize = size;
      v->SetPriority(priority);
      return v;
    };
    VirtualCamera* right = vcam({40, 0, 0}, 3.0f, 10);
    VirtualCamera* up = vcam({0, 40, 0}, 3.0f, 5);
    world.Frame(0.1f);
    renderer.Render();
    // (80, 45) is the middle of the 160 x 90 image, where the live camera's own position is drawn.
    Color32 c = renderer.ReadPixel(80, 45);
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 40);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3.0f);
    up->SetPriority(20);
    // One frame is enough because the default blend is a cut; a timed blend would still be on its
    // way between the squares.
    world.Frame(0.1f);
    renderer.Render();
    c = renderer.ReadPixel(80, 45);
    EXPECT_GT(c.g, 200);
    EXPECT_LT(c.r, 40);
    (void)right;
  }
  // Comes after the inner block, so the World and its renderer are gone before the device closes.
  RenderDevice::Close();
}

}  // namespace
}  // namespace platform
