// Counts heap allocations to check that emitters in the steady state allocate nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"

#include "support/allocation_counter.h"

namespace platform {
namespace {

TEST(ParticleAllocations, SteadyStateAllocatesNothing) {
  if (!testsupport::CountsAllocations()) GTEST_SKIP() << "allocations are not counted under the sanitizer";
  World world;
  GameObject* wall = world.CreateGameObject("wall");
  // The wall's near side is at x = 2.5. At 6 units per second a particle flying straight gets
  // there in about 0.42 s, within the shortest life of 0.5 s.
  wall->transform().SetPosition({3, 0, 0});
  wall->AddComponent<BoxCollider2D>(Vector2{1, 10});
  GameObject* go = world.CreateGameObject("hose");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->randomSeed = 5;
  ps->main.maxParticles = 200;
  ps->main.startLifetime = MinMaxCurve(0.5f, 1.5f);
  ps->main.startSpeed = 6.0f;
  ps->main.gravityModifier = 0.2f;
  ps->shape.direction = 0.0f;
  ps->emission.rateOverTime = 300.0f;
  ps->emission.bursts.push_back(ParticleBurst(0.0f, 40, 0, 0.5f));
  ps->sizeOverLifetime.enabled = true;
  ps->colorOverLifetime.enabled = true;
  ps->collision.enabled = true;
  int hits = 0;
  int* counter = &hits;
  ps->onParticleCollision.AddListener([counter](const ParticleCollisionEvent&) { ++*counter; });
  ps->Play();
  // Two seconds outlast the longest life of 1.5 s, so particles have been emitted, have hit the
  // wall and have died before counting starts. Anything allocated on first use is then already in
  // place.
  for (int i = 0; i < 120; ++i) ps->Simulate(1.0f / 60.0f);
  long before = testsupport::Allocations();
  for (int i = 0; i < 300; ++i) ps->Simulate(1.0f / 60.0f);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  // These two checks show that the system was really busy; an idle one would also allocate
  // nothing.
  EXPECT_GT(hits, 100);
  EXPECT_GT(ps->particleCount(), 50);
}

}  // namespace
}  // namespace platform
