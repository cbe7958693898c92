/*
 * Steps a World frame by frame and compares particle counts, positions, velocities and colours
 * with values worked out by hand. The fixture's Make gives a system a fixed seed, a very long life
 * and no steady emission, so a test switches on just what it measures. Systems either start by
 * themselves in the first frame or have playOnAwake turned off and are driven by Emit or Play.
 * Later tests add child systems, colliders and callbacks, and the last one draws to an offscreen
 * device and reads pixels back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

// Ten frames make one second, so the frame counts below read as tenths of a second.
constexpr float kDt = 0.1f;

class ParticleTest : public ::testing::Test {
 protected:
  // Callers go on configuring the returned system, playOnAwake included, and must do so before the
  // first frame, when it would start. The world owns the object.
  ParticleSystem* Make(const char* name, Vector3 at = {}) {
    GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->randomSeed = 42;
    ps->main.startLifetime = 100.0f;
    ps->emission.rateOverTime = 0.0f;
    return ps;
  }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
  World world;
};

TEST_F(ParticleTest, PoolNeverExceedsItsMaximum) {
  ParticleSystem* ps = Make("spray");
  ps->main.maxParticles = 50;
  // This is 100 particles per frame, and the burst adds 80, so the limit of 50 is already reached
  // in the first frame.
  ps->emission.rateOverTime = 1000.0f;
  ps->emission.bursts.push_back(ParticleBurst(0.0f, 80));
  int most = 0;
  for (int i = 0; i < 20; ++i) {
    world.Frame(kDt);
    // The peak is tracked after each frame, since the final count alone would miss a passing
    // overshoot.
    most = std::max(most, ps->particleCount());
  }
  EXPECT_EQ(most, 50);
  EXPECT_EQ(ps->particleCount(), 50);
  // A smaller pool set later takes effect at once.
  ps->main.maxParticles = 10;
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, RateAndBurstsEmitTheRightCounts) {
  ParticleSystem* ps = Make("fireworks");
  ps->main.duration = 1.0f;
  ps->main.looping = true;
  ps->emission.bursts.push_back(ParticleBurst(0.0f, 30));
  ps->emission.bursts.push_back(ParticleBurst(0.5f, 10, 3, 0.1f));  // at 0.5, 0.6 and 0.7
  struct Step {
    int frames;
    int expected;
  };
  // Frames of 0.1 s: the first frame covers 0..0.1.
  // A burst fires in the frame that reaches its time; the next cycle starts after 1 s.
  const Step steps[] = {{1, 30}, {4, 40}, {1, 50}, {1, 60}, {3, 60}, {1, 90}, {5, 110}};
  for (const auto& s : steps) {
    Frames(s.frames);
    EXPECT_EQ(ps->particleCount(), s.expected) << "at " << world.time().time;
  }

  ParticleSystem* steady = Make("steady");
  steady->emission.rateOverTime = 25.0f;
  Frames(10);
  // 25 per second for one second; the tolerance of 1 allows for a fraction not yet emitted. The
  // multiplier then lowers the rate to 10 per second, hence 35.
  EXPECT_NEAR(steady->particleCount(), 25, 1);
  steady->emission.rateMultiplier = 0.4f;
  Frames(10);
  EXPECT_NEAR(steady->particleCount(), 35, 1);
}

TEST_F(ParticleTest, NonLoopingSystemStopsEmittingAfterItsDuration) {
  ParticleSystem* ps = Make("puff");
  ps->main.duration = 0.5f;
  ps->main.looping = false;
  ps->main.startLifetime = 1.0f;
  ps->emission.rateOverTime = 20.0f;
  Frames(5);
  EXPECT_EQ(ps->particleCount(), 10);
  // Emission is over, but the system counts as playing until its last particle has died.
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  Frames(4);
  EXPECT_EQ(ps->particleCount(), 10);  // a particle ages from the frame it was emitted in
  // Two particles come per frame. The last pair, from frame 5, reaches its full second in frame
  // 14.
  Frames(5);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  // Play starts a finished system afresh: 20 per second gives 2 in the first frame.
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleTest, LifetimesEndParticlesOnTime) {
  ParticleSystem* ps = Make("dust");
  ps->main.playOnAwake = false;
  ps->main.startLifetime = MinMaxCurve(1.0f, 2.0f);
  ps->Emit(40);
  EXPECT_EQ(ps->particleCount(), 40);
  // The checks fall at 0.9, 1.5 and 2.1 s. Staying off 1.0 and 2.0 keeps rounding in the summed
  // frame times from deciding the result.
  Frames(9);
  EXPECT_EQ(ps->particleCount(), 40);  // none shorter than 1 s
  Frames(6);
  EXPECT_GT(ps->particleCount(), 0);  // some longer than 1.5 s
  EXPECT_LT(ps->particleCount(), 40);
  Frames(6);
  EXPECT_EQ(ps->particleCount(), 0);  // none longer than 2 s
}

TEST_F(ParticleTest, StopEndsEmissionOnlyAndClearEndsEverything) {
  ParticleSystem* ps = Make("water");
  ps->emission.rateOverTime = 50.0f;
  ps->main.startLifetime = 1.0f;
  Frames(5);
  int before = ps->particleCount();
  EXPECT_GT(before, 20);
  EXPECT_TRUE(ps->isEmitting());
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  // The oldest particle is now at most 0.7 s old, short of its 1 s life, so the count can change
  // only if something new is emitted.
  Frames(2);
  EXPECT_EQ(ps->particleCount(), before);  // still flying, none new
  Frames(10);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  Frames(2);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  // Clear removes the live particles but leaves emission running; deactivating the object is what
  // stops the system.
  EXPECT_TRUE(ps->isEmitting());
  ps->gameObject().SetActive(false);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, ChildSystemsFollowTheirParent) {
  ParticleSystem* rocket = Make("firework");
  rocket->main.playOnAwake = false;
  rocket->emission.bursts.push_back(ParticleBurst(0.0f, 5));
  GameObject* sparkGo = world.CreateGameObject("sparks", &rocket->transform());
  // The smoke hangs below the sparks, not the rocket, so the calls on the rocket have to reach a
  // grandchild.
  GameObject* smokeGo = world.CreateGameObject("smoke", &sparkGo->transform());
  for (GameObject* go : {sparkGo, smokeGo}) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 100.0f;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back(ParticleBurst(0.0f, 7));
  }
  auto* sparks = sparkGo->GetComponent<ParticleSystem>();
  auto* smoke = smokeGo->GetComponent<ParticleSystem>();
  // With playOnAwake off these frames must start nothing, which makes the counts after Play exact.
  Frames(2);
  EXPECT_FALSE(rocket->IsAlive());
  // Play and Stop take in the whole subtree unless told otherwise, so each system fires its burst
  // at time 0.
  rocket->Play();
  Frames(1);
  EXPECT_EQ(rocket->particleCount(), 5);
  EXPECT_EQ(sparks->particleCount(), 7);
  EXPECT_EQ(smoke->particleCount(), 7);
  rocket->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(smoke->particleCount(), 0);
  EXPECT_FALSE(rocket->IsAlive());
  sparks->Play(false);  // alone
  Frames(1);
  EXPECT_EQ(sparks->particleCount(), 7);
  EXPECT_EQ(smoke->particleCount(), 0);
  // The rocket has no particles of its own; it counts as alive through the sparks, and
  // IsAlive(false) leaves children out.
  EXPECT_TRUE(rocket->IsAlive());
  EXPECT_FALSE(rocket->IsAlive(false));
}

TEST_F(ParticleTest, SpeedDirectionGravityAndSimulationSpace) {
  ParticleSystem* ps = Make("jet", {10, 0, 0});
  ps->main.playOnAwake = false;
  ps->main.startSpeed = 4.0f;
  ps->shape.direction = 0.0f;  // to the right
  ps->shape.angle = 0.0f;
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->Emit(1);
  // 0.5 s at 4 units per second is 2 units, from 10 to 12.
  Frames(5);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(ps->particles()[0].position.x, 12.0f, 1e-4f);
  // World particles stay behind when the system moves.
  ps->transform().SetPosition({0, 0, 0});
  // The particle flies on from 12 to 14; had it followed the system's move of -10 it would be at
  // 4.
  Frames(5);
  EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, 14.0f, 1e-4f);
  ps->Clear();

  // Local particles move with it.
  ps->main.simulationSpace = ParticleSimulationSpace::Local;
  ps->Emit(1);
  Frames(5);
  ps->transform().SetPosition({0, 5, 0});
  Frames(1);
  // Local positions are relative to the system, so they are read through WorldPosition. Six frames
  // of 0.4 give x = 2.4, and y = 5 comes from the move alone.
  EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, 2.4f, 1e-4f);
  EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).y, 5.0f, 1e-4f);
  ps->Clear();

  // Gravity pulls at the physics gravity times the modifier.
  ps->transform().SetPosition({0, 0, 0});
  ps->main.startSpeed = 0.0f;
  ps->main.gravityModifier = 0.5f;
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->Emit(1);
  Frames(10);
  EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
  // 4.905 / 2 is about 2.45. Moving in steps of 0.1 s shifts that by up to about 0.25 either way,
  // so the bounds are wide.
  EXPECT_LT(ps->particles()[0].position.y, -2.0f);
  EXPECT_GT(ps->particles()[0].position.y, -3.0f);  // about half g t^2 / 2
}

TEST_F(ParticleTest, ConeAndLifetimeColourAndSize) {
  ParticleSystem* ps = Make("cone");
  ps->main.playOnAwake = false;
  ps->shape.direction = 90.0f;
  // The angle opens to both sides of the direction: 90 - 30 = 60 up to 90 + 30 = 120 degrees.
  ps->shape.angle = 30.0f;
  ps->main.startLifetime = 1.0f;
  ps->sizeOverLifetime.enabled = true;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Gradient::TwoColors(Color::white(), Color::red().WithAlpha(0.0f));
  // The lifetime curve scales the start size, so at half life the size is 2 * 0.5 = 1.
  ps->main.startSize = 2.0f;
  ps->Emit(200);
  Frames(5);
  for (int i = 0; i < ps->particleCount(); ++i) {
    const Particle& p = ps->particles()[i];
    float deg = Vector2::SignedAngle(Vector2::right(), p.velocity);
    EXPECT_GE(deg, 60.0f - 1e-3f);
    EXPECT_LE(deg, 120.0f + 1e-3f);
    EXPECT_NEAR(p.size, 1.0f, 1e-4f);  // halfway through life on a 1 -> 0 curve
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
  }
}

TEST_F(ParticleTest, CollisionsReportTheColliderHit) {
  GameObject* wall = world.CreateGameObject("flame");
  wall->transform().SetPosition({5, 0, 0});
  wall->SetLayer(3);
  auto* box = wall->AddComponent<BoxCollider2D>(Vector2{1, 4});
  // Particles hit trigger colliders as well, so the box need not be solid.
  box->SetIsTrigger(true);
  // Sits on the collider's object and is told of each hit in addition to the system's own
  // listeners.
  struct Receiver : Component, ParticleCollisionReceiver {
    int hits = 0;
    void OnParticleCollision(const ParticleCollisionEvent&) override { ++hits; }
  };
  auto* receiver = wall->AddComponent<Receiver>();

  ParticleSystem* ps = Make("hose");
  ps->main.playOnAwake = false;
  ps->main.startSpeed = 10.0f;
  ps->shape.direction = 0.0f;
  ps->shape.angle = 0.0f;
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->collision.enabled = true;
  // A bit mask of layers: bit 3 matches the wall's layer 3.
  ps->collision.collidesWith = 1u << 3;
  std::vector<Collider2D*> seen;
  std::vector<float> hitX;
  ps->onParticleCollision.AddListener([&](const ParticleCollisionEvent& e) {
    seen.push_back(e.collider);
    hitX.push_back(e.intersection.x);
  });
  ps->Emit(5);
  // A particle flies 1 unit per frame and the wall's left side is at 5 - 0.5 = 4.5, so the hit
  // falls in the fifth frame, between 4 and 5.
  Frames(3);
  EXPECT_TRUE(seen.empty());  // 3 units flown
  Frames(2);
  ASSERT_EQ(seen.size(), 5u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], box);
    EXPECT_NEAR(hitX[i], 4.5f, 1e-3f);  // the box's left side
  }
  EXPECT_EQ(receiver->hits, 5);
  EXPECT_EQ(ps->particleCount(), 0);  // the whole life lost on a hit

  // Other layers are not hit; bouncing keeps the particle.
  ps->collision.collidesWith = 1u << 4;
  ps->Emit(1);
  // Ten units of flight take the particle right through the wall, so a hit would have been
  // reported.
  Frames(10);
  EXPECT_EQ(seen.size(), 5u);
  ps->Clear();
  ps->collision.collidesWith = 1u << 3;
  ps->collision.lifetimeLoss = 0.0f;
  ps->collision.bounce = 0.5f;
  ps->Emit(1);
  Frames(5);
  ASSERT_EQ(ps->particleCount(), 1);
  // Just one more report: the particle bouncing away does not count as hitting again.
  EXPECT_EQ(seen.size(), 6u);
  // The speed of 10 is reversed and halved by the bounce.
  EXPECT_NEAR(ps->particles()[0].velocity.x, -5.0f, 1e-3f);
  EXPECT_LT(ps->particles()[0].position.x, 4.5f);

  // A receiver that destroys the collider's object mid-report is safe.
  ps->Clear();
  ps->collision.lifetimeLoss = 1.0f;
  // The earlier listener goes first, so that only the destroying one runs.
  ps->onParticleCollision.RemoveAllListeners();
  ps->onParticleCollision.AddListener(
      [&](const ParticleCollisionEvent& e) { world.Destroy(&e.collider->gameObject()); });
  // The three arrive in the same frame, so later reports concern an object already handed to
  // Destroy.
  ps->Emit(3);
  Frames(6);
  // With a life of 100 s the particles can be gone only because each one's hit was still handled.
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleDrawing, QuadsDrawInTheirColourWhereTheParticlesAre) {
  // Must come before the device opens, as SDL reads the variable when it starts video. The final 0
  // keeps a driver that is already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!RenderDevice::OpenOffscreen(320, 180)) GTEST_SKIP() << "no offscreen device";
  {
    // The inner block ends the world, with its renderer and textures, before the device is closed.
    World world;
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 4.5f;  // 20 pixels per unit
    cam->backgroundColor = Color::black();
    auto& renderer = world.GetSubsystem<Renderer2D>();
    renderer.autoPresent = false;

    GameObject* go = world.CreateGameObject("sparks");
    go->transform().SetPosition({3, 0, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 1.0f;
    ps->main.startLifetime = 10.0f;
    ps->main.startColor = Color::red();
    // A white picture lets the start colour show unchanged.
    ps->renderer.sprite = Sprite::Create(Texture::Create(8, 8, Color32(255, 255, 255, 255)));
    ps->Emit(3);
    world.Frame(kDt);
    renderer.Render();
    Color32 at = renderer.ReadPixel(160 + 60, 90);  // x = 3 units right of the centre
    EXPECT_GT(at.r, 200);
    EXPECT_LT(at.g, 40);
    // The mirrored spot, x = -3, has no particles and must still show the black background.
    Color32 off = renderer.ReadPixel(160 - 60, 90);
    EXPECT_LT(off.r, 40);
    EXPECT_GT(ps->GetBounds().extents.x, 0.3f);
  }
  RenderDevice::Close();
}

}  // namespace
}  // namespace platform
