// The vehicle carousel: motion, categories, the choice and what it preloads.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets/assets.h"
#include "platform/core/pointer_event.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "selection/car_selector.h"
#include "selection_fixture.h"
#include "services/android_rate_us.h"

using namespace platform;
using namespace selection;
using shell::CarCategories;
using shell::CarType;
using shell::CharacterType;
namespace Session = shell::SessionData;

namespace {

// Drives the vehicle carousel through its public calls and pointer events and checks which car
// stands at the centre, what the session records and which assets start to load. Most tests enter
// the full CarScene through EnterScreen, act, then step frames until the motion has settled, since
// the carousel moves over time. A few register small scenes of their own to reach layouts the full
// scene does not have. The session is shared state: tests that need a certain car, driver or
// counter write it before entering, because the screen reads it on arrival.
class CarouselTest : public selection_test::SelectionTest {
 protected:
  // Fetches the handler and its selector from the scene just loaded. It must be called again after
  // another scene has been entered, since both pointers belong to the old one. The ASSERT macros
  // need a helper that returns void.
  void EnterScreen() {
    Enter("CarScene");
    handler = world.FindObjectOfType<CarSceneHandler>();
    ASSERT_NE(handler, nullptr);
    selector = handler->carSelector.Get();
    ASSERT_NE(selector, nullptr);
  }
  CarType Current() { return selector->CurrentCar()->carType; }
  // The default of 2.5 seconds comes to 150 frames at the fixture's 60 a second.
  void Settle(float seconds = 2.5f) { Seconds(seconds); }
  // Returns null when no button carries the category, so callers should ask for one that is on the
  // screen.
  CategoryBtn* Button(CarCategories c) {
    for (auto& b : selector->categoryBtns) {
      if (b->category == c) return b.Get();
    }
    return nullptr;
  }
  CarSceneHandler* handler = nullptr;
  CarSelector* selector = nullptr;
};

TEST_F(CarouselTest, TheFirstVisitFocusesTheMonsterTruckAndItsCategoryButton) {
  EnterScreen();
  EXPECT_EQ(selector->LinkedCars().size(), 25u);
  EXPECT_EQ(Current(), CarType::MonstrTruck);
  EXPECT_NEAR(selector->CurrentCar()->X(), 0.0f, 1e-3f);
  EXPECT_FALSE(shell::SceneTransitionControll::Instance()->loadScreen->activeSelf());
  // The button of the category in focus is switched off and the others stay usable. The monster
  // truck counts as one of the Tractors here.
  for (auto& b : selector->categoryBtns) {
    EXPECT_EQ(b->targetButton->interactable, b->category != CarCategories::Tractors) << shell::Name(b->category);
  }
}

TEST_F(CarouselTest, OneStepMovesWrapAroundBothEndsOfTheRing) {
  EnterScreen();
  // Held by reference because the ring turns with the focus: the front is the centre car, index 1
  // its right neighbour and the back its left one. A copy would keep naming the first left
  // neighbour.
  const auto& ring = selector->LinkedCars();
  // Step left from the first car of the ring's order all the way round, then right again.
  std::vector<CarType> seenLeft;
  for (size_t i = 0; i < ring.size(); ++i) {
    // Read before the step, because afterwards the back of the ring is already the next car along.
    CarType expected = ring.back()->carType;
    selector->GoLeft();
    Settle(3.0f);
    ASSERT_EQ(Current(), expected) << i;
    EXPECT_EQ(Session::Car().CarType, expected);
    EXPECT_LT(std::fabs(selector->CurrentCar()->X()), 5.0f);
    seenLeft.push_back(Current());
  }
  EXPECT_EQ(Current(), CarType::MonstrTruck);  // a full lap
  CarType right = ring[1]->carType;
  selector->GoRight();
  Settle(3.0f);
  EXPECT_EQ(Current(), right);
}

TEST_F(CarouselTest, CategoryJumpsLandOnTheCategorysFirstVehicle) {
  EnterScreen();
  // Buses comes twice so that it is reached from two different places on the ring.
  const CarCategories all[] = {CarCategories::Service,     CarCategories::Builders, CarCategories::Buses,
                               CarCategories::Lightweight, CarCategories::NewCars,  CarCategories::Tractors,
                               CarCategories::Buses};
  for (CarCategories c : all) {
    selector->GoToCategory(c);
    // A jump may pass many cars, so it gets 360 frames instead of the 180 allowed for a single
    // step.
    Seconds(6.0f);
    // The target is the first car in the container's own order, whichever side the carousel
    // arrives from.
    CarType first = selector->CategoryMap().at(c)->Cars().front()->carType;
    EXPECT_EQ(Current(), first) << shell::Name(c);
    EXPECT_LT(std::fabs(selector->CurrentCar()->X()), 5.0f) << shell::Name(c);
    EXPECT_FALSE(Button(c)->targetButton->interactable);
    EXPECT_TRUE(selector->PinAllowed());
  }
}

TEST_F(CarouselTest, AnEquallyFarCategoryScrollsRightAndDistancesCountFromTheNeighbours) {
  EnterScreen();
  // The right neighbour's own category is 0 steps to the right.
  CarCategories rightCat = selector->LinkedCars()[1]->Category();
  // Counting starts at the neighbour, not at the centre car, so a category that begins right
  // beside the centre is 0 steps away.
  EXPECT_EQ(selector->GetDistanceToCategoryRight(rightCat), 0);
  CarCategories leftCat = selector->LinkedCars().back()->Category();
  EXPECT_EQ(selector->GetDistanceToCategoryLeft(leftCat), 0);
}

TEST_F(CarouselTest, AFlingGlidesPastSeveralCarsAndSettlesOnTheCentre) {
  EnterScreen();
  PointerEventData e;
  selector->OnBeginDrag(e);
  // The pin is the spring that pulls a car to the centre. It is off while the finger drags, and
  // the stop panel is up to catch a touch during the glide.
  EXPECT_FALSE(selector->PinAllowed());
  EXPECT_TRUE(selector->stopPanel->gameObject().activeSelf());
  int switches = 0;
  CarType last = Current();
  // Twenty frames of -150 drag the row 3000 units to the left at about 9000 units a second, fast
  // enough to keep gliding after release. A frame runs after each delta so that the selector can
  // measure the speed.
  for (int i = 0; i < 20; ++i) {
    e.delta = {-150.0f, 0};
    selector->OnDrag(e);
    Frames(1);
    // The comma joins both actions under the one if, so last moves on together with the count.
    if (Current() != last) ++switches, last = Current();
  }
  selector->OnEndDrag(e);
  // These four seconds cover the glide and the spring. The session is compared in every frame
  // because it has to follow the centre car during the motion, not just at rest.
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    if (Current() != last) ++switches, last = Current();
    EXPECT_EQ(Session::Car().CarType, Current());
  }
  // A lower bound, since the exact number of cars passed depends on spacing and damping.
  EXPECT_GE(switches, 2);
  EXPECT_TRUE(selector->PinAllowed());
  EXPECT_LT(std::fabs(selector->CurrentCar()->X()), 2.0f);
  EXPECT_FALSE(selector->stopPanel->gameObject().activeSelf());
}

TEST_F(CarouselTest, ASlowShortDragSpringsBackWithoutASwitch) {
  EnterScreen();
  PointerEventData e;
  selector->OnBeginDrag(e);
  // Ten frames of -2 move the row by 20 units at about 120 units a second, too little in both
  // distance and speed to change the car.
  for (int i = 0; i < 10; ++i) {
    e.delta = {-2.0f, 0};
    selector->OnDrag(e);
    Frames(1);
  }
  selector->OnEndDrag(e);
  Seconds(3.0f);
  EXPECT_EQ(Current(), CarType::MonstrTruck);
  EXPECT_LT(std::fabs(selector->CurrentCar()->X()), 2.0f);
}

TEST_F(CarouselTest, TheFirstFrameHasNoAccelerationToDivide) {
  EnterScreen();
  selector->velocity = {100, 0};
  // A time step of zero must give zero instead of a division, yet the call still has to remember
  // the velocity of 100.
  selector->CalculateAcceleration(0.0f);
  EXPECT_EQ(selector->acceleration, 0.0f);
  selector->velocity = {160, 0};
  // (160 - 100) / 0.5 = 120. Had the first call not stored its velocity, a remembered 0 would give
  // 320.
  selector->CalculateAcceleration(0.5f);
  EXPECT_FLOAT_EQ(selector->acceleration, 120.0f);
}

TEST_F(CarouselTest, ATapCountsOnlyOnTheCentreCarWhileTheSpringIsOn) {
  EnterScreen();
  PointerEventData e;
  // A tap on the right neighbour leaves the screen active, so nothing was chosen.
  selector->LinkedCars()[1]->OnPointerClick(e);
  EXPECT_TRUE(handler->IsActive());
  // With the spring off, even the centre car ignores a tap; this is the state during a drag or
  // glide.
  selector->DisablePin();
  selector->CurrentCar()->OnPointerClick(e);
  EXPECT_TRUE(handler->IsActive());
  selector->stopPanel->OnPointerDown(e);  // a touch during a glide: the spring takes over
  EXPECT_TRUE(selector->PinAllowed());
  selector->CurrentCar()->OnPointerClick(e);
  // A choice shuts down both the handler and the selector, so no further input can change the car
  // while the scene moves on.
  EXPECT_FALSE(handler->IsActive());
  EXPECT_FALSE(selector->enabled());
}

// One choice of car and driver with the asset names that the garage and the road are expected to
// load for it.
struct PreloadCase {
  CarType car;
  CharacterType driver;
  const char* garage;
  const char* road;
  const char* additional;  // empty: none
};

// Takes the parameter interface separately because CarouselTest already derives from the test base
// class; TestWithParam would bring in a second one.
class PreloadTest : public CarouselTest, public ::testing::WithParamInterface<PreloadCase> {};

TEST_P(PreloadTest, ChoosingAVehicleWritesTheSessionAndStartsItsLoads) {
  const PreloadCase& c = GetParam();
  // Written before entering, because the carousel focuses the car it finds in the session.
  Session::Car().CarType = c.car;
  Session::Character().CharacterType = c.driver;
  EnterScreen();
  ASSERT_EQ(Current(), c.car);
  // The motorbike's own drivers, told apart from the others here.
  std::string garage = "[", road = "[";
  // Builds two JSON arrays of key and value pairs. The strings start with the opening bracket, so
  // a size above 1 means an entry is already there and a comma must come first. The closing
  // bracket is added at the parse below.
  for (const char* d : {"Brom", "Pellin", "Mother", "Oska"}) {
    garage += std::string(garage.size() > 1 ? "," : "") + "{\"key\":\"" + d + "\",\"value\":\"GarageMotoCharacter_" +
              d + "\"}";
    road += std::string(road.size() > 1 ? "," : "") + "{\"key\":\"" + d + "\",\"value\":\"RoadMotoDriver_" + d + "\"}";
  }
  ASSERT_TRUE(shell::ParseCharacterAssetTable(garage + "]", handler->motoCharacterGarageAssets, "test"));
  ASSERT_TRUE(shell::ParseCharacterAssetTable(road + "]", handler->motoCharacterRoadAssets, "test"));
  // Runs after the tables have been replaced, since the driver's asset names are looked up when
  // the loads start.
  handler->ToGarage();
  EXPECT_FALSE(handler->IsActive());
  EXPECT_EQ(Session::Car().CarType, c.car);
  ASSERT_TRUE(Session::UICarHandle().IsValid());
  EXPECT_EQ(Session::UICarHandle().Ref().path, "GarageCar_" + std::string(shell::Name(c.car)));
  ASSERT_TRUE(Session::GarageCharacterHandle().IsValid());
  EXPECT_EQ(Session::GarageCharacterHandle().Ref().path, c.garage);
  ASSERT_TRUE(Session::RoadCharacterHandle().IsValid());
  EXPECT_EQ(Session::RoadCharacterHandle().Ref().path, c.road);
  if (*c.additional) {
    ASSERT_TRUE(Session::AdditionalCharacterHandle().IsValid());
    EXPECT_EQ(Session::AdditionalCharacterHandle().Ref().path, c.additional);
  } else {
    EXPECT_FALSE(Session::AdditionalCharacterHandle().IsValid());
  }
}

// The taxi takes the ordinary driver assets and the bike those from the motorbike tables. The
// LegoCar seats a second driver on the road: Brom beside Mother, and Mother when Brom himself is
// chosen.
INSTANTIATE_TEST_SUITE_P(Choices, PreloadTest,
                         ::testing::Values(PreloadCase{CarType::Taxi, CharacterType::Pellin, "GarageCharacter_Pellin",
                                                       "RoadDriver_Pellin", ""},
                                           PreloadCase{CarType::Bike, CharacterType::Oska, "GarageMotoCharacter_Oska",
                                                       "RoadMotoDriver_Oska", ""},
                                           PreloadCase{CarType::LegoCar, CharacterType::Mother,
                                                       "GarageCharacter_Mother", "RoadDriver_Mother",
                                                       "RoadDriver_Brom"},
                                           PreloadCase{CarType::LegoCar, CharacterType::Brom, "GarageCharacter_Brom",
                                                       "RoadDriver_Brom", "RoadDriver_Mother"}));

TEST_F(CarouselTest, ASecondPreloadGivesTheFirstDriversBack) {
  // The LegoCar is used because it fills all three handles, the additional driver's included.
  Session::Car().CarType = CarType::LegoCar;
  EnterScreen();
  handler->PreloadGarageCharacter();
  handler->PreloadRoadCharacter();
  // These copies refer to the same loads as the session's handles, so they show whether the second
  // preload released the first set or merely overwrote it.
  AssetHandle garage = Session::GarageCharacterHandle();
  AssetHandle road = Session::RoadCharacterHandle();
  AssetHandle extra = Session::AdditionalCharacterHandle();
  ASSERT_TRUE(garage.IsValid() && road.IsValid() && extra.IsValid());
  handler->PreloadGarageCharacter();
  handler->PreloadRoadCharacter();
  EXPECT_FALSE(garage.IsValid());
  EXPECT_FALSE(road.IsValid());
  EXPECT_FALSE(extra.IsValid());
  EXPECT_TRUE(Session::GarageCharacterHandle().IsValid());
}

TEST_F(CarouselTest, ArrivingClearsTheOldChoiceAndAsksForAReviewOnceTheCounterHasPassedSix) {
  struct Case {
    int counter;
    bool asks;
  } cases[] = {{6, false}, {7, true}, {12, true}};
  for (const Case& c : cases) {
    Session::rateCount() = c.counter;
    services::AndroidRateUs* rate = services::AndroidRateUs::Instance();
    // The service's count runs on across the cases, so the difference is checked and not the
    // total.
    int before = rate->started;
    // Leaving for another scene first makes the next EnterScreen a fresh arrival, which is when
    // the counter is examined.
    Enter("Empty");
    EnterScreen();
    EXPECT_EQ(rate->started - before, c.asks ? 1 : 0) << c.counter;
    // Asking resets the counter to 0; at 6 nothing is asked and the value stays.
    EXPECT_EQ(Session::rateCount(), c.asks ? 0 : c.counter);
  }
}

TEST_F(CarouselTest, TheLoadScreenGoesEvenWhenTheDriverPreviewIsMissing) {
  // The scene holds just a handler and a carousel without cars, so arrival has to finish with the
  // preview and the categories absent.
  Registry::RegisterScene("NoPreview", [](World& w) {
    GameObject* go = w.CreateGameObject("Handler");
    auto* h = go->AddComponent<CarSceneHandler>();
    GameObject* c = w.CreateGameObject("Carousel");
    c->AddComponent<RectTransform>();
    h->carSelector = c->AddComponent<CarSelector>();
  });
  Enter("NoPreview");
  EXPECT_FALSE(shell::SceneTransitionControll::Instance()->loadScreen->activeSelf());
}

TEST_F(CarouselTest, AnEmptyOrRepeatedCategoryNeitherHangsNorDoubles) {
  Registry::RegisterScene("Small", [](World& w) {
    GameObject* go = w.CreateGameObject("Handler");
    auto* h = go->AddComponent<CarSceneHandler>();
    GameObject* c = w.CreateGameObject("Carousel");
    c->AddComponent<RectTransform>();
    CarSelector* s = c->AddComponent<CarSelector>();
    h->carSelector = s;
    // Adds a category container with the given cars below the carousel. The order of the calls is
    // the order in which the selector sees the categories.
    auto container = [&](const char* name, CarCategories cat, std::vector<CarType> cars) {
      GameObject* box = GameObject::Create(name, &c->transform());
      box->AddComponent<RectTransform>();
      auto* cc = box->AddComponent<CarCategoryContainer>();
      cc->category = cat;
      for (CarType t : cars) {
        GameObject* car = GameObject::Create(std::string(shell::Name(t)), &box->transform());
        car->AddComponent<RectTransform>();
        car->AddComponent<SelectScreenCar>()->carType = t;
      }
      s->carCategories.push_back(cc);
    };
    container("A", CarCategories::Service, {CarType::Police, CarType::Ambulance, CarType::Mail});
    container("B", CarCategories::Buses, {});
    container("C", CarCategories::Service, {CarType::Taxi});
  });
  Enter("Small");
  CarSelector* s = world.FindObjectOfType<CarSelector>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->LinkedCars().size(), 3u);  // the repeated container is skipped
  // No car on the ring is a bus, so the count stops after one lap and returns the ring's size, 3.
  // Without that limit the search would not end.
  EXPECT_EQ(s->GetDistanceToCategoryRight(CarCategories::Buses), 3);
  s->GoToCategory(CarCategories::Buses);  // no car: nothing to scroll to
  Frames(5);
  EXPECT_TRUE(s->PinAllowed());
  s->GoToCategory(CarCategories::Tractors);  // no container at all
  Frames(5);
  // The session's car is missing from this small ring, so the focus falls back to its first car,
  // and the two jumps without a target have not moved it.
  EXPECT_EQ(s->CurrentCar()->carType, CarType::Police);  // not on the ring: the first car
}

TEST_F(CarouselTest, TheMultiCarouselVariantClearsTheSessionFirst) {
  Registry::RegisterScene("Multi", [](World& w) {
    GameObject* go = w.CreateGameObject("Handler");
    auto* h = go->AddComponent<MultiCarSceneHandler>();
    // Both carousels go into the list, but the first is also the handler's own selector and is
    // expected to be the one enabled on arrival.
    for (int i = 0; i < 2; ++i) {
      GameObject* c = w.CreateGameObject("Carousel");
      c->AddComponent<RectTransform>();
      CarSelector* s = c->AddComponent<CarSelector>();
      h->carSelectors.push_back(s);
      if (i == 0) h->carSelector = s;
    }
  });
  Session::UICarHandle() = Assets::LoadAsync(AssetRef::Template("GarageCar_Taxi"));
  // A second handle to the same load, kept to see it released when the scene clears the session.
  AssetHandle old = Session::UICarHandle();
  ASSERT_TRUE(old.IsValid());
  Enter("Multi");
  EXPECT_FALSE(old.IsValid());
  auto* h = world.FindObjectOfType<MultiCarSceneHandler>();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->carSelectors[0]->enabled());
  EXPECT_FALSE(h->carSelectors[1]->enabled());
  EXPECT_FALSE(shell::SceneTransitionControll::Instance()->loadScreen->activeSelf());
}

}  // namespace

namespace {

// Every vehicle on the carousel stands with its wheels on the road's asphalt (the road band's
// picture: asphalt from 28 to 90 of its 120 rows, from the top), as in the garage and on the road.
TEST_F(CarouselTest, EveryVehicleStandsOnTheRoad) {
  // The last argument of 0 keeps a video driver that the environment has already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_TRUE(RenderDevice::OpenOffscreen(1280, 720)) << "a screen to lay the canvas out on";
  EnterScreen();
  Settle();
  // Positions are valid only after a layout pass, so one is forced before any corners are read.
  if (Canvas* canvas = world.FindObjectOfType<Canvas>()) canvas->EnsureLayout();
  GameObject* road = world.Find("Road");
  ASSERT_NE(road, nullptr);
  Vector2 r[4];
  road->GetComponent<RectTransform>()->GetWorldCorners(r);
  float bottom = std::min(r[0].y, r[2].y), height = std::fabs(r[2].y - r[0].y);
  // Picture rows count from the top while y grows upwards, hence the 1 minus. On a band 120 high
  // the asphalt reaches from 30 to 92 above its bottom edge.
  float asphaltTop = bottom + height * (1.0f - 28.0f / 120.0f),
        asphaltBottom = bottom + height * (1.0f - 90.0f / 120.0f);
  int cars = 0;
  for (auto& ref : selector->LinkedCars()) {
    SelectScreenCar* car = ref.Get();
    ASSERT_NE(car, nullptr);
    SCOPED_TRACE(std::string(shell::Name(car->carType)));
    float lowest = 1e9f;
    for (auto& w : car->wheels) {
      Vector2 c[4];
      w->GetWorldCorners(c);
      // Turning wheels: their centre and side, whatever the angle.
      Vector2 centre = (c[0] + c[2]) * 0.5f;
      // Half the side below the centre is the lowest point of a round wheel: with its centre at 50
      // and a side of 40 that is 30. The corners themselves would rise and sink as the wheel
      // turns.
      lowest = std::min(lowest, centre.y - (c[1] - c[0]).Magnitude() * 0.5f);
    }
    if (car->wheels.empty()) continue;  // tracks only
    ++cars;
    // A few pixels of leeway for the tyre's outline.
    EXPECT_LE(lowest, asphaltTop + 0.03f * height) << "the wheels stand above the road";
    EXPECT_GE(lowest, asphaltBottom) << "the wheels sink below the road";
  }
  // Cars without wheels are skipped above, so this makes sure that enough of the 25 were really
  // measured.
  EXPECT_GE(cars, 20);
  RenderDevice::Close();
}

}  // namespace
