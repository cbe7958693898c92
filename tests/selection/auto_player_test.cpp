// The automatic player chooses what it is asked for on both screens.
#include <gtest/gtest.h>

#include "selection/car_selector.h"
#include "selection/character_selector.h"
#include "selection/selection_auto_player.h"
#include "selection_fixture.h"

using namespace platform;
using namespace selection;
namespace Session = shell::SessionData;

namespace {

// Lets the automatic player go through the character and the vehicle screen and compares the
// session with the wishes it was given. The wishes are global, so they are set before the player
// is added and cleared after the test.
class AutoPlayerTest : public selection_test::SelectionTest {
 protected:
  void TearDown() override {
    Wishes() = {};
    SelectionTest::TearDown();
  }
};

TEST_F(AutoPlayerTest, ChoosesTheWishedDriverOutfitAndVehicle) {
  Wishes() = {shell::CharacterType::Mother, std::string("sport"), shell::CarType::Taxi};
  Enter("CharacterSelection");
  world.FindObjectOfType<CharactersSceneHandler>()->gameObject().AddComponent<SelectionAutoPlayer>();
  // Waits frame by frame for at most 900 frames, so a player that gets stuck fails at the next
  // check instead of hanging.
  for (int i = 0; i < 60 * 15 && world.ActiveSceneName() != "CarScene"; ++i) Frames(1);
  ASSERT_EQ(world.ActiveSceneName(), "CarScene");
  EXPECT_EQ(Session::Character().CharacterType, shell::CharacterType::Mother);
  EXPECT_EQ(Session::Character().Skin, "sport");
  Frames(3);
  CarSceneHandler* cars = world.FindObjectOfType<CarSceneHandler>();
  ASSERT_NE(cars, nullptr);
  // The vehicle screen needs a player of its own on its own handler.
  cars->gameObject().AddComponent<SelectionAutoPlayer>();
  for (int i = 0; i < 60 * 30 && cars->IsActive(); ++i) Frames(1);
  EXPECT_FALSE(cars->IsActive());  // chosen
  EXPECT_EQ(Session::Car().CarType, shell::CarType::Taxi);
}

}  // namespace
