/*
 * Drives the garage scene in-process: a fixture loads "Garage" into a world of its own, steps it
 * in fixed 1/60 s frames, and hands pointer events and menu presses straight to the objects, so
 * that no window or real input is needed. Tests set the session first, then call Enter(), which
 * fills the pointers the other helpers go through; the results are read back from the scene and
 * from the session. The session is static and outlives each scene, so it is reset around each
 * test. Waits are counted in frames: 75 of them are 1.25 s of game time.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cstring>
#include <thread>

#include "garage/car_garage.h"
#include "garage/car_wheel.h"
#include "garage/garage_scene_handler.h"
#include "garage/garage_scenes.h"
#include "garage/wheels_controller.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/paint/paint_manager.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "shell/scene_transition_controll.h"
#include "shell/session_data.h"

using namespace platform;
using namespace garage;
using shell::CarType;

namespace {

// The raw pointers handler and wheels belong to the loaded scene, not to the fixture. Loading a
// scene again leaves them stale until they are looked up anew, by Enter() or by hand.
class GarageSceneTest : public ::testing::Test {
 protected:
  // The screen size comes first because the tests give finger positions in pixels of a 1920 x 1080
  // screen. The car type is set after the reset, so the reset cannot undo it.
  void SetUp() override {
    Screen::SetSize(1920, 1080);
    shell::SessionData::Reset();
    shell::SessionData::Car().CarType = CarType::Taxi;
    Report::Clear();
    RegisterScenes();
    world.MakeCurrent();
  }
  // Runs before the fixture's members are destroyed, so the world still exists while the session
  // lets go of the car data.
  void TearDown() override {
    shell::SessionData::ClearCarData();
    shell::SessionData::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Frame(1.0f / 60.0f);
      Assets::Pump();  // the loader's call-backs, as the game's input phase runs them
    }
  }
  // The templates load on the loader's threads: frames go on until they are in (10 s at most).
  void WaitReady() {
    // Running out of turns is not reported here, so the caller has to check IsReady() itself. The
    // sleep gives the loader's threads real time, which the simulated frames alone hardly use up.
    for (int i = 0; i < 2000 && !handler->IsReady(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Loads the garage and waits until it is ready and its first wheels can be taken.
  void Enter() {
    // A failed ASSERT in a helper returns from the helper only. Tests therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE, or they would go on with null pointers.
    ASSERT_TRUE(world.LoadScene("Garage"));
    Frames(2);
    handler = world.FindObjectOfType<GarageSceneHandler>();
    ASSERT_NE(handler, nullptr);
    WaitReady();
    ASSERT_TRUE(handler->IsReady()) << "car handle valid " << shell::SessionData::UICarHandle().IsValid() << " done "
                                    << shell::SessionData::UICarHandle().IsDone() << " car "
                                    << (handler->car.Get() != nullptr) << " driver handle "
                                    << shell::SessionData::GarageCharacterHandle().IsDone();
    // Section 2 is where the garage starts and is expected to be the wheels; the cast gives null
    // if another kind of section stands there.
    wheels = dynamic_cast<WheelsController*>(handler->sections[2].Get());
    ASSERT_NE(wheels, nullptr);
    Frames(75);  // the slots' first pop-up (1 s)
  }
  WheelSlotUI* Slot(int i) { return wheels->wheelsPanel->slots[static_cast<size_t>(i)].Get(); }
  CarWheel* VehicleWheel(int i) { return wheels->wheelsManager->wheels[static_cast<size_t>(i)].Get(); }
  // The result holds for the current camera and wheel position only, so ask again after a ride
  // rather than keep it.
  Vector2 ScreenOf(CarWheel* w) {
    Vector3 s = Camera::main()->WorldToScreenPoint(w->transform().position());
    return {s.x, s.y};
  }
  PointerEventData Pointer(Vector2 at, int id = 0) {
    PointerEventData e;
    e.pointerId = id;
    e.position = at;
    return e;
  }
  // Takes the slot's wheel with a finger and brings it to a screen point (two physics steps).
  WheelUI* Take(int slot, Vector2 to, int id = 0) {
    // The wheel is fetched before the drag begins, because once it is taken Slot(slot)->Wheel()
    // already names the next one in the pool.
    WheelUI* w = Slot(slot)->Wheel();
    PointerEventData e = Pointer({960, 900}, id);
    if (!w->OnBeginDrag(e)) return nullptr;
    // The delta has to be worked out before the position is overwritten: from (960, 900) to (300,
    // 300) it is (-660, -600), while the other order would give zero.
    e.delta = to - e.position;
    e.position = to;
    w->OnDrag(e);
    Frames(3);
    return w;
  }
  // The id must be the one given to Take(), so that the same finger that lifted the wheel lets it
  // go.
  void Release(WheelUI* w, Vector2 at, int id = 0) {
    PointerEventData e = Pointer(at, id);
    w->OnEndDrag(e);
  }
  bool Shown(const Ref<GarageMoveButton>& b) { return b->gameObject().activeSelf(); }
  float PlayY() { return handler->menu->playButton->GetComponent<RectTransform>()->anchoredPosition.y; }
  // sectionIndex changes at the press, not on arrival, so the 200 frames (about 3.3 s) after the
  // last press are what let the ride finish. The section must exist: at section 0 MoveLeft changes
  // nothing, and the loop would not end for a lower number.
  void RideTo(int section) {
    while (handler->sectionIndex < section) {
      handler->menu->MoveRight();
      Frames(200);
    }
    while (handler->sectionIndex > section) {
      handler->menu->MoveLeft();
      Frames(200);
    }
  }

  World world;
  GarageSceneHandler* handler = nullptr;
  WheelsController* wheels = nullptr;
};

TEST_F(GarageSceneTest, TheGarageStartsOnTheWheelsWithTheDefaultWheelsAndTheDriverSeated) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_EQ(handler->sectionIndex, 2);
  EXPECT_TRUE(wheels->IsActive());
  ASSERT_TRUE(handler->car);
  EXPECT_EQ(handler->car->CarType(), CarType::Taxi);
  ASSERT_EQ(wheels->wheelsManager->wheels.size(), 2u);
  for (auto& w : wheels->wheelsManager->wheels) {
    ASSERT_TRUE(w->GetData());
    EXPECT_EQ(w->GetData()->name, "own");
  }
  ASSERT_TRUE(handler->character);
  EXPECT_TRUE(handler->character->transform().IsChildOf(&handler->car->transform()));
  // Every slot holds its pool of five wheels and offers its second design first.
  ASSERT_FALSE(wheels->wheelsPanel->slots.empty());
  for (auto& s : wheels->wheelsPanel->slots) {
    EXPECT_EQ(s->wheels.size(), 5u);
    // A slot with a single design has no index 1 and starts at 0.
    EXPECT_EQ(s->WheelData(), s->wheelsData[s->wheelsData.size() > 1 ? 1 : 0]);
    EXPECT_TRUE(s->Wheel()->IsActive());
  }
  EXPECT_FALSE(shell::SceneTransitionControll::Instance()->loadScreen->activeSelf());
}

TEST_F(GarageSceneTest, TheMotorbikeSeatsItsRiderInTheRidingPose) {
  shell::SessionData::Car().CarType = CarType::Bike;
  shell::SessionData::Character().CharacterType = shell::CharacterType::Oska;
  ASSERT_NO_FATAL_FAILURE(Enter());
  ASSERT_TRUE(handler->character);
  ASSERT_TRUE(handler->character->skeletonAnimation);
  EXPECT_EQ(handler->character->skeletonAnimation->CurrentAnimationName(), "moto");
  // The second visit uses the same world. The motorbike's car data is cleared before the new type
  // is set, so that none of it carries over to the taxi.
  shell::SessionData::ClearCarData();
  shell::SessionData::Car().CarType = CarType::Taxi;
  shell::SessionData::Character().CharacterType = shell::CharacterType::Mother;
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_EQ(handler->character->skeletonAnimation->CurrentAnimationName(), "idle_car");
  EXPECT_EQ(handler->character->transform().parent(), &handler->car->driverPlaces->adultSeat->transform());
}

TEST_F(GarageSceneTest, ASlotOffersItsSeriesInTurnAndCyclesItsPool) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  WheelSlotUI* s = nullptr;
  for (auto& slot : wheels->wheelsPanel->slots)
    if (slot->wheelsData.size() == 3) s = slot.Get();
  ASSERT_NE(s, nullptr) << "the taxi's set has a slot of three designs";
  // 1 was offered at start; then 2, 0, 1, 2 as wheels are taken and dropped.
  std::vector<int> offered{s->dataIndex};
  std::vector<int> pool{s->wheelIndex};
  for (int k = 0; k < 6; ++k) {
    WheelUI* w = s->Wheel();
    PointerEventData e = Pointer({960, 900});
    ASSERT_TRUE(w->OnBeginDrag(e)) << k;
    // The wheel is let go where it was picked up, with no drag event in between.
    Release(w, {960, 900});  // up over the shelf, far from the vehicle: it falls
    offered.push_back(s->dataIndex);
    pool.push_back(s->wheelIndex);
    // Lets the next wheel's pop-up of 1 s finish before it is taken in turn.
    Frames(75);
  }
  // Each take moves both indices on by one from 1, the design modulo 3 and the pool modulo 5.
  // After four takes the design is (1 + 4) % 3 = 2 and the wheel (1 + 4) % 5 = 0.
  EXPECT_EQ(offered, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
  EXPECT_EQ(pool, (std::vector<int>{1, 2, 3, 4, 0, 1, 2}));
}

TEST_F(GarageSceneTest, TheNextWheelWaitsForTheTakenOneEvenAfterItsPopUp) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  WheelSlotUI* s = Slot(0);
  WheelUI* first = Take(0, {300, 300});
  ASSERT_NE(first, nullptr);
  Frames(90);  // the pop-up is over
  // The slot is active again by now, so its own pop-up is no longer what holds the next wheel
  // back.
  EXPECT_TRUE(s->IsActive());
  EXPECT_FALSE(s->Wheel()->IsActive()) << "still held: the next wheel must wait";
  PointerEventData e = Pointer({960, 900}, 1);
  EXPECT_FALSE(s->Wheel()->OnBeginDrag(e));
  Release(first, {300, 300});
  // No frame runs between the release and this check: the drop itself has to wake the next wheel.
  EXPECT_TRUE(s->Wheel()->IsActive()) << "dropped: the next wheel may go";
}

TEST_F(GarageSceneTest, ReleasingOverAVehicleWheelFitsTheDesign) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  CarWheel* target = VehicleWheel(1);
  Vector3 startScale = target->transform().localScale();
  WheelUI* w = Take(0, ScreenOf(target));
  ASSERT_NE(w, nullptr);
  // Kept before the release, to be compared afterwards with what the vehicle's wheel wears.
  WheelDataPtr design = w->wheelData;
  EXPECT_EQ(w->wheel.Get(), target);
  Frames(20);
  EXPECT_LT(target->SpriteAlpha(), 0.05f) << "the wheel under the dragged one fades out";
  // The dragged picture has grown to the size the design will have on that wheel.
  Vector2 c[4];
  w->imageTransform->GetWorldCorners(c);
  float shownPixels = c[2].x - c[0].x;
  // Sprite width in world units, times the wheel's world scale, the design's ratio and the pixels
  // per unit: 2 x 0.5 x 1.2 x 100 would be 120 pixels, give or take 2.4. It must be read before
  // the release, since the fitted wheel's scale already contains the ratio and would count it
  // twice.
  float wheelPixels = design->sprite->size().x * target->transform().lossyScale().x * design->scaleRatio *
                      Camera::main()->PixelsPerUnit();
  EXPECT_NEAR(shownPixels, wheelPixels, 0.02f * wheelPixels);
  Release(w, ScreenOf(target));
  EXPECT_EQ(target->GetData(), design);
  EXPECT_EQ(target->Renderer()->sprite, design->sprite);
  EXPECT_NEAR(target->transform().localScale().x, target->StartLocalScale().x * design->scaleRatio, 1e-5f);
  EXPECT_NE(VehicleWheel(0)->GetData(), design);
  EXPECT_FALSE(w->gameObject().activeSelf());
  Frames(30);
  EXPECT_FLOAT_EQ(target->SpriteAlpha(), 1.0f) << "the fitted wheel ends fully opaque";
  EXPECT_EQ(wheels->draggingWheel.Get(), nullptr);
  EXPECT_TRUE(wheels->IsFirstPointer());
  EXPECT_NEAR(target->transform().localScale().y, startScale.y * design->scaleRatio, 1e-5f);
}

TEST_F(GarageSceneTest, TheNearestTouchedWheelIsTheTarget) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  CarWheel* back = VehicleWheel(0);
  CarWheel* front = VehicleWheel(1);
  WheelUI* w = Take(0, ScreenOf(back));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->wheel.Get(), back);
  Frames(20);
  // Over the front wheel: it takes the fade, the back one comes back.
  PointerEventData e = Pointer(ScreenOf(front));
  // The finger was last over the back wheel, so the movement is measured from there.
  e.delta = ScreenOf(front) - ScreenOf(back);
  w->OnDrag(e);
  // 25 frames are about 0.42 s, longer than the 0.3 s fade, so both the fade out and the fade back
  // are over.
  Frames(25);
  EXPECT_EQ(w->wheel.Get(), front);
  EXPECT_FLOAT_EQ(back->SpriteAlpha(), 1.0f);
  EXPECT_LT(front->SpriteAlpha(), 0.05f);
  // Away from the vehicle: no target, everything opaque, the picture back to its shelf size.
  Vector2 away{960, 1000};
  // This event carries a new position but sets no delta, and the target must be let go all the
  // same.
  e = Pointer(away);
  w->OnDrag(e);
  Frames(25);
  EXPECT_EQ(w->wheel.Get(), nullptr);
  EXPECT_FLOAT_EQ(front->SpriteAlpha(), 1.0f);
  EXPECT_NEAR(w->imageTransform->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(GarageSceneTest, ADropElsewhereFallsAwayAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  auto before = wheels->GetCurrentWheelsData();
  WheelUI* w = Take(0, {1700, 200});
  ASSERT_NE(w, nullptr);
  Release(w, {1700, 200});
  EXPECT_TRUE(w->IsFalling());
  EXPECT_TRUE(w->gameObject().activeSelf());
  // Half a second into the fall the wheel is below its shelf but still shown. With the 40 frames
  // further down it comes to 70, about 1.17 s, by which time it is hidden.
  Frames(30);
  EXPECT_LT(w->rTransform->anchoredPosition.y, 0.0f);
  Frames(40);  // past the fall's second
  EXPECT_FALSE(w->gameObject().activeSelf());
  EXPECT_NEAR(w->rTransform->anchoredPosition.y, -1180.0f, 1e-3f);
  EXPECT_EQ(wheels->GetCurrentWheelsData(), before);
  for (auto& cw : wheels->wheelsManager->wheels) EXPECT_FLOAT_EQ(cw->SpriteAlpha(), 1.0f);
}

TEST_F(GarageSceneTest, OneFingerHoldsTheSectionAndLeavingItDropsTheWheel) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  WheelUI* w = Take(0, ScreenOf(VehicleWheel(0)));
  ASSERT_NE(w, nullptr);
  PointerEventData other = Pointer({960, 900}, 7);
  EXPECT_FALSE(Slot(1)->Wheel()->OnBeginDrag(other)) << "a second finger cannot take a wheel";
  // No release is sent: leaving the section must itself drop the wheel and free the finger's hold.
  handler->menu->MoveRight();  // the platform leaves with the wheel in the finger
  EXPECT_TRUE(w->IsFalling());
  EXPECT_FALSE(wheels->IsActive());
  EXPECT_TRUE(wheels->IsFirstPointer());
  Frames(25);  // the faded wheel comes back over 0.3 s
  EXPECT_FLOAT_EQ(VehicleWheel(0)->SpriteAlpha(), 1.0f);
  // The finger was over this wheel when the platform left, yet leaving counts as a drop elsewhere
  // and fits nothing.
  EXPECT_EQ(VehicleWheel(0)->GetData()->name, "own");
}

TEST_F(GarageSceneTest, ArrowsAtTheEndsAndWhileRiding) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  MenuGarage* menu = handler->menu.Get();
  // Both heights are read before the first ride, because at the last section the play button moves
  // to the height of the next button.
  float playHome = menu->playButton->PosY();
  float nextY = menu->nextButton->PosY();
  // The order matters, as each step starts where the one before ended: from 2 to 3, back to 2,
  // then two rides to 0. Each row holds the arrows and the play height expected on arrival.
  struct Step {
    int to;
    bool prevShown, nextShown;
    float playY;
  } steps[] = {{3, true, false, nextY}, {2, true, true, playHome}, {0, false, true, playHome}};
  for (const Step& s : steps) {
    RideTo(s.to);
    EXPECT_EQ(handler->sectionIndex, s.to);
    EXPECT_EQ(Shown(menu->prevButton), s.prevShown) << s.to;
    EXPECT_EQ(Shown(menu->nextButton), s.nextShown) << s.to;
    EXPECT_NEAR(PlayY(), s.playY, 1e-3f) << s.to;
    EXPECT_NEAR(handler->platform->transform().localPosition().x, handler->SectionPos(), 1e-4f);
  }
  // At the first section, left does nothing.
  handler->menu->MoveLeft();
  EXPECT_EQ(handler->sectionIndex, 0);
  EXPECT_FALSE(handler->IsMoving());
  // While riding, the arrows are locked and a press changes nothing.
  handler->menu->MoveRight();
  EXPECT_TRUE(handler->IsMoving());
  EXPECT_FALSE(menu->nextButton->button->interactable);
  EXPECT_TRUE(menu->lockGO->activeSelf());
  handler->menu->MoveRight();
  // One section further and not two: the second press came during the ride.
  EXPECT_EQ(handler->sectionIndex, 1);
  // The ride takes the distance over the speed.
  float t = std::abs(handler->SectionPos() - 0.0f) / handler->platform->moveSpeed;
  Frames(static_cast<int>(t * 60.0f) - 6);
  EXPECT_TRUE(handler->IsMoving());
  Frames(12);
  EXPECT_FALSE(handler->IsMoving());
  EXPECT_TRUE(menu->nextButton->button->interactable);
  EXPECT_FALSE(menu->lockGO->activeSelf());
}

TEST_F(GarageSceneTest, TheExtrasShrinkOnLeavingAndTheArrivalsPopIn) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  RideTo(3);
  // RideTo() has waited past the arrival, so the scales are read at rest: full size for the
  // section reached, zero for the one left behind.
  EXPECT_NEAR(handler->merch3->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(handler->merch2->transform().localScale().x, 0.0f, 1e-3f);
  RideTo(0);
  for (auto* m : {handler->merch1.Get(), handler->merch2.Get(), handler->merch3.Get()})
    EXPECT_NEAR(m->transform().localScale().x, 0.0f, 1e-3f);
}

TEST_F(GarageSceneTest, PlayStoresTheFourValuesAlsoWhenNothingChanged) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  // Emptied first, so that whatever is found afterwards can only have been written by
  // SaveCarData().
  shell::SessionData::Car().WheelsData.clear();
  handler->SaveCarData();
  const auto& stored = shell::SessionData::Car().WheelsData;
  ASSERT_EQ(stored.size(), 2u);
  for (auto& d : stored) EXPECT_EQ(d->name, "own");
  // The unpainted body and an empty sticker layer, both of the body's size; no kit pieces.
  const auto& paint = shell::SessionData::Car().PaintTexture;
  const auto& stickers = shell::SessionData::Car().StickersTexture;
  ASSERT_TRUE(paint);
  ASSERT_TRUE(stickers);
  const Texture& body = *handler->car->PaintManager()->GetBaseTexture();
  ASSERT_EQ(paint->width(), body.width());
  // A byte for byte comparison without tolerance: memcmp reads the body's full pixel count from
  // both buffers, which therefore have to be of the same size.
  EXPECT_EQ(0, std::memcmp(paint->data(), body.data(), sizeof(Color32) * body.width() * body.height()));
  bool clear = true;
  // Only the alpha counts; a fully transparent pixel may have any colour.
  for (int i = 0; i < stickers->width() * stickers->height(); ++i) clear = clear && stickers->data()[i].a == 0;
  EXPECT_TRUE(clear);
  EXPECT_TRUE(shell::SessionData::Car().KitsData.empty());
}

TEST_F(GarageSceneTest, PlayHandsTheFittedWheelsOnAndTheyOutliveTheScene) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  WheelUI* w = Take(0, ScreenOf(VehicleWheel(0)));
  ASSERT_NE(w, nullptr);
  WheelDataPtr design = w->wheelData;
  Release(w, ScreenOf(VehicleWheel(0)));
  handler->menu->ToPlay();  // the road scene is not here: the switch is refused
  // A copy of the list, so that later writes to the session cannot change what the checks below
  // compare with.
  auto stored = shell::SessionData::Car().WheelsData;
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], design);
  EXPECT_EQ(stored[1]->name, "own");
  // The garage goes; the session's wheels stay whole.
  world.LoadScene("Garage");
  Frames(2);
  ASSERT_TRUE(stored[0]->sprite);
  EXPECT_GT(stored[0]->CollRadiuse(), 0.0f);
  // Coming back without the car selection in between, the vehicle wears what was stored.
  handler = world.FindObjectOfType<GarageSceneHandler>();
  WaitReady();
  ASSERT_TRUE(handler->IsReady());
  wheels = dynamic_cast<WheelsController*>(handler->sections[2].Get());
  EXPECT_EQ(VehicleWheel(0)->GetData(), design);
  EXPECT_EQ(VehicleWheel(1)->GetData()->name, "own");
}

TEST_F(GarageSceneTest, BackKeepsTheChoicesAndTheSession) {
  shell::SessionData::Character().CharacterType = shell::CharacterType::Mother;
  ASSERT_NO_FATAL_FAILURE(Enter());
  WheelUI* w = Take(0, ScreenOf(VehicleWheel(1)));
  ASSERT_NE(w, nullptr);
  Release(w, ScreenOf(VehicleWheel(1)));
  // Two nulls serve as a marker. A wheel has just been fitted, so if going back saved the choices,
  // real designs would replace them.
  auto stored = std::vector<WheelDataPtr>{nullptr, nullptr};
  shell::SessionData::Car().WheelsData = stored;
  handler->menu->ToMenu();
  EXPECT_EQ(shell::SessionData::Car().CarType, CarType::Taxi);
  EXPECT_EQ(shell::SessionData::Character().CharacterType, shell::CharacterType::Mother);
  EXPECT_EQ(shell::SessionData::Car().WheelsData, stored) << "back writes nothing";
  EXPECT_TRUE(shell::SessionData::UICarHandle().IsValid()) << "the car selection releases it, not the garage";
}

TEST_F(GarageSceneTest, ADriverTemplateThatIsNoDriverLeavesTheGarageWithoutOne) {
  Log::SetEcho(false);
  // The template builds a bare object with a name and no driver component, so it loads without
  // trouble and can be turned down only once it is made.
  Registry::RegisterTemplate("NotADriver", [](GameObject& root) { root.name = "NotADriver"; });
  shell::SessionData::GarageCharacterHandle() = Assets::LoadAsync(AssetRef::Template("NotADriver"));
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_FALSE(handler->character);
  // The rejected object must not stay behind in the world either.
  EXPECT_EQ(world.Find("NotADriver"), nullptr);
  EXPECT_TRUE(wheels->IsActive()) << "the start completes";
  Log::SetEcho(true);
}

TEST_F(GarageSceneTest, AVehicleThatCannotBeMadeLeadsBackWithTheLoadScreenDown) {
  Log::SetEcho(false);
  // Counted before the load starts, so that an error from any later step shows up as an increase.
  int errors = Log::ErrorCount();
  // The session's vehicle template is one that does not exist.
  shell::SessionData::UICarHandle() = Assets::LoadAsync(AssetRef::Template("NoSuchVehicle"));
  // Enter() cannot be used here, as it insists on a garage that becomes ready.
  ASSERT_TRUE(world.LoadScene("Garage"));
  // Put up by hand, so that finding it down afterwards proves that the failed start took it away.
  shell::SceneTransitionControll::Instance()->ShowLoadScreen();
  Frames(60);
  handler = world.FindObjectOfType<GarageSceneHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_FALSE(handler->IsReady());
  EXPECT_GT(Log::ErrorCount(), errors);
  EXPECT_FALSE(shell::SceneTransitionControll::Instance()->loadScreen->activeSelf());
  Log::SetEcho(true);
}

}  // namespace
