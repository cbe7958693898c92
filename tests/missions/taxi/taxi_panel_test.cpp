// The fare and its coins: what a fare asks for, which coins are taken, how a refused coin goes
// back, and when the tutorial hand shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "characters/character_cloud.h"
#include "characters/drag_targets.h"
#include "characters/road_character.h"
#include "missions/kit/hint_hand.h"
#include "missions/taxi/taxi.h"
#include "missions/taxi/taxi_panel.h"
#include "missions/taxi/taxi_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "road/tuttorial_canvas.h"
#include "road/tuttorial_path.h"
#include "shell/ui_kit.h"
#include "shell/utilities.h"

namespace missions::taxi {
namespace {

using platform::Vector2;
using platform::Vector3;

// Plays a fare against the real panel that the taxi builds: the fare is a count for each of the
// coins 1, 5 and 10, in that order, and paying lowers the matching count until the fare is
// finished. Coins reach the panel by a direct Deliver, by a drag or tap on a piece, or by a coin
// button. The counts change at once, while flights, waits and the hand need frames, so tests check
// counts straight away and call Run before they look at movement. SetUp must prepare the taxi's
// job before it asks for the panel.
class TaxiPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTaxiTemplates();
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Random::InitState(7);
    platform::Report::Clear();
    platform::GameObject* handGo = world->CreateGameObject("Hand");
    hand = handGo->AddComponent<road::TuttorialCanvas>();
    taxi = world->CreateGameObject("Taxi")->AddComponent<Taxi>();
    taxi->tuttorial = hand;
    taxi->PrepareJob();
    panel = taxi->Panel();
    ASSERT_TRUE(panel);
  }
  void TearDown() override { world.reset(); }

  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  // Opens the panel over the taxi with the given fare.
  void Open(std::array<int, 3> fare) {
    // The fare is written after Open(), so the fixed counts stand whatever Open() put there; a
    // fare set before it might not last. The two frames then let the opened panel settle before a
    // coin is touched.
    panel->gameObject().SetActive(true);
    panel->Open();
    panel->counts = fare;
    world->Frame(1.0f / 60.0f);
    world->Frame(1.0f / 60.0f);
  }
  kit::DraggedPiece* Coin(int value) { return dynamic_cast<kit::DraggedPiece*>(panel->FindPiece(value)); }
  // Drags a coin and lets go with the finger on point (a drag of some frames, not a tap).
  void DragTo(kit::DraggedPiece* coin, Vector2 point) {
    // The press starts at the coin's own position, so the grab does not shift it before the drag.
    coin->OnClickStarted(coin->transform().position().xy());
    for (int i = 0; i < 10; ++i) coin->OnDrag(point);
    coin->OnDrop(point, nullptr);
  }
  // A press and a release where the coin lies.
  void Tap(kit::DraggedPiece* coin) {
    // Read before the press, so that press and release share one point; that and the lack of any
    // OnDrag make it a tap.
    Vector2 at = coin->transform().position().xy();
    coin->OnClickStarted(at);
    world->Frame(1.0f / 60.0f);
    coin->OnDrop(at, nullptr);
  }
  // A point 0.8 above the taxi's origin, within the area over the taxi where coins are taken.
  Vector2 OnTaxi() const { return taxi->transform().position().xy() + Vector2{0.0f, 0.8f}; }

  // The raw pointers below lead into this world, so they are not to be used once TearDown has
  // reset it.
  std::unique_ptr<platform::World> world;
  road::TuttorialCanvas* hand = nullptr;
  Taxi* taxi = nullptr;
  TaxiPanel* panel = nullptr;
};

TEST_F(TaxiPanelTest, AFareAsksForAtLeastOneCoinAndHidesTheZeroBadges) {
  int zeroBadges = 0;
  // The draw is random, so many seeds are tried to meet both shown and hidden badges.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    platform::Random::InitState(seed);
    panel->DrawCounts();
    int sum = 0;
    for (size_t i = 0; i < 3; ++i) {
      int n = panel->counts[i];
      EXPECT_TRUE(n >= 0 && n <= panel->maxCount) << n;
      sum += n;
      shell::CountPanel* badge = panel->countPanels[i].Get();
      ASSERT_TRUE(badge);
      EXPECT_EQ(badge->gameObject().activeSelf(), n > 0) << "seed " << seed << " badge " << i;
      zeroBadges += n == 0 ? 1 : 0;
    }
    EXPECT_GE(sum, 1) << "seed " << seed;
  }
  // Without a single zero in 300 fares the hiding of badges would have gone unchecked.
  EXPECT_GT(zeroBadges, 0) << "some fares leave a value out";
  // With a maximum of 0 each count could only be 0, yet a fare must ask for something: one coin is
  // still added, above the maximum.
  panel->maxCount = 0;
  panel->DrawCounts();
  EXPECT_EQ(panel->counts[0] + panel->counts[1] + panel->counts[2], 1);
}

TEST_F(TaxiPanelTest, CoinDropTakesOnlyWantedKnownValues) {
  // The cases run in order on one fare and build on each other: {1, 0, 2} becomes {0, 0, 2} after
  // the first 1, and {0, 0, 1} after the 10.
  struct Case {
    const char* name;
    int value;
    bool taken;
    std::array<int, 3> after;
  };
  const Case cases[] = {
      {"wanted 1", 1, true, {0, 0, 2}},         {"1 again, no longer wanted", 1, false, {0, 0, 2}},
      {"5, never wanted", 5, false, {0, 0, 2}}, {"unknown value 2", 2, false, {0, 0, 2}},
      {"negative value", -1, false, {0, 0, 2}}, {"wanted 10", 10, true, {0, 0, 1}},
  };
  panel->counts = {1, 0, 2};
  for (const Case& c : cases) {
    EXPECT_EQ(panel->Deliver(c.value), c.taken) << c.name;
    EXPECT_EQ(panel->counts, c.after) << c.name;
    // One 10 is still owed after the last case, so no step here may finish the fare.
    EXPECT_FALSE(panel->Finished) << c.name;
  }
  EXPECT_TRUE(panel->Deliver(10));
  EXPECT_TRUE(panel->Finished);
  EXPECT_FALSE(panel->Deliver(10)) << "a finished fare takes nothing";
}

TEST_F(TaxiPanelTest, ARightCoinIsTakenAndAWrongOneFliesBackUngrabbable) {
  world->CreateGameObject("Shake")->AddComponent<shell::ScreenShakeManager>();
  // Only a 5 is asked for, which makes the 1 the wrong coin.
  Open({0, 1, 0});
  kit::DraggedPiece* one = Coin(1);
  kit::DraggedPiece* five = Coin(5);
  ASSERT_TRUE(one && five);
  Vector3 home = one->transform().position();

  DragTo(one, OnTaxi());
  EXPECT_TRUE(one->dragBlocked) << "the refused coin flies back";
  // A refusal must leave the count at 0, not take it to -1.
  EXPECT_EQ(panel->counts[0], 0);
  one->OnClickStarted(one->transform().position().xy());
  EXPECT_FALSE(one->Dragging()) << "a returning coin cannot be grabbed";
  Run(0.6f);
  EXPECT_FALSE(one->dragBlocked);
  EXPECT_LT(Vector3::Distance(one->transform().position(), home), 1e-3f) << "back on its place";

  // Dropped beside the taxi: back without taking anything.
  DragTo(five, OnTaxi() + Vector2{0.0f, 6.0f});
  // Six units higher is off the taxi, so even the wanted coin is not paid.
  EXPECT_EQ(panel->counts[1], 1);
  Run(0.6f);
  DragTo(five, OnTaxi());
  EXPECT_EQ(panel->counts[1], 0);
  EXPECT_TRUE(panel->Finished);
  EXPECT_TRUE(panel->PressDetected);
  int accepted = 0, refused = 0;
  for (auto& e : platform::Report::Events()) {
    accepted += e.name == "coin_accepted" ? 1 : 0;
    refused += e.name == "coin_refused" ? 1 : 0;
  }
  EXPECT_EQ(accepted, 1);
  // Just the 1 handed to the taxi counts; the 5 let go beside it reports no refusal.
  EXPECT_EQ(refused, 1);
}

// A child taps as often as it drags: a tapped coin that is wanted flies to the taxi and pays; one
// that is not shakes where it is. A drag let go anywhere on the taxi's body pays too, not only over
// the area above it.
TEST_F(TaxiPanelTest, ATapPaysAWantedCoinAndADropAnywhereOnTheTaxiCounts) {
  world->CreateGameObject("Shake")->AddComponent<shell::ScreenShakeManager>();
  taxi->gameObject().SetLayer(characters::kDropTargetLayer);
  // The box is 6 wide and 1.2 high around (0, 0.5), so it spans x from -3 to 3 and y from -0.1 to
  // 1.1. The drop at (2.8, 0.5) further down lies just inside it.
  taxi->gameObject().AddComponent<platform::BoxCollider2D>(Vector2{6.0f, 1.2f}, Vector2{0.0f, 0.5f});
  Open({1, 0, 1});
  kit::DraggedPiece* one = Coin(1);
  kit::DraggedPiece* five = Coin(5);
  kit::DraggedPiece* ten = Coin(10);
  ASSERT_TRUE(one && five && ten);
  Vector3 home = one->transform().position();

  Tap(one);
  // Checked before another frame runs: the tap pays on release, and the flight that follows is
  // only for show.
  EXPECT_EQ(panel->counts[0], 0) << "the tapped coin paid";
  Run(0.15f);
  EXPECT_LT(one->transform().position().y, home.y - 0.5f) << "and flies down to the taxi";
  Run(0.8f);
  EXPECT_LT(Vector3::Distance(one->transform().position(), home), 1e-3f) << "then a new one lies in its place";

  Vector3 fiveHome = five->transform().position();
  Tap(five);
  EXPECT_EQ(panel->counts[1], 0);
  Run(0.1f);
  EXPECT_LT(Vector3::Distance(five->transform().position(), fiveHome), 0.4f) << "a refused tap shakes in place";
  Run(0.8f);

  DragTo(ten, {2.8f, 0.5f});  // on the taxi's body, outside the area over it
  EXPECT_EQ(panel->counts[2], 0);
  EXPECT_TRUE(panel->Finished);
  int accepted = 0, refused = 0;
  for (auto& e : platform::Report::Events()) {
    accepted += e.name == "coin_accepted" ? 1 : 0;
    refused += e.name == "coin_refused" ? 1 : 0;
  }
  // The tapped 1 and the dragged 10; the refusal is the tapped 5.
  EXPECT_EQ(accepted, 2);
  EXPECT_EQ(refused, 1);
}

// The passenger's cloud shows the fare as coins; each coin paid leaves the cloud.
TEST_F(TaxiPanelTest, TheFareShowsAsCoinsInThePassengersCloud) {
  characters::RegisterCloudTemplate();
  platform::Canvas* main = shell::UiKit::CreateCanvas(*world, "MainCanvas", 10);
  main->gameObject().tag = "MainCanvas";
  auto* passenger = world->CreateGameObject("Passenger")->AddComponent<characters::RoadCharacter>();
  // The passenger's cloud is looked for only after a frame has run, with the template and the
  // tagged canvas already there.
  world->Frame(1.0f / 60.0f);
  ASSERT_TRUE(passenger->Cloud) << "the passenger has a cloud";
  Open({2, 0, 1});
  // Called once the fare is fixed, since the pictures follow the counts: 2 + 0 + 1 gives three
  // coins.
  panel->ShowFareIn(passenger);
  EXPECT_TRUE(passenger->Cloud->gameObject().activeSelf());
  EXPECT_EQ(panel->FarePicturesShown(), 3);
  DragTo(Coin(1), OnTaxi());
  Run(0.3f);
  EXPECT_EQ(panel->FarePicturesShown(), 2);
  DragTo(Coin(5), OnTaxi());  // not wanted: the cloud keeps its coins
  Run(0.6f);
  EXPECT_EQ(panel->FarePicturesShown(), 2);
  panel->HideFare();
  EXPECT_FALSE(passenger->Cloud->gameObject().activeSelf());
  EXPECT_EQ(panel->FarePicturesShown(), 0);
}

TEST_F(TaxiPanelTest, NoCoinCanBeTakenWhileThePaidFareWaits) {
  Open({0, 1, 0});
  kit::DraggedPiece* five = Coin(5);
  kit::DraggedPiece* ten = Coin(10);
  Vector3 tenAt = ten->transform().position();
  DragTo(five, OnTaxi());
  ASSERT_TRUE(panel->Finished);
  // Well inside the wait of 0.7 seconds; with the later 0.6 the total is 0.9, which is past it.
  Run(0.3f);
  ASSERT_TRUE(panel->gameObject().activeSelf()) << "the 0.7-second wait";
  DragTo(ten, OnTaxi());
  EXPECT_FALSE(ten->Dragging()) << "the press is not taken";
  EXPECT_EQ(ten->transform().position(), tenAt) << "the coin stays in its place";
  EXPECT_EQ(panel->counts, (std::array<int, 3>{0, 0, 0}));
  for (auto& e : platform::Report::Events()) EXPECT_NE(e.name, "coin_refused") << "nothing was handed over";
  Run(0.6f);
  EXPECT_FALSE(panel->gameObject().activeSelf()) << "then the passenger gets out and the panel goes";
}

TEST_F(TaxiPanelTest, TheHandShowsUntilTheFirstCoinAndNeverAgain) {
  hand->gameObject().SetActive(false);
  Open({2, 0, 0});
  // Half a second, then 1.2 in all: the two checks lie on either side of the one-second delay.
  Run(0.5f);
  EXPECT_FALSE(hand->gameObject().activeSelf()) << "a second passes first";
  Run(0.7f);
  EXPECT_TRUE(hand->gameObject().activeSelf()) << "then the hand shows the drag";
  DragTo(Coin(1), OnTaxi());
  EXPECT_TRUE(panel->PressDetected);
  // Switched off by hand, so that if it is seen active later, the panel must have shown it again.
  hand->gameObject().SetActive(false);
  // The next fares of the level: no hand.
  for (int stop = 0; stop < 2; ++stop) {
    Open({0, 0, 1});
    Run(1.5f);
    EXPECT_FALSE(hand->gameObject().activeSelf()) << stop;
  }
}

// The first fare's hand starts over the coin that is wanted: its places are set before it shows.
TEST_F(TaxiPanelTest, TheHandStartsOverTheWantedCoin) {
  // The last argument of 0 keeps a video driver that is already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_TRUE(platform::RenderDevice::OpenOffscreen(1280, 720)) << "a screen for the canvas to map points on";
  platform::GameObject* camGo = world->CreateGameObject("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform().SetPosition({0.0f, 2.0f, -10.0f});
  auto* cam = camGo->AddComponent<platform::Camera>();
  cam->orthographicSize = 7.0f;
  road::TuttorialCanvas* hint = kit::BuildHintHand(*world, "Hint", kit::DragHint({900.0f, 700.0f}, {900.0f, 400.0f}));
  hint->gameObject().SetActive(false);
  // Replaces the hand from SetUp before the panel opens. Its gesture was built from (900, 700) to
  // (900, 400), so the panel has to move the points to the coin.
  panel->Tuttorial = hint;
  Open({0, 0, 2});
  Run(1.2f);
  ASSERT_TRUE(hint->gameObject().activeSelf());
  ASSERT_FALSE(hint->tuttorialPaths.empty());
  platform::RectTransform* first = hint->tuttorialPaths.front()->PathPoints.front().Get();
  ASSERT_TRUE(first);
  platform::Vector3 coinOnScreen = cam->WorldToScreenPoint(Coin(10)->transform().position());
  // The hand's canvas draws over the screen: its points' positions are screen pixels.
  platform::Vector3 pointOnScreen = first->transform().position();
  EXPECT_NEAR(pointOnScreen.x, coinOnScreen.x, 2.0f) << "the gesture begins at the 10";
  EXPECT_NEAR(pointOnScreen.y, coinOnScreen.y, 2.0f);
  platform::Vector3 handAt = hint->tuttorialPointer->transform().position();
  EXPECT_LT(platform::Vector3::Distance(handAt, first->transform().position()), 0.05f)
      << "and the hand is there when it shows, not where the gesture was before";
}

TEST_F(TaxiPanelTest, TheHintPointsAtTheCoinOrAtThePanelWhenThereIsNone) {
  Open({0, 2, 1});
  // The fare wants no 1, so the first value still owed is 5.
  EXPECT_EQ(panel->NextWanted(), 5);
  EXPECT_EQ(panel->HintPoint(5), Coin(5)->transform().position());
  // There is no coin of 25, so the panel's own position is the fallback.
  EXPECT_EQ(panel->HintPoint(25), panel->transform().position());
}

TEST_F(TaxiPanelTest, ACoinButtonPaysOneCoinPerTapWithACooldown) {
  platform::Canvas* canvas = shell::UiKit::CreateCanvas(*world, "Buttons", 5);
  platform::Button* b =
      shell::UiKit::AddButton(&canvas->transform(), "Pay5", "ui/coin_5.svg", {0.5f, 0.5f}, {0, 0}, 120);
  auto* button = b->gameObject().AddComponent<TaxiCoinButton>();
  button->denomination = 5;
  button->button = b;
  button->Initialize(panel);
  // With two listeners, one tap would pay both 5s and the count would drop from 2 to 0 instead of
  // 1.
  button->Initialize(panel);  // set again for the next fare: still one listener
  Open({0, 2, 0});
  b->onClick.Invoke();
  EXPECT_EQ(panel->counts[1], 1) << "one tap, one coin";
  EXPECT_FALSE(b->interactable) << "cooling down";
  Run(0.3f);
  EXPECT_TRUE(b->interactable);
  b->onClick.Invoke();
  EXPECT_EQ(panel->counts[1], 0);
  EXPECT_TRUE(panel->Finished);
  // Lets the cooldown of the last paid tap run out, so it is the finished fare that turns the next
  // tap away.
  Run(0.3f);
  b->onClick.Invoke();
  EXPECT_EQ(panel->counts[1], 0) << "a finished fare ignores taps";
  Open({1, 0, 0});
  b->onClick.Invoke();
  EXPECT_EQ(panel->counts, (std::array<int, 3>{1, 0, 0})) << "a 5 is not wanted";
  // The cooldown belongs to a paid coin, so a child who chose wrongly can tap again at once.
  EXPECT_TRUE(b->interactable) << "a refused tap does not cool down";
}

}  // namespace
}  // namespace missions::taxi
