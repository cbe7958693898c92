// The garbage stop's rules: an attempt fails once however many pieces spill; a piece on the road
// spills only while its can is on the arm; the hopper takes only pieces of the can on the arm,
// once they are out of it, past the pouring angle and never while the attempt has failed; a can's
// count of its trash skips pieces already gone.
#include <gtest/gtest.h>

#include "missions/garbage/garbage_stop.h"
#include "missions/garbage/garbage_truck.h"
#include "missions/kit/auto_player.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "road/generation_tile.h"

namespace missions::garbage {
namespace {

using namespace platform;

struct Fixture {
  World w;
  GarbageTruck* truck = nullptr;
  GarbageStopTrigger* stop = nullptr;
  TrashCan* can = nullptr;
  GarbageBay* bay = nullptr;
  GameObject* road = nullptr;
  std::vector<Trash*> pieces;
  Fixture() {
    w.MakeCurrent();
    truck = w.CreateGameObject("Truck")->AddComponent<GarbageTruck>();
    stop = w.CreateGameObject("Stop")->AddComponent<GarbageStopTrigger>();
    truck->Stop = stop;
    GameObject* c = w.CreateGameObject("Can");
    c->transform().SetPosition({0, 0});
    c->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    can = c->AddComponent<TrashCan>();
    can->trigger = stop;
    for (int i = 0; i < 3; ++i) {
      GameObject* p = w.CreateGameObject("Trash");
      p->transform().SetPosition({0.0f, 0.5f});
      p->AddComponent<Rigidbody2D>();
      p->AddComponent<CircleCollider2D>(0.1f);
      auto* t = p->AddComponent<Trash>();
      t->can = can;
      can->garbage.push_back(t);
      pieces.push_back(t);
    }
    GameObject* b = w.CreateGameObject("Bay");
    bay = b->AddComponent<GarbageBay>();
    bay->truck = truck;
    road = w.CreateGameObject("Road");
    road->SetLayer(road::kRoadLayer);
  }
  void HitRoad(Trash* t) {
    Collision2D c;
    c.gameObject = road;
    t->OnCollisionEnter2D(c);
  }
  // The arm up past the pouring angle with the can on it.
  void Pour() {
    truck->Can = can;
    can->OnArm = true;
    for (int i = 0; i < 10; ++i) truck->MoveUp(1500.0f, 0.3f);  // 60 degrees a second: never a throw
  }
};

TEST(GarbageStop, TwoPiecesOnTheRoadFailTheAttemptOnceAndOnlyWhileTheCanIsLifted) {
  Fixture f;
  kit::EventWatch failed("can_failed");
  f.HitRoad(f.pieces[0]);  // the can still stands by the road: nothing spills
  EXPECT_FALSE(f.stop->failed);
  f.can->OnArm = true;
  f.HitRoad(f.pieces[0]);
  f.HitRoad(f.pieces[1]);
  EXPECT_TRUE(f.stop->failed);
  EXPECT_EQ(failed.Count(), 1);
  f.stop->GarbageFail("thrown");
  EXPECT_EQ(failed.Count(), 1) << "once per attempt";
}

TEST(GarbageStop, TheHopperTakesOnlyPiecesPouredOutOfTheCanOnTheArm) {
  Fixture f;
  kit::EventWatch emptied("can_emptied");
  auto* c0 = f.pieces[0]->GetComponent<Collider2D>();
  // Not poured yet: the arm is down.
  f.truck->Can = f.can;
  f.can->OnArm = true;
  f.bay->OnTriggerStay2D(c0);
  EXPECT_EQ(f.can->TrashCount(), 3);
  f.Pour();
  ASSERT_GE(f.truck->Angle(), f.bay->pourAngle);
  // Still inside the can (in its frame, between its walls, below its rim): not yet.
  f.bay->OnTriggerStay2D(c0);
  EXPECT_EQ(f.can->TrashCount(), 3);
  // Out of the can: taken.
  for (Trash* t : f.pieces) t->transform().SetPosition({3.0f, 3.0f});
  f.bay->OnTriggerStay2D(c0);
  f.w.Frame(0.02f);  // the piece goes at the end of the frame
  EXPECT_EQ(f.can->TrashCount(), 2) << "a piece gone is no longer counted";
  EXPECT_EQ(f.bay->TrashRemaining, 2);
  // A piece of another can does not count, nor any piece once the attempt has failed.
  GameObject* other = f.w.CreateGameObject("OtherTrash");
  other->AddComponent<Rigidbody2D>();
  auto* oc = other->AddComponent<CircleCollider2D>(0.1f);
  other->AddComponent<Trash>();
  f.bay->OnTriggerStay2D(oc);
  EXPECT_EQ(f.bay->TrashRemaining, 2);
  f.stop->GarbageFail("spilled");
  f.bay->OnTriggerStay2D(f.pieces[1]->GetComponent<Collider2D>());
  f.w.Frame(0.02f);
  EXPECT_EQ(f.can->TrashCount(), 2);
  EXPECT_EQ(emptied.Count(), 0);
}

TEST(GarbageStop, TheLastPiecesComingInTheSameStepEmptyTheCan) {
  Fixture f;
  kit::EventWatch emptied("can_emptied");
  f.Pour();
  for (Trash* t : f.pieces) t->transform().SetPosition({3.0f, 3.0f});
  // All in one step: the pieces taken go only at the end of the frame.
  for (Trash* t : f.pieces) f.bay->OnTriggerStay2D(t->GetComponent<Collider2D>());
  EXPECT_EQ(f.bay->TrashRemaining, 0);
  EXPECT_EQ(emptied.Count(), 1);
}

TEST(GarbageStop, TheLastPieceInEmptiesTheCanOnce) {
  Fixture f;
  kit::EventWatch emptied("can_emptied");
  f.Pour();
  for (Trash* t : f.pieces) t->transform().SetPosition({3.0f, 3.0f});
  for (Trash* t : f.pieces) f.bay->OnTriggerStay2D(t->GetComponent<Collider2D>());
  EXPECT_TRUE(f.stop->emptied);
  EXPECT_EQ(emptied.Count(), 1);
  f.stop->Emptied();
  f.stop->GarbageFail("spilled");
  EXPECT_EQ(emptied.Count(), 1);
  EXPECT_FALSE(f.stop->failed) << "an emptied can cannot fail any more";
}

}  // namespace
}  // namespace missions::garbage
