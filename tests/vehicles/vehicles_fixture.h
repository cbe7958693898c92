// A world of its own for the vehicle tests: a flat road on layer 8 and cars built by hand (a box
// chassis on wheels with sprung axles and a ground trigger under each wheel), with their sounds
// recorded instead of played.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "vehicles/car_audio.h"
#include "vehicles/car_model.h"

namespace vehicles::testing {

using platform::GameObject;
using platform::Rigidbody2D;
using platform::Vector2;
using platform::Vector3;
using shell::SoundType;

// Gives each test a fresh current world and routes CarAudio into a recorder, so that tests can ask
// which sounds were started, are looping or had their pitch changed. A test lays a Road, builds a
// Car on it and moves time on with Frames; nothing advances by itself. The recorder belongs to the
// fixture, so TearDown uninstalls it before the world goes.
class RecordedAudio : public ICarAudio {
 public:
  std::array<int, shell::kSoundTypeCount> plays{};
  std::array<bool, shell::kSoundTypeCount> playing{};
  std::array<float, shell::kSoundTypeCount> pitch{};
  std::vector<shell::CharVoiceType> voices;

  void PlaySound(SoundType s, bool isLoop) override {
    ++plays[I(s)];
    // Only loops count as playing, since a recorded sound has no length. A one-shot raises the
    // count but reads as not playing.
    playing[I(s)] = isLoop;
  }
  void StopSound(SoundType s) override { playing[I(s)] = false; }
  bool SoundIsPlaying(SoundType s) const override { return playing[I(s)]; }
  void SetSoundPitch(SoundType s, float p) override { pitch[I(s)] = p; }
  void PlayCharVoice(shell::CharacterType, shell::CharVoiceType v) override { voices.push_back(v); }
  // A recorded voice ends at once, so it never holds back the next one.
  bool CharVoiceIsPlaying(shell::CharVoiceType) const override { return false; }
  int Plays(SoundType s) const { return plays[I(s)]; }
  bool Playing(SoundType s) const { return playing[I(s)]; }
  float Pitch(SoundType s) const { return pitch[I(s)]; }

 private:
  // The arrays are indexed without a bounds check, so the value must be below kSoundTypeCount.
  static size_t I(SoundType s) { return static_cast<size_t>(s); }
};

class VehiclesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    // Chassis and wheels share this layer and overlap: the box starts 0.2 above the axles while
    // the wheels reach 0.5. Contacts within the layer are therefore off, which also lets cars pass
    // through each other.
    platform::Physics2D::SetLayerCollision(kCarLayer, kCarLayer, false);
    CarAudio::Install(&audio);
  }
  void TearDown() override {
    CarAudio::Install(nullptr);
    world.reset();
  }

  GameObject* Road(float y = 0.0f) {
    GameObject* go = world->CreateGameObject("Road");
    go->SetLayer(kRoadLayer);
    go->AddComponent<platform::EdgeCollider2D>(std::vector<Vector2>{{-500.0f, y}, {500.0f, y}});
    return go;
  }

  // A chassis width wide on `wheels` wheels of radius 0.5, its axles at pos.
  CarModel* Car(Vector2 pos = {0.0f, 0.55f}, int wheels = 2, float width = 4.0f) {
    CarModel* model = nullptr;
    world->Construct([&] {
      GameObject* body = world->CreateGameObject("Car");
      body->SetLayer(kCarLayer);
      body->transform().SetPosition({pos.x, pos.y, 0.0f});
      auto* rb = body->AddComponent<Rigidbody2D>();
      rb->SetMass(100.0f);
      body->AddComponent<platform::BoxCollider2D>(Vector2{width, 1.2f}, Vector2{0.0f, 0.8f});
      model = body->AddComponent<CarModel>();
      model->body = rb;
      for (int i = 0; i < wheels; ++i) {
        // Spreads the wheels over 70% of the width: at width 4, two wheels stand at -1.4 and 1.4,
        // and a third would go at 0. A single wheel is handled apart, as wheels - 1 would divide
        // by zero.
        float x =
            wheels == 1 ? 0.0f : -width * 0.35f + width * 0.7f * static_cast<float>(i) / static_cast<float>(wheels - 1);
        GameObject* w = world->CreateGameObject("Wheel" + std::to_string(i), &body->transform());
        w->SetLayer(kCarLayer);
        w->transform().SetLocalPosition({x, 0.0f, 0.0f});
        auto* wrb = w->AddComponent<Rigidbody2D>();
        wrb->SetMass(10.0f);
        w->AddComponent<platform::CircleCollider2D>(0.5f);
        auto* joint = body->AddComponent<platform::WheelJoint2D>();
        // Must match the wheel's local position, or the joint would pull the wheel away from its
        // place.
        joint->SetAnchor({x, 0.0f});
        joint->SetConnectedBody(wrb);
        joint->SetSuspension({8.0f, 1.0f, 90.0f});
        model->activeWheels.push_back(wrb);
        GameObject* t = world->CreateGameObject("Trigger" + std::to_string(i), &body->transform());
        t->SetLayer(kCarLayer);
        // Centred 0.45 below the axle and 0.5 high, the trigger reaches 0.7 down, 0.2 past the
        // bottom of the wheel, so it overlaps the road while the wheel stands on it.
        t->transform().SetLocalPosition({x, -0.45f, 0.0f});
        auto* box = t->AddComponent<platform::BoxCollider2D>(Vector2{0.7f, 0.5f});
        box->SetIsTrigger(true);
        // Keeps the trigger from adding mass to the chassis.
        box->SetDensity(0.0f);
        model->groundTriggers.push_back(box);
      }
    });
    // Runs last, once the body, wheels and triggers are all in the model.
    model->Setup();
    return model;
  }

  // SetUp makes no camera, so a test that needs one calls this itself.
  platform::Camera* MainCamera(Vector2 at = {0.0f, 0.0f}, float size = 7.0f) {
    GameObject* go = world->CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition({at.x, at.y, 0.0f});
    auto* cam = go->AddComponent<platform::Camera>();
    cam->orthographicSize = size;
    return cam;
  }

  // Each frame is 0.02 s, so 50 frames make one second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(0.02f);
  }

  static Rigidbody2D* Wheel(CarModel* m, size_t i) { return m->activeWheels[i].Get(); }

  std::unique_ptr<platform::World> world;
  RecordedAudio audio;
};

}  // namespace vehicles::testing
