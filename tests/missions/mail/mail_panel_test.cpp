// The mail stop's order: a parcel counts only in the mailbox of its own colour and symbol; one
// taken to another mailbox, or one no mailbox waits for, is shaken off and goes back; a parcel let
// go beside the mailboxes goes back quietly; the stop's task is done once.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "characters/drag_targets.h"
#include "missions/kit/scene_parts.h"
#include "missions/mail/mail_scene.h"
#include "missions/mail/mail_stop.h"
#include "missions/mail/mail_van.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "road/tuttorial_canvas.h"
#include "shell/utilities.h"

namespace missions::mail {
namespace {

using platform::Vector2;
using platform::Vector3;

// Totals run from the Report::Clear in SetUp and are never reset within a test, so each
// expectation on them is cumulative.
int Count(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

class MailPanelTest : public ::testing::Test {
 protected:
  // The world is made current before any object is created, the fixed seed makes runs repeatable,
  // and a failed ASSERT here keeps the test body from running.
  void SetUp() override {
    RegisterMailTemplates();
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Random::InitState(3);
    platform::Report::Clear();
    world->CreateGameObject("Hand")->AddComponent<road::TuttorialCanvas>();
    shake = world->CreateGameObject("Shake")->AddComponent<shell::ScreenShakeManager>();
    van = world->CreateGameObject("Van")->AddComponent<MailVan>();
    // The panel is fetched only after the job is prepared; the tests then read and write its
    // counts directly.
    van->PrepareJob();
    panel = van->Panel();
    ASSERT_TRUE(panel);
    stop = world->CreateGameObject("Stop")->AddComponent<MailStop>();
    for (int kind = 0; kind < 3; ++kind) {
      platform::GameObject* box = world->CreateGameObject("Mailbox");
      // Mailboxes stand at x = 4, 6 and 8. Each trigger is 1.4 wide, which leaves a gap of 0.6
      // between neighbours, so a drop point hits one at most.
      box->transform().SetPosition({4.0f + 2.0f * kind, 0.0f, 0.0f});
      box->SetLayer(characters::kDropTargetLayer);
      box->AddComponent<platform::BoxCollider2D>(Vector2{1.4f, 2.4f}, Vector2{0.0f, 1.2f})->SetIsTrigger(true);
      stop->mailboxes[static_cast<size_t>(kind)] = box;
    }
  }
  void TearDown() override { world.reset(); }
  // Advances simulated time in fixed steps of 1/60 s; nothing waits on the real clock.
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  // Overwrites the counts after OpenOrder, so the test's order replaces whatever the panel held.
  // The two frames then run with the new numbers.
  void Open(std::array<int, 3> order) {
    van->OpenOrder(*stop);
    panel->counts = order;
    Run(2.0f / 60.0f);
  }
  kit::DraggedPiece* Parcel(const char* color) {
    return dynamic_cast<kit::DraggedPiece*>(panel->FindPiece(kit::MarkedColorIndex(color)));
  }
  // A point 1.5 above the mailbox's origin, inside its trigger, which reaches from 0 to 2.4.
  Vector2 Mailbox(const char* color) {
    return stop->mailboxes[static_cast<size_t>(kit::MarkedColorIndex(color))]->transform().position().xy() +
           Vector2{0.0f, 1.5f};
  }
  // Calls the drag handlers directly with no frame in between, so whatever a test checks right
  // after it has happened inside these calls.
  void DragTo(kit::DraggedPiece* p, Vector2 point) {
    p->OnClickStarted(p->transform().position().xy());
    for (int i = 0; i < 10; ++i) p->OnDrag(point);
    p->OnDrop(point, nullptr);
  }

  // The world owns every object below; the raw pointers are dead once TearDown resets it.
  std::unique_ptr<platform::World> world;
  shell::ScreenShakeManager* shake = nullptr;
  MailVan* van = nullptr;
  MailPanel* panel = nullptr;
  MailStop* stop = nullptr;
};

TEST_F(MailPanelTest, AParcelCountsOnlyInItsOwnMailbox) {
  Open({1, 0, 1});
  struct Case {
    const char* parcel;
    const char* mailbox;  // nullptr: let go beside the mailboxes
    bool delivered;
    int refused, shakes;
  };
  // The refused and shakes columns are running totals: the blue row adds one to reach 2, and the
  // next two rows stay at 2 because they add none.
  const Case cases[] = {
      {"yellow", "green", false, 1, 1},  // the wrong mailbox
      {"blue", "blue", false, 2, 2},     // its own, but no blue parcel is wanted
      {"green", nullptr, false, 2, 2},   // beside: back without a word
      {"yellow", "yellow", true, 2, 2},  // right
  };
  int delivered = 0;
  for (const Case& c : cases) {
    DragTo(Parcel(c.parcel), c.mailbox ? Mailbox(c.mailbox) : Vector2{-20.0f, 1.0f});
    delivered += c.delivered ? 1 : 0;
    EXPECT_EQ(Count("parcel_delivered"), delivered) << c.parcel << " to " << (c.mailbox ? c.mailbox : "nowhere");
    EXPECT_EQ(Count("parcel_refused"), c.refused) << c.parcel;
    EXPECT_EQ(shake->ShakeCount(), c.shakes) << c.parcel;
    Run(1.0f);  // the parcel comes back (or a new one lies in its place)
  }
  // Of the order {1, 0, 1} the yellow parcel is in but the green one is still wanted, so the task
  // is not done yet.
  EXPECT_EQ(Count("task_done"), 0);
  DragTo(Parcel("green"), Mailbox("green"));
  EXPECT_EQ(Count("task_done"), 1);
  Run(1.0f);
  EXPECT_TRUE(panel->Done());
  // With the order complete, a further green parcel must change neither total: deliveries stay at
  // 2, one yellow and one green.
  DragTo(Parcel("green"), Mailbox("green"));
  EXPECT_EQ(Count("task_done"), 1) << "once";
  EXPECT_EQ(Count("parcel_delivered"), 2);
}

TEST_F(MailPanelTest, TheCountsShowOnTheStopsMailboxesAndATapFliesToTheRightOne) {
  std::array<platform::Ref<shell::CountPanel>, 3> badges;
  for (size_t i = 0; i < 3; ++i) {
    platform::GameObject* b = platform::GameObject::Create("Badge", &stop->mailboxes[i]->transform());
    badges[i] = b->AddComponent<shell::CountPanel>();
    stop->badges[i] = badges[i];
  }
  Open({0, 2, 0});
  // Open wrote the counts straight into the panel, so the badges are redrawn before the check;
  // with {0, 2, 0} only the middle one may be active.
  panel->DrawCounts();
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(badges[i]->gameObject().activeSelf(), panel->counts[i] > 0) << i;
  panel->counts = {0, 2, 0};
  kit::DraggedPiece* blue = Parcel("blue");
  Vector2 at = blue->transform().position().xy();
  // A tap is a press and a release at the same point, with no OnDrag between them.
  blue->OnClickStarted(at);
  world->Frame(1.0f / 60.0f);
  blue->OnDrop(at, nullptr);
  // The count falls from 2 to 1 on release, before the flight has run.
  EXPECT_EQ(panel->counts[1], 1);
  Run(0.25f);
  Vector2 box = Mailbox("blue");
  // Mailboxes are 2 apart, so a distance under 0.5 can only mean the blue one.
  EXPECT_LT(platform::Vector2::Distance(blue->transform().position().xy(), box), 0.5f) << "at the blue mailbox";
}

}  // namespace
}  // namespace missions::mail
