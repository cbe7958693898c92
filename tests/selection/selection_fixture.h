// A world with the game's shell and the selection scenes registered, stepped at 60 frames a second.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/services/services.h"
#include "selection/selection_scenes.h"
#include "shell/scene_transition_controll.h"
#include "shell/session_data.h"
#include "shell/shell_scenes.h"

namespace selection_test {

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::RegisterScenes();
    selection::RegisterScenes();
    shell::SessionData::Reset();
    platform::Registry::RegisterScene("Empty", [](platform::World& w) { w.CreateGameObject("thing"); });
    // Stand-ins for the vehicles and the garage and road drivers the choice preloads.
    auto stub = [](const std::string& name) {
      if (!platform::Registry::HasTemplate(name))
        platform::Registry::RegisterTemplate(name, [](platform::GameObject&) {});
    };
    for (int i = 0; i < 25; ++i) stub("GarageCar_" + std::string(shell::Name(static_cast<shell::CarType>(i))));
    for (const char* d : {"Brom", "Pellin", "Mother", "Oska"}) {
      for (const char* kind : {"GarageCharacter_", "GarageMotoCharacter_", "RoadDriver_", "RoadMotoDriver_"}) {
        stub(std::string(kind) + d);
      }
    }
    world.LoadScene("Empty");
  }
  void TearDown() override {
    shell::SessionData::Reset();
    platform::Services::ResetToLocal();
  }
  // Loads a scene through the switcher and runs until it has started.
  void Enter(const char* scene) {
    shell::SceneTransitionControll::Instance()->SwitchScene(std::string(scene));
    for (int i = 0; i < 200 && (world.IsLoading() || !shell::SceneTransitionControll::Instance()->loadIsComplete);
         ++i) {
      Frames(1);
    }
    Frames(2);
    ASSERT_EQ(world.ActiveSceneName(), scene);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  platform::World world;
};

}  // namespace selection_test
