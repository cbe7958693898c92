// The kit's serving pieces, shared by the missions whose job is a queue of characters with wishes:
// the choice of three pictures (what the wrong ones may be, what a tap on each does, the hint hand),
// the queue at a stop (who waits where, who steps up) and the wish cloud (shown, served, logged
// once each).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/character_cloud.h"
#include "characters/road_character.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/character_queue.h"
#include "missions/kit/choice_panel.h"
#include "missions/kit/hand_item.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/wish_cloud.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "road/tuttorial_canvas.h"
#include "shell/ui_kit.h"

namespace missions::kit {
namespace {

using namespace platform;

// Counts over the whole log since it was last cleared. ServingKit clears it in SetUp, so in those
// tests the number covers the one test alone.
int EventsNamed(const char* name) {
  int n = 0;
  for (const auto& e : Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

// --- the three pictures --------------------------------------------------------------------------

TEST(DrawChoices, TheRightKindOnItsButtonAndTwoOthersNeverTheWantedNorTwice) {
  Random::InitState(3);
  struct Case {
    int assortment, wanted;
    int hidden;  // buttons left without a picture
  };
  // With three buttons and no kind shown twice, an assortment of n kinds leaves 3 - n buttons
  // empty when n is below three: two kinds leave one, a single kind leaves two.
  const Case cases[] = {{5, 0, 0}, {5, 4, 0}, {3, 1, 0}, {2, 1, 1}, {1, 0, 2}};
  for (const Case& c : cases) {
    for (int right = 0; right < kChoiceButtons; ++right) {
      for (int round = 0; round < 20; ++round) {
        std::array<int, kChoiceButtons> kinds = DrawChoices(c.assortment, c.wanted, right);
        SCOPED_TRACE("assortment " + std::to_string(c.assortment) + ", wanted " + std::to_string(c.wanted));
        EXPECT_EQ(kinds[static_cast<size_t>(right)], c.wanted);
        std::set<int> shown;
        int hidden = 0;
        for (int b = 0; b < kChoiceButtons; ++b) {
          int k = kinds[static_cast<size_t>(b)];
          // A negative kind marks a button without a picture; it must be skipped before the checks
          // on real kinds.
          if (k < 0) {
            ++hidden;
            continue;
          }
          EXPECT_LT(k, c.assortment);
          // The insertion reports false when the kind is already in the set, which is how a repeat
          // is caught.
          EXPECT_TRUE(shown.insert(k).second) << "kind " << k << " shown twice";
          if (b != right) {
            EXPECT_NE(k, c.wanted) << "a wrong button shows the wanted kind";
          }
        }
        EXPECT_EQ(hidden, c.hidden);
      }
    }
  }
}

TEST(DrawChoices, EveryOtherKindKeepsComingUpDrawAfterDraw) {
  // Drawing never uses up the assortment: over many openings for one wanted kind every other kind
  // is still shown, the last draws as much as the first.
  Random::InitState(11);
  std::vector<int> seenLate(6, 0);
  for (int round = 0; round < 400; ++round) {
    auto kinds = DrawChoices(6, 2, round % 3);
    // The first half of the rounds is drawn but not counted, so a kind that stopped coming up
    // after many draws would show as a low count.
    if (round < 200) continue;
    for (int k : kinds) {
      if (k >= 0) ++seenLate[static_cast<size_t>(k)];
    }
  }
  for (int k = 0; k < 6; ++k) {
    if (k == 2) continue;
    // The 200 counted rounds have two wrong buttons each, 400 places for five kinds, or about 80
    // apiece when shared evenly. The bound of 40 leaves room for chance.
    EXPECT_GT(seenLate[static_cast<size_t>(k)], 40) << "kind " << k;
  }
  EXPECT_EQ(seenLate[2], 200) << "the wanted kind once per opening";
}

// --- a world with a screen, a main canvas and the panel -------------------------------------------

class ServingKit : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    world = std::make_unique<World>();
    world->MakeCurrent();
    Random::InitState(5);
    Report::Clear();
    // The input's screen has the same size as the render screen above, so a point taken from a
    // button's layout is the same point for a tap.
    world->GetSubsystem<Input>().SetScreenSize({1280.0f, 720.0f});
    GameObject* camGo = world->CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 5.0f;
    Canvas* main = shell::UiKit::CreateCanvas(*world, "MainCanvas", 10);
    main->gameObject().tag = "MainCanvas";
    characters::RegisterCloudTemplate();
    for (const char* k : {"a", "b", "c", "d"}) {
      sprites.push_back(std::make_shared<Sprite>());
      names.emplace_back(k);
    }
  }
  // The world goes first, while the sprites and the vectors that the panel's callbacks write to
  // are still there. Left to member order it would be destroyed after them.
  void TearDown() override { world.reset(); }

  // Steps in whole frames of a sixtieth of a second, so the time run can pass the given one by up
  // to a frame.
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  // A kind is an index into both the pictures and the names, so the two lists are cut to the same
  // length. The fixture has four of each, and asking for more would read past their ends. The
  // callbacks only record the kinds they are given.
  ChoicePanel* MakePanel(size_t kinds = 4) {
    ChoicePanel* p = BuildChoicePanel(*world, "Choice");
    p->assortment.assign(sprites.begin(), sprites.begin() + static_cast<long>(kinds));
    p->kindNames.assign(names.begin(), names.begin() + static_cast<long>(kinds));
    p->onRight = [this](int k) { rights.push_back(k); };
    p->onWrong = [this](int k) { wrongs.push_back(k); };
    return p;
  }
  // Skips buttons without a picture, and answers -1 when no wrong picture is shown. The result is
  // used as an index, so it is only good for panels with at least two kinds.
  int AWrongButton(ChoicePanel& p) {
    for (int b = 0; b < kChoiceButtons; ++b) {
      if (b != p.RightButton() && p.KindOn(b) >= 0) return b;
    }
    return -1;
  }

  std::unique_ptr<World> world;
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<std::string> names;
  std::vector<int> rights, wrongs;
};

TEST_F(ServingKit, TappedOnTheScreenAWrongPictureIsRefusedAndTheRightOneAnswersOnce) {
  ChoicePanel* panel = MakePanel();
  panel->Open(1);
  Run(0.5f);  // the buttons pop up
  ASSERT_TRUE(panel->IsOpen());
  int wrong = AWrongButton(*panel);
  ASSERT_GE(wrong, 0);

  // Taps through the pointer stream at the buttons' own screen points, as the players tap.
  Transform& wrongPlate = panel->buttons[static_cast<size_t>(wrong)]->transform();
  // Taken once the buttons have finished popping up and before the tap, so that any distance from
  // it comes from the shake.
  const Vector3 rest = wrongPlate.localPosition();
  Tap(panel->ButtonScreenPoint(wrong));
  Run(0.1f);
  EXPECT_GT(Vector3::Distance(wrongPlate.localPosition(), rest), 1.0f) << "a wrong plate shakes";
  // The callback receives the kind on the button, not the button's number.
  EXPECT_EQ(wrongs, std::vector<int>{panel->KindOn(wrong)});
  EXPECT_TRUE(rights.empty());
  EXPECT_EQ(EventsNamed("wrong_choice"), 1);
  EXPECT_FALSE(panel->Answered()) << "the child may choose again";
  EXPECT_TRUE(panel->IsOpen());

  Transform& rightPlate = panel->buttons[static_cast<size_t>(panel->RightButton())]->transform();
  Tap(panel->ButtonScreenPoint(panel->RightButton()));
  Run(0.1f);
  // The bounce may be above or below full size at this moment, so only the distance from 1 is
  // checked.
  EXPECT_GT(std::abs(rightPlate.localScale().x - 1.0f), 0.02f) << "the right plate bounces";
  EXPECT_EQ(rights, std::vector<int>{1});
  EXPECT_TRUE(panel->Answered());
  // Once answered, neither the right nor a wrong picture answers again.
  Tap(panel->ButtonScreenPoint(panel->RightButton()));
  Tap(panel->ButtonScreenPoint(wrong));
  Run(0.1f);
  EXPECT_EQ(rights.size(), 1u);
  EXPECT_EQ(wrongs.size(), 1u);
  EXPECT_EQ(EventsNamed("wrong_choice"), 1);

  // The next opening answers again, for its own wanted kind.
  panel->Open(3);
  Run(0.5f);
  // Answers through Choose directly, without a tap, by button number; the recorded value is again
  // the kind, 3.
  panel->Choose(panel->RightButton());
  EXPECT_EQ(rights, (std::vector<int>{1, 3}));
  panel->Close();
  EXPECT_FALSE(panel->IsOpen());
}

TEST_F(ServingKit, WithTwoKindsTheButtonWithoutAPictureIsHiddenAndTakesNoTap) {
  ChoicePanel* panel = MakePanel(2);
  panel->Open(0);
  Run(0.5f);
  int hidden = -1;
  for (int b = 0; b < kChoiceButtons; ++b) {
    if (panel->KindOn(b) < 0) hidden = b;
  }
  ASSERT_GE(hidden, 0);
  EXPECT_FALSE(panel->buttons[static_cast<size_t>(hidden)]->gameObject().activeSelf());
  // Called directly, past the pointer, so the panel itself must refuse the button and not merely
  // be spared the tap by its being switched off.
  panel->Choose(hidden);
  EXPECT_TRUE(wrongs.empty());
  EXPECT_TRUE(rights.empty());
}

TEST_F(ServingKit, TheHintHandTapsTheRightPictureUntilTheChildStartsAndStopsComingOnceRight) {
  ChoicePanel* panel = MakePanel();
  road::TuttorialCanvas* hand = BuildHintHand(*world, "Hint", TapHint({640, 200}));
  panel->hint = hand;
  panel->Open(2);
  Run(1.2f);
  ASSERT_TRUE(panel->HintShowing());
  EXPECT_GT(hand->PointerAlpha(), 0.5f);
  // The hand's first point is the right button's.
  RectTransform* pointer = hand->tuttorialPointer.Get();
  ASSERT_TRUE(pointer);
  // The corners come from the layout, so it is brought up to date before they are read.
  pointer->canvas()->EnsureLayout();
  Vector2 corners[4];
  pointer->GetWorldCorners(corners);
  Vector2 right = panel->ButtonScreenPoint(panel->RightButton());
  // The tip is a fixed fraction of the way between two opposite corners of the pointer's box. For
  // a box 100 wide whose left edge is at x = 600, it lies at x = 643.13.
  Vector2 tip{corners[0].x + (corners[2].x - corners[0].x) * 0.4313f,
              corners[0].y + (corners[2].y - corners[0].y) * 0.9706f};
  EXPECT_NEAR(tip.x, right.x, 60.0f);

  // A wrong tap is the child starting: the hand goes, but it comes again at the next opening.
  panel->Choose(AWrongButton(*panel));
  // Gives the hand time to fade; the alpha is checked as well as the panel's flag, because the
  // flag alone would not show that the hand has left the screen.
  Run(0.6f);
  EXPECT_FALSE(panel->HintShowing());
  EXPECT_LT(hand->PointerAlpha(), 0.05f);
  panel->Close();
  panel->Open(1);
  Run(1.2f);
  EXPECT_TRUE(panel->HintShowing()) << "nobody has chosen right yet";
  panel->Choose(panel->RightButton());
  Run(0.6f);
  EXPECT_FALSE(panel->HintShowing());
  // Once the child has chosen right, the hand does not come again.
  panel->Close();
  panel->Open(3);
  // The same 1.2 seconds brought the hand up at both earlier openings, so its absence here is not
  // a matter of looking too soon.
  Run(1.2f);
  EXPECT_FALSE(panel->HintShowing());
  EXPECT_LT(hand->PointerAlpha(), 0.05f);
}

// --- the queue and the cloud -----------------------------------------------------------------------

class QueueKit : public ServingKit {
 protected:
  void SetUp() override {
    // The base goes first, since it makes the world that the stop is created in.
    ServingKit::SetUp();
    for (const char* n : {"BuyerA", "BuyerB"}) {
      // Registered templates outlive the world of one test, so a later test in the same run finds
      // them and does not register them again.
      if (!Registry::HasTemplate(n)) {
        Registry::RegisterTemplate(n, [](GameObject& go) { go.AddComponent<characters::RoadCharacter>(); });
      }
    }
    GameObject* stop = world->CreateGameObject("Stop");
    stop->transform().SetPosition({10, 0, 0});
    queue = stop->AddComponent<CharacterQueue>();
    queue->templates = {"BuyerA", "BuyerB"};
    // Places are relative to the stop at x = 10, so the characters wait at 10, 8.5 and 7 in the
    // world, head first. The exit places come out at 14 and 15.
    queue->places = {{0, 0, 0}, {-1.5f, 0, 0}, {-3, 0, 0}};
    queue->exitPlaces = {{4, 0, 0}, {5, 0, 0}};
  }
  CharacterQueue* queue = nullptr;
};

TEST_F(QueueKit, FillsNoMoreThanItsPlacesEachAtItsPlaceWithAWish) {
  // The first argument is how many characters are asked for, the second how many kinds there are
  // to wish for: here the wishes fall in 0 to 3.
  EXPECT_EQ(queue->Fill(5, 4), 3) << "three places, three characters";
  std::vector<characters::RoadCharacter*> all = queue->All();
  ASSERT_EQ(all.size(), 3u);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_NEAR(all[i]->transform().position().x, queue->PlaceAt(static_cast<int>(i)).x, 1e-4);
  }
  EXPECT_NE(all[0]->gameObject().name, all[1]->gameObject().name) << "never the same template twice in a row";
  int wish = queue->FrontWish();
  EXPECT_GE(wish, 0);
  EXPECT_LT(wish, 4);
  // Index 7 is held to the last exit place: 10 + 5 = 15.
  EXPECT_NEAR(queue->ExitPlaceAt(7).x, 15.0f, 1e-4) << "beyond the exit places: the last one";

  CharacterQueue* empty = world->CreateGameObject("Empty")->AddComponent<CharacterQueue>();
  empty->places = {{0, 0, 0}};
  EXPECT_EQ(empty->Fill(3, 4), 0) << "no templates: nobody waits";
  EXPECT_TRUE(empty->Empty());
  EXPECT_EQ(empty->Pop(), nullptr);
}

TEST_F(QueueKit, TheRestStepUpWhenTheHeadLeavesAndTheDestroyedAreLeftOut) {
  ASSERT_EQ(queue->Fill(3, 4), 3);
  std::vector<characters::RoadCharacter*> all = queue->All();
  characters::RoadCharacter* head = queue->Pop();
  EXPECT_EQ(head, all[0]);
  // Time for the remaining two to move up one place each, from 8.5 to 10 and from 7 to 8.5.
  Run(1.0f);
  EXPECT_NEAR(all[1]->transform().position().x, queue->PlaceAt(0).x, 1e-3) << "the second is now the head";
  EXPECT_NEAR(all[2]->transform().position().x, queue->PlaceAt(1).x, 1e-3);
  world->Destroy(&all[1]->gameObject());
  Run(0.1f);
  // Popping left two waiting and the destruction took one of them, the head at that moment. The
  // queue drops it without a Pop, and the last character becomes the front.
  EXPECT_EQ(queue->Waiting(), 1);
  EXPECT_EQ(queue->Front(), all[2]);
}

TEST_F(QueueKit, AWalkArrivesAndEndsQuietlyWhenItsCharacterIsGone) {
  ASSERT_EQ(queue->Fill(2, 1), 2);
  characters::RoadCharacter* a = queue->Pop();
  characters::RoadCharacter* b = queue->Pop();
  bool aDone = false, bDone = false;
  // The lambda captures nothing and takes all it needs as parameters, because a coroutine keeps
  // copies of its parameters but not of the lambda's captures. The Ref lets the walk see that its
  // character is gone, where a plain pointer would dangle.
  auto walk = [](Ref<characters::RoadCharacter> who, Vector3 to, bool* done) -> Routine {
    co_await Walk(who, to);
    *done = true;
  };
  GameObject* runner = world->CreateGameObject("Runner");
  // Both walks run on a separate object, so destroying a character does not stop the routine that
  // is moving it. That routine has to end by itself and reach the line that sets its flag.
  auto* host = runner->AddComponent<Component>();
  host->StartRoutine(walk(a, {20, 0, 0}, &aDone));
  host->StartRoutine(walk(b, {40, 0, 0}, &bDone));
  Run(0.2f);
  world->Destroy(&b->gameObject());
  Run(3.0f);
  EXPECT_TRUE(aDone);
  EXPECT_NEAR(a->transform().position().x, 20.0f, 1e-3);
  EXPECT_TRUE(bDone) << "a walk of a destroyed character ends";
}

TEST_F(QueueKit, AWishIsShownInTheCloudAndServedEachLoggedOnce) {
  ASSERT_EQ(queue->Fill(1, 1), 1);
  // ShowWish needs the cloud, and there is none until the character has had a frame.
  Run(0.1f);  // the character makes its cloud
  characters::RoadCharacter* who = queue->Front();
  ASSERT_TRUE(who && who->Cloud);
  ShowWish(*who, sprites[2], "c");
  Run(0.4f);
  EXPECT_TRUE(WishShowing(*who));
  EXPECT_EQ(who->Cloud->cloudImage->gameObject().activeSelf(), true) << "the picture is in the cloud";
  EXPECT_FALSE(who->Cloud->cloudText->gameObject().activeSelf()) << "no words";
  EXPECT_EQ(EventsNamed("wish_shown"), 1);
  WishServed(*who, "c");
  // No frame runs after WishServed, so the wish must stop counting as showing at once.
  EXPECT_FALSE(WishShowing(*who));
  EXPECT_EQ(EventsNamed("wish_served"), 1);
  ASSERT_FALSE(Report::Events().empty());
  // Serving has to be the last thing logged for this to be its event. The field's value is a
  // variant, and std::get throws if the wish was logged as anything but a string.
  const ReportEvent& served = Report::Events().back();
  std::string wish;
  for (const ReportField& f : served.fields) {
    if (f.key == "wish") wish = std::get<std::string>(f.value);
  }
  EXPECT_EQ(wish, "c");
}

TEST_F(QueueKit, AHandedItemFliesToTheCharacterAndGoesWithIt) {
  ASSERT_EQ(queue->Fill(1, 1), 1);
  characters::RoadCharacter* who = queue->Front();
  GameObject* item = HandTo(*who, sprites[0], {0, 3, 0});
  ASSERT_TRUE(item);
  // Turns false once the item is destroyed; the plain pointer gives no such sign and must not be
  // used after that.
  Ref<GameObject> ref = item;
  Run(0.7f);
  // The flight from {0, 3, 0} is over by now, and the item has to be at the character's hand
  // point.
  EXPECT_NEAR(item->transform().position().x, HandPoint(*who).x, 1e-3);
  world->Destroy(&who->gameObject());
  Run(0.1f);
  EXPECT_FALSE(ref) << "the item goes with its character";
  // Without a picture there is nothing to hand over, and the answer is null.
  EXPECT_EQ(HandTo(*queue->gameObject().AddComponent<characters::RoadCharacter>(), nullptr, {}), nullptr);
}

}  // namespace
}  // namespace missions::kit
