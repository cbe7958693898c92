// The vehicle templates built from the art data: every one of the 25 is drivable, with the
// vehicle kind its missions expect; a vehicle without usable data still gets a plain car.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"

#include "platform/core/log.h"
#include "platform/render/render_device.h"
#include "vehicles/bike.h"
#include "vehicles/fake_tracks.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_templates.h"
#include "vehicles_fixture.h"

namespace vehicles::testing {
namespace {

// Builds vehicles from their art data and runs them in the fixture's world, checking the parts
// they get, how they drive and how they cope with bad data. The set-up order matters: the base
// fixture comes first, then the templates are registered so that a test can instantiate a vehicle
// by its template name, then the road is made. A test usually takes the model from the spawned
// object, lets some frames pass so it settles, and only then drives or measures it. The belt's
// geometry is checked on a bare object, without a world.
class TemplatesTest : public VehiclesTest {
 protected:
  void SetUp() override {
    VehiclesTest::SetUp();
    RegisterVehicleTemplates();
    Road();
  }
};

TEST_F(TemplatesTest, EveryVehicleIsADrivableTemplateOfItsName) {
  for (int i = 0; i < shell::kCarTypeCount; ++i) {
    auto type = static_cast<shell::CarType>(i);
    SCOPED_TRACE(std::string(shell::Name(type)));
    VehicleArt art;
    ASSERT_TRUE(LoadVehicleArt(type, art));
    // The cars stay in the world until the test ends, so each gets its own spot 10 units from the
    // last: type 3 stands at x = 30.
    GameObject* car = world->Instantiate(VehicleTemplateName(type), {10.0f * static_cast<float>(i), 1.5f, 0.0f}, 0.0f);
    ASSERT_NE(car, nullptr);
    CarModel* model = VehicleModel(*car);
    Vehicle* vehicle = VehicleOf(*car);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(model->carType, type);
    // Wheels, ground triggers and wheel influences are parallel lists, with one entry for each
    // wheel in the art.
    EXPECT_EQ(model->activeWheels.size(), art.wheels.size());
    EXPECT_EQ(model->groundTriggers.size(), art.wheels.size());
    EXPECT_EQ(model->wheelInfluence.size(), art.wheels.size());
    EXPECT_TRUE(model->soundSettings.has_value());
    EXPECT_TRUE(model->cloudParticles);
    EXPECT_TRUE(Wheel(model, 0)->freezeRotation()) << "a new car stands on locked wheels";
    ASSERT_NE(vehicle->GetDriverPlaces(), nullptr);
    for (auto who : {shell::CharacterType::Brom, shell::CharacterType::Pellin, shell::CharacterType::Mother,
                     shell::CharacterType::Oska}) {
      EXPECT_NE(vehicle->GetDriverPlaces()->GetPlace(who), nullptr);
    }
    bool bus = type == shell::CarType::SchoolBus || type == shell::CarType::Doubledecker;
    // Each cast is compared with the expected answer, so the check works both ways: a bus must be
    // a Bus, and any other vehicle must not be one.
    EXPECT_EQ(dynamic_cast<Bus*>(vehicle) != nullptr, bus);
    EXPECT_EQ(dynamic_cast<TrailerVehicle*>(vehicle) != nullptr, type == shell::CarType::Tractor);
    EXPECT_EQ(model->GetComponent<Bike>() != nullptr, type == shell::CarType::Bike);
    // The machines whose art has a belt drive on it, its shoes going round.
    EXPECT_EQ(dynamic_cast<TrackedCar*>(model) != nullptr, !art.tracks.empty());
    EXPECT_EQ(model->GetComponentInChildren<FakeTracks>() != nullptr, art.belt.has_value());
  }
}

TEST_F(TemplatesTest, ATrackedMachineDrivesAndItsBeltGoesRoundWithIt) {
  for (auto type : {shell::CarType::Bulldozer, shell::CarType::Excavator, shell::CarType::Demolisher}) {
    SCOPED_TRACE(std::string(shell::Name(type)));
    GameObject* car = world->Instantiate(VehicleTemplateName(type), {0.0f, 1.5f, 0.0f}, 0.0f);
    CarModel* model = VehicleModel(*car);
    auto* belt = model->GetComponentInChildren<FakeTracks>();
    ASSERT_NE(belt, nullptr);
    ASSERT_GT(belt->anchors.size(), 10u);
    // The machine drops from y = 1.5, so it gets 40 frames to land before the starting values are
    // read.
    Frames(40);
    float before = belt->offset;
    Vector3 shoe = belt->anchors[0]->transform().localPosition();
    float x0 = model->transform().position().x;
    for (int i = 0; i < 60; ++i) {
      model->Move(1.0f);
      Frames(1);
    }
    float driven = model->transform().position().x - x0;
    EXPECT_GT(driven, 2.0f) << "the tracked machine drives";
    float moved = belt->offset - before;
    // The offset wraps at the belt's length, so a smaller reading means it passed the end. With a
    // length of 7, going from 6.8 to 0.1 gives -6.7, and adding 7 gives the true 0.3. This holds
    // only for less than one full turn between the readings.
    if (moved < 0.0f) moved += belt->Length();
    EXPECT_GT(moved, 0.1f) << "the belt went round";
    // The position is local to the shoe's parent, so the machine's own travel along the road does
    // not count as belt movement.
    EXPECT_NE(belt->anchors[0]->transform().localPosition(), shoe);
    // Removed at once, because the next machine spawns at the same point.
    world->DestroyImmediate(car);
  }
}

TEST(FakeTracks, TheBeltRunsClockwiseRoundItsEndsAndWrapsBothWays) {
  FakeTracks t;
  t.x0 = -1.0f;
  t.x1 = 1.0f;
  t.y = 0.0f;
  t.radius = 0.5f;
  const float pi = 3.14159265f;
  // Two straights of 2 units and two half circles of radius 0.5, which together make one circle of
  // length pi: about 7.14.
  EXPECT_NEAR(t.Length(), 4.0f + pi, 1e-4f);
  // s is the distance along the belt from the left end of the upper straight. The upper straight
  // ends at 2 and the right-hand half circle is pi/2 long, so 2 + pi/4 is its outermost point,
  // (1.5, 0), and the lower straight starts at 2 + pi/2, heading 180 degrees.
  struct Case {
    float s;
    Vector2 at;
    float degrees;
  } cases[] = {{0.0f, {-1.0f, 0.5f}, 0.0f},
               {1.0f, {0.0f, 0.5f}, 0.0f},
               {2.0f + pi * 0.25f, {1.5f, 0.0f}, -90.0f},
               {2.0f + pi * 0.5f, {1.0f, -0.5f}, 180.0f},
               {4.0f + pi * 0.75f, {-1.5f, 0.0f}, 90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    float deg = 0.0f;
    Vector2 p = t.PointAt(c.s, &deg);
    EXPECT_NEAR(p.x, c.at.x, 1e-3f);
    EXPECT_NEAR(p.y, c.at.y, 1e-3f);
    EXPECT_NEAR(deg, c.degrees, 1e-2f);
  }
  t.Scroll(-0.25f);  // backwards from 0: the offset wraps to the end, not below zero
  EXPECT_NEAR(t.offset, t.Length() - 0.25f, 1e-4f);
  t.Scroll(0.5f);
  EXPECT_NEAR(t.offset, 0.25f, 1e-4f);
  // Three whole laps in one call must leave the offset where it was, so wrapping has to cope with
  // more than one length at a time.
  t.Scroll(3.0f * t.Length());
  EXPECT_NEAR(t.offset, 0.25f, 1e-3f);
}

TEST_F(TemplatesTest, AFreshTaxiSettlesOnItsWheelsAndDrives) {
  GameObject* car = world->Instantiate(VehicleTemplateName(shell::CarType::Taxi), {0.0f, 1.2f, 0.0f}, 0.0f);
  CarModel* model = VehicleModel(*car);
  Frames(60);
  EXPECT_TRUE(model->Grounded);
  EXPECT_NEAR(model->CarHeight(), 0.5f, 0.15f) << "the axles ride at about the wheel radius";
  for (int i = 0; i < 100; ++i) {
    model->Move(1.0f);
    Frames(1);
  }
  EXPECT_GT(model->Speed(), 0.8f * model->maxSpeed);
  EXPECT_LT(std::fabs(model->Tilt()), 10.0f);
}

// Numbers out of any sane range, or of the wrong type, in a vehicle's data: one error line each,
// naming the file and the field, and the vehicle is built from the fallbacks (before, a wheel of
// radius 1e308 tripped the physics engine's assertions).
TEST_F(TemplatesTest, OutOfRangeOrMistypedNumbersInTheDataAreNamedAndReplaced) {
  namespace fs = std::filesystem;
  namespace Assets = platform::Assets;
  namespace Log = platform::Log;
  using platform::LogLevel;
  const std::string realRoot = Assets::Root();
  std::ifstream in(fs::path(realRoot) / "vehicles/Taxi/vehicle.json");
  const nlohmann::json good = nlohmann::json::parse(in);
  struct Case {
    const char* pointer;  // the field, as a JSON pointer
    nlohmann::json value;
    const char* field;  // as the error line names it
  };
  // Each case spoils a single field: a value too large (1e308 fits a double but not a float), a
  // wrong type, a negative size or an array that is too short.
  const Case cases[] = {
      {"/wheels/0/radius", 1e308, "wheels[0].radius"},
      {"/wheels/1/radius", "big", "wheels[1].radius"},
      {"/wheels/0/position", nlohmann::json::array({1e30, 0}), "wheels[0].position"},
      {"/size", "big", "size"},
      {"/body/size", nlohmann::json::array({-1, 2}), "body.size"},
      {"/body/z", 1e9, "body.z"},
      {"/body/file", 7, "body.file"},
      {"/bounds", nlohmann::json::array({1, 2, "x", 4}), "bounds"},
      {"/driver/scale", -5, "driver.scale"},
      {"/driver/seat", nlohmann::json::array({0}), "driver.seat"},
  };
  fs::path root = fs::temp_directory_path() / ("busyroad_badvehicle_" + std::to_string(::getpid()));
  fs::create_directories(root / "vehicles/Taxi");
  Log::SetEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json bad = good;
    bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before it is loaded.
    std::ofstream(root / "vehicles/Taxi/vehicle.json") << bad.dump();
    std::vector<std::string> errors;
    // The listener holds a reference to this pass's errors, so it must be cleared before the list
    // goes out of scope.
    Log::AddListener([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    Assets::SetRoot(root.string());
    VehicleArt art;
    bool loaded = LoadVehicleArt(shell::CarType::Taxi, art);
    // The real root is back before any assertion can leave the test, and before the vehicle is
    // built below.
    Assets::SetRoot(realRoot);
    Log::ClearListeners();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(errors.size(), 1u);
    // The file name in front and the space behind pin the whole field name, so "size" is not
    // satisfied by an error about "body.size".
    EXPECT_NE(errors[0].find("vehicles/Taxi/vehicle.json: " + std::string(c.field) + " "), std::string::npos)
        << errors[0];
    for (const VehicleWheel& w : art.wheels) {
      EXPECT_GE(w.radius, 0.1f);
      EXPECT_LE(w.radius, 3.0f);
      EXPECT_LE(std::abs(w.position.x), 30.0f);
    }
    EXPECT_GT(art.size.x, 0.0f);
    EXPECT_GT(art.body.size.x, 0.0f);
    EXPECT_GT(art.driverScale, 0.0f);
    // The vehicle that comes of it stands and drives.
    GameObject* root2 = world->CreateGameObject("Checked");
    world->Construct([&] { BuildVehicle(*root2, art, TuningFor(art)); });
    Frames(30);
    // A NaN or an infinity that got into the physics would show up here.
    EXPECT_TRUE(std::isfinite(root2->transform().position().y));
    world->Destroy(root2);
    Frames(1);
  }
  Log::SetEcho(true);
  fs::remove_all(root);
}

TEST_F(TemplatesTest, FallbackArtStillMakesACar) {
  GameObject* root = world->CreateGameObject("Fallback");
  world->Construct([&] {
    // The fallback art is asked for directly, so this covers building from it without a damaged
    // file.
    VehicleArt art = FallbackArt(shell::CarType::Mail);
    BuildVehicle(*root, art, TuningFor(art));
  });
  CarModel* model = VehicleModel(*root);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->activeWheels.size(), 2u);
}

TEST_F(TemplatesTest, ThePedalZoneFindsTheMainCameraWhenItWasBuiltFirst) {
  GameObject* car = world->Instantiate(VehicleTemplateName(shell::CarType::Taxi), {0.0f, 1.2f, 0.0f}, 0.0f);
  CarModel* model = VehicleModel(*car);
  CarController* controller = nullptr;
  world->Construct([&] {
    controller = world->CreateGameObject("Zone")->AddComponent<CarController>();
    controller->Initialize(model);  // no live camera yet
    MainCamera();
  });
  Frames(30);
  platform::PointerEventData e;
  e.pointerId = 0;
  // At 95% of the width the press lies close to the right edge, where the pedal gives full power;
  // on a 1280 pixel screen that is x = 1216.
  e.position = {0.95f * static_cast<float>(platform::Screen::width()), 10.0f};
  controller->OnPointerDown(e);
  // The press is never released, so the input is read while the pointer is still down.
  Frames(3);
  EXPECT_FLOAT_EQ(controller->inputH, 1.0f);
}

}  // namespace
}  // namespace vehicles::testing
