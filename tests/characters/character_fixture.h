// A world of its own for the characters' tests: frames of a fixed length (one physics step per
// frame by default), a main camera, and characters made from the project's rigs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "characters/road_character.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace characters::testing {

using platform::Vector2;
using platform::Vector3;

class CharacterWorld : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;  // one physics step per frame

  void SetUp() override { world.time().fixedDeltaTime = kDt; }

  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
  // Runs frames until pred holds or the time is up; returns the game time it took.
  template <typename F>
  float RunUntil(F pred, float maxSeconds, float dt = kDt) {
    float t = 0.0f;
    while (!pred() && t < maxSeconds) {
      world.Frame(dt);
      t += dt;
    }
    return t;
  }

  platform::Camera* AddCamera(Vector3 at = {0.0f, 0.0f, -10.0f}, float size = 5.0f) {
    platform::GameObject* go = world.CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition(at);
    auto* cam = go->AddComponent<platform::Camera>();
    cam->orthographicSize = size;
    return cam;
  }

  // A character with the rig of that name ("" for none), standing at `at`.
  RoadCharacter* AddCharacter(const std::string& rig, Vector3 at = {}) {
    platform::GameObject* go = world.CreateGameObject(rig.empty() ? "Nobody" : rig);
    go->transform().SetPosition(at);
    if (!rig.empty()) {
      auto* skel = go->AddComponent<platform::SkeletonAnimation>();
      skel->skeletonData = platform::LoadSkeletonNow("skeletons/" + rig + "/" + rig + ".skeleton.json");
      skel->startingAnimation = "idle";
      EXPECT_TRUE(skel->skeletonData) << rig;
    }
    auto* c = go->AddComponent<RoadCharacter>();
    c->cloudPrefab.clear();
    return c;
  }

  platform::World world;
};

}  // namespace characters::testing
