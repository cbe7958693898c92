// Road characters: animations with one-shot callbacks, jumps, walks and the drag pull.
#include <cmath>

#include "character_fixture.h"
#include "platform/anim/animation_state.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"

namespace characters::testing {
namespace {

using platform::TrackEntry;

// Drives characters through animations, jumps, walks and physics pulls, and checks timing and
// final pose. Animations, jumps and walks take a callback that fires as frames run, when the
// animation or movement ends, or inside the call itself when there is nothing to play. The tests
// therefore compare elapsed time with the expected length, and some run on past the end to catch a
// second call. The magnet test works differently: it sets the time step by hand and calls the pull
// directly, with no frames in between.
class RoadCharacterTest : public CharacterWorld {};

TEST_F(RoadCharacterTest, OneShotCallbackRunsOnceEvenWhenLaterAnimationsComplete) {
  RoadCharacter* c = AddCharacter("Brom");
  int calls = 0;
  c->RunAnimation("hi", false, [&] { ++calls; });
  float took = RunUntil([&] { return calls > 0; }, 5.0f);
  EXPECT_EQ(calls, 1);
  float hiLength = c->skeletonAnimation->skeletonData->FindAnimation("hi")->duration;
  EXPECT_NEAR(took, hiLength, 0.05f);
  // An empty action means the character let go of the callback when it ran it; the 300 frames of
  // idle below, 6 s, check the same from outside.
  EXPECT_FALSE(c->animationEndAction);
  // A looped idle afterwards completes pass after pass: the old callback must not run again.
  c->RunAnimation("idle", true, nullptr);
  Frames(300);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoadCharacterTest, CallbackChainedFromACallbackRunsAtTheNextCompletion) {
  RoadCharacter* c = AddCharacter("Brom");
  std::vector<std::string> order;
  c->RunAnimation("hi", false, [&] {
    order.push_back("hi");
    // This callback is stored while the previous one is still running. If the character cleared
    // its stored action after the call instead of before it, this one would be wiped and "no"
    // would be missing from the list.
    c->RunAnimation("no", false, [&] { order.push_back("no"); });
  });
  RunUntil([&] { return order.size() >= 2; }, 10.0f);
  Frames(100);
  EXPECT_EQ(order, (std::vector<std::string>{"hi", "no"}));
}

TEST_F(RoadCharacterTest, NothingToPlayCallsBackAtOnce) {
  struct Case {
    const char* rig;
    const char* animation;
  };
  // One case has a rig without the animation, the other no rig at all. No completion can arrive in
  // either, so the callback has to run inside RunAnimation, or whoever waits for it would wait for
  // good.
  for (Case k : {Case{"Brom", "no_such_animation"}, Case{"", "hi"}}) {
    SCOPED_TRACE(std::string(k.rig) + "/" + k.animation);
    RoadCharacter* c = AddCharacter(k.rig);
    int calls = 0;
    c->RunAnimation(k.animation, false, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    Frames(100);
    EXPECT_EQ(calls, 1) << "the callback must not be kept for a later completion";
  }
}

TEST_F(RoadCharacterTest, SameAnimationOnlyChangesTheLoopFlag) {
  RoadCharacter* c = AddCharacter("Brom");
  c->RunAnimation("walk", true, nullptr);
  Frames(10);
  // The entry and its time are kept for comparison: a restart would replace the entry or set its
  // time back, while a change of loop flag does neither.
  TrackEntry* entry = c->skeletonAnimation->state().GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  float time = entry->TrackTime();
  EXPECT_NEAR(entry->timeScale, 5.0f / 3.0f, 1e-5f);  // walk plays at 5/3
  int calls = 0;
  // The callback joins a walk already under way and fires when the current pass ends, since the
  // walk no longer loops.
  c->RunAnimation("walk", false, [&] { ++calls; });
  EXPECT_EQ(c->skeletonAnimation->state().GetCurrent(0), entry) << "not restarted";
  EXPECT_FALSE(entry->loop);
  EXPECT_GE(entry->TrackTime(), time);
  RunUntil([&] { return calls > 0; }, 5.0f);
  EXPECT_EQ(calls, 1);
  // Other animations keep their own speed.
  c->RunAnimation("hi", false, nullptr);
  EXPECT_FLOAT_EQ(c->skeletonAnimation->state().GetCurrent(0)->timeScale, 1.0f);
}

TEST_F(RoadCharacterTest, JumpTakesOffAfterTheCrouchAndLandsOnThePoint) {
  for (const char* rig : {"Brom", ""}) {  // without a rig the jump keeps its default timing
    SCOPED_TRACE(rig);
    RoadCharacter* c = AddCharacter(rig, {1.0f, 0.5f, 0.0f});
    Frames(1);
    double start = world.time().time;
    double takeOff = -1, landed = -1;
    // The target's z of 3 must not reach the character, whose z is checked as 0 after landing. The
    // first callback marks the landing, the second the take-off.
    c->JumpTo(
        {5.0f, 2.5f, 3.0f}, [&] { landed = world.time().time; }, [&] { takeOff = world.time().time; });
    // The first step after take-off: v = 2 / 0.8 + 0.8 * 10 * 0.5 = 6.5.
    RunUntil([&] { return takeOff >= 0; }, 2.0f);
    float t = kDt;  // the first step is taken in the frame of the take-off
    // Height follows 0.5 + 6.5 * t - 5 * t * t: after 0.02 s that is 0.5 + 0.13 - 0.002 = 0.628,
    // and after the full 0.8 s it is 0.5 + 5.2 - 3.2 = 2.5, the target's height.
    EXPECT_NEAR(c->transform().position().y, 0.5f + 6.5f * t - 5.0f * t * t, 0.05f);
    RunUntil([&] { return landed >= 0; }, 3.0f);
    ASSERT_GE(landed, 0);
    EXPECT_NEAR(takeOff - start, 0.2, 0.03);
    EXPECT_NEAR(landed - takeOff, 0.8, 0.03);
    Vector3 p = c->transform().position();
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_NEAR(p.y, 2.5f, 6.5f * kDt);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
  }
}

TEST_F(RoadCharacterTest, WalkTakesDistanceOverSixAndFacesItsWay) {
  struct Case {
    Vector3 to;
    bool facesLeft;
  };
  // Each target is 12 units away, so each walk lasts 12 / 6 = 2 s. The walk straight up has no
  // sideways part and has to leave the character facing right.
  for (Case k :
       {Case{{-12.0f, 0.0f, 0.0f}, true}, Case{{12.0f, 0.0f, 0.0f}, false}, Case{{0.0f, 12.0f, 0.0f}, false}}) {
    SCOPED_TRACE(k.to.x);
    RoadCharacter* c = AddCharacter("Brom");
    bool done = false;
    c->MoveTo(
        k.to, [&] { done = true; }, 0.5f);
    Frames(5);
    EXPECT_EQ(c->FacingLeft(), k.facesLeft);
    // FacingLeft is the character's own answer; sending a rightward vector through the transform
    // checks that the drawing is flipped as well.
    EXPECT_EQ(c->transform().TransformVector({1.0f, 0.0f}).x < 0.0f, k.facesLeft) << "drawn mirrored";
    float took = RunUntil([&] { return done; }, 4.0f) + 5 * kDt;
    EXPECT_NEAR(took, 2.0f, 0.05f);
    EXPECT_FALSE(c->FacingLeft()) << "faces right again at the end";
    // The sign matters: +0.5 shows that the mirroring is undone as well as that the scale passed
    // to MoveTo was reached.
    EXPECT_NEAR(c->transform().localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(c->transform().localScale().y, 0.5f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(c->transform().position(), k.to), 0.0f, 1e-3f);
  }
}

TEST_F(RoadCharacterTest, MagnetPullsOnlyWithPhysicsOn) {
  platform::Physics2D::SetGravity({0.0f, 0.0f});
  RoadCharacter* c = AddCharacter("");
  auto* body = c->gameObject().AddComponent<platform::Rigidbody2D>();
  c->characterCollider = c->gameObject().AddComponent<platform::BoxCollider2D>(Vector2{1.0f, 1.0f});
  // Body and collider are in place before Initialize, which leaves the collider disabled and the
  // body kinematic until the two Activate calls below.
  c->Initialize();
  EXPECT_FALSE(c->PhysicsIsActive);
  EXPECT_FALSE(c->ColliderIsActive);
  EXPECT_FALSE(c->characterCollider->enabled());
  EXPECT_TRUE(body->isKinematic());
  // No frame runs in this test, so the time step that limits the pull is set by hand.
  world.time().deltaTime = 0.02f;
  c->MagnetTowards({100.0f, 0.0f});
  EXPECT_EQ(body->velocity().x, 0.0f);
  c->ActivatePhysics();
  c->ActivateCollider();
  EXPECT_TRUE(c->characterCollider->enabled());
  EXPECT_FALSE(body->isKinematic());
  // Far away: the pull aims at full power (dir normalised), changing by at most 120 * dt.
  c->MagnetTowards({100.0f, 0.0f});
  // 100 / 50 = 2 is cut to 1, which makes the aim 120, but one call may add no more than 120 *
  // 0.02 = 2.4.
  EXPECT_NEAR(body->velocity().x, 120.0f * 0.02f, 1e-3f);
  // Near: the aim is (point - position) / 50 * 120.
  body->SetVelocity({0.0f, 0.0f});
  // The aim of 12 is reached after five steps of 2.4; the remaining calls show that the velocity
  // settles there and does not overshoot.
  for (int i = 0; i < 200; ++i) c->MagnetTowards({5.0f, 0.0f});
  EXPECT_NEAR(body->velocity().x, 5.0f / 50.0f * 120.0f, 1e-3f);
}

TEST_F(RoadCharacterTest, UnknownSkinKeepsTheLookAndLayerGoesToTheRenderer) {
  RoadCharacter* c = AddCharacter("Brom");
  c->SetSkin("fireman");
  EXPECT_EQ(c->skeletonAnimation->SkinName(), "fireman");
  c->SetSkin("astronaut");
  // The character keeps the requested name although the rig's skin did not change, so after such a
  // call the two names differ.
  EXPECT_EQ(c->SkinName, "astronaut");
  EXPECT_EQ(c->skeletonAnimation->SkinName(), "fireman");
  c->SetLayer(7);
  EXPECT_EQ(c->GetLayer(), 7);
  EXPECT_EQ(c->skeletonAnimation->sortingOrder, 7);
}

}  // namespace
}  // namespace characters::testing
