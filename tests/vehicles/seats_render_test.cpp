// Seated characters stay inside their vehicle: every vehicle is drawn with each driver in the seat
// and a passenger in each of its passenger seats, seated as the game seats them, and no pixel that a
// seated figure changes lies above the roof (the body's and the windows' top in that column). Open
// seats (nothing of the body over the seat) are listed, so a vehicle cannot drop out unnoticed.
#include <SDL.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "characters/passenger_point.h"
#include "characters/road_character.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/sprite_renderer.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_templates.h"
#include "vehicles_fixture.h"

namespace vehicles::testing {
namespace {

using platform::Color32;

constexpr int kWidth = 800, kHeight = 450;

class SeatsRenderTest : public VehiclesTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_TRUE(platform::RenderDevice::OpenOffscreen(kWidth, kHeight));
    VehiclesTest::SetUp();
    RegisterVehicleTemplates();
    GameObject* go = world->CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    camera = go->AddComponent<platform::Camera>();
    camera->backgroundColor = platform::Color(1, 1, 1, 1);
    renderer = &world->GetSubsystem<platform::Renderer2D>();
    renderer->autoPresent = false;
  }
  void TearDown() override {
    VehiclesTest::TearDown();
    platform::RenderDevice::Close();
  }

  std::vector<Color32> Draw() {
    world->Frame(0.001f);  // poses the skeletons; far from a physics step
    std::vector<Color32> px;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadPixels(px, w, h));
    EXPECT_EQ(w, kWidth);
    return px;
  }

  platform::Camera* camera = nullptr;
  platform::Renderer2D* renderer = nullptr;
};

bool Differs(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24; }

// A passenger as the taxi makes one: the rig and a road character, seated by the seat.
characters::RoadCharacter* SeatPassenger(platform::World& w, characters::PassengerPoint& seat, const std::string& rig) {
  GameObject* go = w.CreateGameObject("Passenger_" + rig);
  auto* anim = go->AddComponent<platform::SkeletonAnimation>();
  anim->Initialize(platform::LoadSkeletonNow("skeletons/" + rig + "/" + rig + ".skeleton.json"));
  auto* c = go->AddComponent<characters::RoadCharacter>();
  seat.PlacePassanger(c);
  if (anim->valid()) anim->SetAnimation("idle_car", true);
  return c;
}

TEST_F(SeatsRenderTest, NoSeatedHeadRisesAboveTheRoof) {
  const shell::CharacterType drivers[] = {shell::CharacterType::Brom, shell::CharacterType::Pellin,
                                          shell::CharacterType::Oska, shell::CharacterType::Mother};
  const char* passengers[] = {"Grandpa", "Auntie", "Bear", "Bunny"};
  std::set<std::string> open;
  for (int t = 0; t < shell::kCarTypeCount; ++t) {
    auto type = static_cast<shell::CarType>(t);
    const std::string name(shell::Name(type));
    VehicleArt art;
    ASSERT_TRUE(LoadVehicleArt(type, art)) << name;
    // Frame the vehicle: its bounds with a margin, at one scale for all.
    const float ppu = 60.0f;
    camera->orthographicSize = kHeight / ppu / 2.0f;
    camera->transform().SetPosition(
        {(art.bounds[0] + art.bounds[2]) * 0.5f, (art.bounds[1] + art.bounds[3]) * 0.5f, -10});
    for (int d = 0; d < 4; ++d) {
      SCOPED_TRACE(name + " driven by " + std::string(shell::Name(drivers[d])));
      GameObject* car = world->Instantiate(VehicleTemplateName(type), {0.0f, 0.0f, 0.0f}, 0.0f);
      ASSERT_NE(car, nullptr);
      std::vector<GameObject*> seated;
      if (GameObject* driver = SeatDriver(*car, drivers[d])) seated.push_back(driver);
      ASSERT_FALSE(seated.empty()) << "no driver seated";
      Vehicle* v = VehicleOf(*car);
      const auto& places = v->GetDriverPlaces()->passengerPlaces;
      EXPECT_EQ(places.size(), art.passengerSeats.size());
      for (size_t i = 0; i < places.size(); ++i) {
        if (characters::PassengerPoint* seat = places[i].Get()) {
          seated.push_back(&SeatPassenger(*world, *seat, passengers[(i + static_cast<size_t>(d)) % 4])->gameObject());
        }
      }
      const std::vector<Color32> with = Draw();
      for (GameObject* s : seated) s->SetActive(false);
      const std::vector<Color32> without = Draw();
      // The roof: only the body and its windows drawn.
      for (auto* sr : car->GetComponentsInChildren<platform::SpriteRenderer>()) {
        const std::string& n = sr->gameObject().name;
        if (n != "Body" && n != "Glass") sr->SetEnabled(false);
      }
      const std::vector<Color32> roofOnly = Draw();
      const Color32 sky = roofOnly[0];

      // The roof over the driver's seat, a head's height over the hip: without one the seat is
      // open and there is nothing to check.
      Vector3 seatAt = camera->WorldToScreenPoint(v->DriverPoint()->transform().position());
      int seatX = static_cast<int>(seatAt.x), headRow = kHeight - 1 - static_cast<int>(seatAt.y + 0.9f * ppu);
      bool roofed = false;
      for (int y = 0; y < headRow; ++y)
        roofed = roofed || Differs(roofOnly[static_cast<size_t>(y * kWidth + seatX)], sky);
      if (!roofed) {
        open.insert(name);
        world->Destroy(car);  // the seated go with it
        world->Frame(0.001f);
        continue;
      }
      int through = 0, firstX = -1, firstY = -1, seen = 0;
      for (int x = 0; x < kWidth; ++x) {
        int roof = kHeight;  // the body's highest row in this column
        for (int y = 0; y < kHeight; ++y) {
          if (Differs(roofOnly[static_cast<size_t>(y * kWidth + x)], sky)) {
            roof = y;
            break;
          }
        }
        for (int y = 0; y < kHeight; ++y) {
          size_t i = static_cast<size_t>(y * kWidth + x);
          if (!Differs(with[i], without[i])) continue;
          ++seen;
          if (y < roof - 2) {  // two pixels for the edges' smoothing
            if (through++ == 0) firstX = x, firstY = y;
          }
        }
      }
      EXPECT_GT(seen, 0) << "the seated figures are not seen at all (hidden, or not drawn)";
      EXPECT_EQ(through, 0) << through << " pixels of a seated figure above the roof, the first at (" << firstX << ", "
                            << firstY << ") of " << kWidth << "x" << kHeight;
      world->Destroy(car);  // the seated go with it
      world->Frame(0.001f);
    }
  }
  // The motorbike's rider and the open cars' drivers sit in the open.
  EXPECT_EQ(open, (std::set<std::string>{"Bike", "LegoCar"}));
}

}  // namespace
}  // namespace vehicles::testing
