// A sticker stop's job: the list opens on the places, the belt opens to the child, the hint hand
// shows two seconds later only if the child has not taken a product yet, and the stop ends when
// the list is complete.
#include <gtest/gtest.h>

#include <memory>

#include "characters/item_drop.h"
#include "missions/sticker/sticker_car.h"
#include "missions/sticker/sticker_scene.h"
#include "missions/sticker/sticker_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "road/tuttorial_canvas.h"

namespace missions::sticker {
namespace {

class StickerStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStickerTemplates();
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Random::InitState(4);
    platform::Report::Clear();
    platform::GameObject* camGo = world->CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().SetPosition({18.0f, 3.6f, -10.0f});
    camGo->AddComponent<platform::Camera>()->orthographicSize = 5.5f;
    hand = world->CreateGameObject("Hand")->AddComponent<road::TuttorialCanvas>();
    hand->gameObject().SetActive(false);
    platform::GameObject* tile = world->Instantiate("StickerStop_0");
    ASSERT_TRUE(tile);
    stop = tile->GetComponentInChildren<StickerStop>(true);
    ASSERT_TRUE(stop && stop->belt && stop->dropPanel);
    car = world->CreateGameObject("Car")->AddComponent<StickerCar>();
    car->recipes = stop->belt->recipes;
    car->Tuttorial = hand;
    stop->Car = car;
    Run(0.1f);
  }
  void TearDown() override { world.reset(); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }

  std::unique_ptr<platform::World> world;
  road::TuttorialCanvas* hand = nullptr;
  StickerStop* stop = nullptr;
  StickerCar* car = nullptr;
};

TEST_F(StickerStopTest, TheHandShowsWhenNothingWasTakenAndTheStopEndsWithTheList) {
  stop->StartActionSequence();
  Run(1.5f);  // the stop's delay, then the list opens
  ASSERT_TRUE(stop->belt->interactive);
  ASSERT_EQ(car->IndexSequence.size(), 3u);
  EXPECT_FALSE(hand->gameObject().activeSelf()) << "not at once";
  for (float t = 0.0f; t < 8.0f && !hand->gameObject().activeSelf(); t += 0.25f) Run(0.25f);
  EXPECT_TRUE(hand->gameObject().activeSelf()) << "two seconds after the panel, with nothing taken";

  // The list filled by hand: each product onto its place; the stop ends once.
  for (auto& ref : stop->dropPanel->targets) {
    characters::ItemDropTarget* target = ref.Get();
    if (!target || !target->gameObject().activeSelf()) continue;
    for (characters::ProductItem* p : stop->belt->OnBelt()) {
      if (p->item != target->item) continue;
      p->OnClickStarted(p->transform().position().xy());
      p->OnDrag(target->transform().position().xy());
      p->OnDrop(target->transform().position().xy(), nullptr);
      break;
    }
  }
  Run(0.2f);
  EXPECT_TRUE(stop->Ended());
  EXPECT_FALSE(stop->belt->interactive) << "the belt is closed to the child again";
  int complete = 0;
  for (auto& e : platform::Report::Events()) complete += e.name == "list_complete" ? 1 : 0;
  EXPECT_EQ(complete, 1);
}

TEST_F(StickerStopTest, NoHandWhenTheChildHasAlreadyBegun) {
  stop->StartActionSequence();
  Run(1.5f);
  characters::ProductItem* any = stop->belt->OnBelt().front();
  any->OnClickStarted(any->transform().position().xy());  // the child takes a product at once
  any->OnDrop({-100.0f, -100.0f}, nullptr);               // and lets it go anywhere
  Run(6.0f);
  EXPECT_FALSE(hand->gameObject().activeSelf());
}

}  // namespace
}  // namespace missions::sticker
