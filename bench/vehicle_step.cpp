// One physics step of a driven taxi: the car model's own step (height rays, ground triggers, the
// aids, the engine sound) and its drive at full power, on top of the physics step of its bodies,
// against the physics step of the same bodies alone (the model switched off, the wheels turned by
// a motor-less torque so that the contacts are the same kind).
//
//   BM_TaxiStep_Model   model step + drive + physics step
//   BM_TaxiStep_Bare    physics step of the same bodies
//   BM_TaxiStep_Ratio   both in turn in one loop; counter `ratio` = model / bare
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "shell/game_enums.h"
#include "vehicles/car_audio.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace {

constexpr float kDt = 0.02f;

// Sounds go nowhere: the benchmark measures the model, not the mixer.
class SilentAudio final : public vehicles::ICarAudio {
 public:
  void PlaySound(shell::SoundType, bool) override {}
  void StopSound(shell::SoundType) override {}
  bool SoundIsPlaying(shell::SoundType) const override { return true; }
  void SetSoundPitch(shell::SoundType, float) override {}
  void PlayCharVoice(shell::CharacterType, shell::CharVoiceType) override {}
  bool CharVoiceIsPlaying(shell::CharVoiceType) const override { return false; }
};
SilentAudio silent;

struct TaxiWorld {
  std::unique_ptr<World> world;
  Physics2D* physics = nullptr;
  vehicles::CarModel* model = nullptr;
  bool withModel;

  explicit TaxiWorld(bool model_) : withModel(model_) {
    world = std::make_unique<World>();
    world->MakeCurrent();
    Physics2D::SetLayerCollision(vehicles::kCarLayer, vehicles::kCarLayer, false);
    GameObject* car = nullptr;
    world->Construct([&] {
      GameObject* road = world->CreateGameObject("Road");
      road->SetLayer(vehicles::kRoadLayer);
      road->AddComponent<EdgeCollider2D>(std::vector<Vector2>{{-100.0f, 0.0f}, {1e5f, 0.0f}});
      car = world->CreateGameObject("Taxi");
      vehicles::VehicleArt art;
      if (!vehicles::LoadVehicleArt(shell::CarType::Taxi, art)) art = vehicles::FallbackArt(shell::CarType::Taxi);
      for (auto& w : art.wheels) w.file.clear();  // no pictures: the physics is what counts
      art.body.file.clear();
      art.glass.reset();
      art.shadow.reset();
      vehicles::BuildVehicle(*car, art, vehicles::TuningFor(art));
      car->transform().SetPosition({0.0f, 1.0f, 0.0f});
    });
    model = vehicles::VehicleModel(*car);
    model->audio = &silent;
    model->cloudParticles = nullptr;
    if (!withModel) model->SetEnabled(false);
    physics = &world->GetSubsystem<Physics2D>();
    for (int i = 0; i < 100; ++i) Step();  // settle and pull away
  }
  void Step() {
    if (withModel) {
      model->FixedUpdate();
      model->Move(1.0f);
    } else {
      // The same wheels turning at the same rate, without the model.
      for (auto& w : model->activeWheels) w->AddTorque(-10.0f, ForceMode2D::Impulse);
    }
    physics->Step(kDt);
    // Keep to the first part of the road, and at speed, forever.
    if (model->Body()->position().x > 5e4f) model->Body()->SetPosition({0.0f, model->Body()->position().y});
  }
};

void BM_TaxiStep_Model(benchmark::State& state) {
  TaxiWorld w(true);
  for (auto _ : state) w.Step();
}
BENCHMARK(BM_TaxiStep_Model);

void BM_TaxiStep_Bare(benchmark::State& state) {
  TaxiWorld w(false);
  for (auto _ : state) w.Step();
}
BENCHMARK(BM_TaxiStep_Bare);

void BM_TaxiStep_Ratio(benchmark::State& state) {
  TaxiWorld model(true), bare(false);
  using Clock = std::chrono::steady_clock;
  double tm = 0.0, tb = 0.0;
  for (auto _ : state) {
    model.world->MakeCurrent();
    auto a = Clock::now();
    model.Step();
    auto b = Clock::now();
    bare.world->MakeCurrent();
    bare.Step();
    auto c = Clock::now();
    tm += std::chrono::duration<double>(b - a).count();
    tb += std::chrono::duration<double>(c - b).count();
  }
  state.counters["ratio"] = tb > 0.0 ? tm / tb : 0.0;
  state.counters["model_us"] = benchmark::Counter(tm * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["bare_us"] = benchmark::Counter(tb * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TaxiStep_Ratio);

}  // namespace

BENCHMARK_MAIN();
