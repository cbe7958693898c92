// A tapped thing answers with a movement and comes back to how it stood, however often it is tapped.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/event_system.h"
#include "shell/tap_answer.h"

using namespace platform;
using namespace shell;

namespace {

TEST(TapAnswerTest, BouncesOrWigglesAndComesBackToRest) {
  World world;
  for (TapAnswer::Move move : {TapAnswer::Move::Bounce, TapAnswer::Move::Wiggle}) {
    GameObject* go = world.CreateGameObject("Thing");
    go->transform().SetLocalScale({2, 2, 1});
    go->transform().SetLocalRotation(10.0f);
    auto* a = go->AddComponent<TapAnswer>();
    a->move = move;
    int extra = 0;
    a->onTap = [&] { ++extra; };
    PointerEventData e;
    EXPECT_TRUE(a->OnPointerDown(e)) << "the press is taken";
    float most = 0.0f;
    for (int i = 0; i < 12; ++i) {
      world.Frame(1.0f / 60.0f);
      most = std::fmax(
          most, std::fabs(go->transform().localScale().x - 2.0f) + std::fabs(go->transform().localRotation() - 10.0f));
    }
    EXPECT_GT(most, 0.05f) << "it moves at once";
    a->Answer();  // again, in the middle of the first answer
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(go->transform().localScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(go->transform().localRotation(), 10.0f, 1e-2f);
    EXPECT_EQ(a->answers, 2);
    EXPECT_EQ(extra, 2);
  }
}

}  // namespace
