// The driver turntable and the row of outfits.
#include <gtest/gtest.h>

#include "platform/core/report.h"

#include "platform/core/pointer_event.h"
#include "platform/ui/rect_transform.h"
#include "selection/character_selector.h"
#include "selection_fixture.h"

using namespace platform;
using namespace selection;
using shell::CharacterType;
namespace Session = shell::SessionData;

namespace {

// Checks the driver turntable and the outfit row that follows it, using taps, drags and direct
// calls. The selector keeps the figures in a ring with the front one first; a turn rotates the
// ring and blocks further input until it ends, so tests step 1.1 seconds before they look again.
// The outfit row shows the skins of whoever stands in front, and both write their choice to the
// session. The last test builds a row by hand, with plain figures and no selection scene, to check
// how its cells are reused.
class TurntableTest : public selection_test::SelectionTest {
 protected:
  void SetUp() override { SelectionTest::SetUp(); }
  // Loads the scene and takes both selectors from its handler. Tests that need a remembered driver
  // or skin write the session first, because it is read on arrival.
  void EnterScreen() {
    Enter("CharacterSelection");
    handler = world.FindObjectOfType<CharactersSceneHandler>();
    ASSERT_NE(handler, nullptr);
    selector = handler->charSelector.Get();
    skins = handler->skinSelector.Get();
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(skins, nullptr);
  }
  CharacterType Front() { return selector->CurrentCharacter()->characterType; }
  // Calls the figure's click handler directly, so no screen position or layout is involved.
  void Tap(SelectScreenCharacter* c) {
    PointerEventData e;
    c->OnPointerClick(e);
  }
  void TapCell(size_t i) {
    PointerEventData e;
    skins->skinCells[i]->OnPointerClick(e);
  }
  // Sends a single drag event with no begin or end. A positive dx moves to the right and brings
  // the left figure forward.
  void Drag(float dx) {
    PointerEventData e;
    e.delta = {dx, 0};
    selector->OnDrag(e);
  }
  CharactersSceneHandler* handler = nullptr;
  CharacterSelector* selector = nullptr;
  SkinSelector* skins = nullptr;
};

TEST_F(TurntableTest, BromStandsInFrontInHisOriginalOutfitOnTheFirstVisit) {
  EnterScreen();
  EXPECT_EQ(Front(), CharacterType::Brom);
  EXPECT_EQ(selector->CurrentCharacter()->CurrentSkinName(), "original");
  EXPECT_TRUE(selector->CurrentCharacter()->CurrentActive());
  EXPECT_TRUE(handler->IsActive());
  EXPECT_FALSE(skins->IsBlocked());
  EXPECT_FALSE(shell::SceneTransitionControll::Instance()->loadScreen->activeSelf());
  ASSERT_NE(skins->ActiveSkinCell(), nullptr);
  EXPECT_EQ(skins->ActiveSkinCell()->Skin().skinName, "original");
}

TEST_F(TurntableTest, TapsOnSideFiguresTurnTheTurntableAndItWrapsAround) {
  EnterScreen();
  std::vector<TurntablePlace> start;
  // Stores the places by value in ring order, front first, so that they can be compared after the
  // figures have moved.
  for (auto& c : selector->CharactersLinked()) start.push_back(c->Place());
  SelectScreenCharacter* right = selector->NextChar();
  SelectScreenCharacter* left = selector->PreviousChar();
  Tap(right);
  EXPECT_FALSE(handler->IsActive());  // turning
  EXPECT_TRUE(skins->IsBlocked());
  Tap(left);  // ignored while turning
  // 1.1 seconds is 66 frames, enough for one turn to finish and input to open again.
  Seconds(1.1f);
  // Had the second tap been queued instead of dropped, the left figure's turn would have followed
  // and another figure might stand here.
  EXPECT_EQ(selector->CurrentCharacter(), right);
  EXPECT_EQ(Session::Character().CharacterType, right->characterType);
  EXPECT_TRUE(handler->IsActive());
  // The figure in front now stands on the front place.
  EXPECT_NEAR(right->Place().position.x, start[0].position.x, 0.5f);
  EXPECT_NEAR(right->Place().scale, start[0].scale, 1e-3f);
  // Back again with the left figure, then round the whole ring.
  Tap(selector->PreviousChar());
  Seconds(1.1f);
  EXPECT_EQ(Front(), CharacterType::Brom);
  // Four turns for four figures make one full lap, so Brom is back in front.
  for (int i = 0; i < 4; ++i) {
    selector->NextCharacter();
    Seconds(1.1f);
  }
  EXPECT_EQ(Front(), CharacterType::Brom);
  const auto& ring = selector->CharactersLinked();
  // After a whole lap the ring has its first order again, so index i has to stand where it began;
  // small leftovers from the turns must not add up.
  for (size_t i = 0; i < ring.size(); ++i) {
    EXPECT_NEAR(ring[i]->Place().position.x, start[i].position.x, 0.5f) << i;
    EXPECT_NEAR(ring[i]->Place().position.y, start[i].position.y, 0.5f) << i;
  }
}

TEST_F(TurntableTest, AFigureFurtherBackTurnsTheTurntableTowardsIt) {
  EnterScreen();
  // With four figures, index 1 is the right neighbour, 3 the left one and 2 the figure at the
  // back, which the test needs to be neither neighbour.
  ASSERT_EQ(selector->CharactersLinked().size(), 4u);
  SelectScreenCharacter* back = selector->CharactersLinked()[2].Get();
  SelectScreenCharacter* next = selector->NextChar();
  const size_t before = platform::Report::Events().size();  // earlier tests' events stay in the report
  Tap(back);
  EXPECT_FALSE(handler->IsActive()) << "a tap at the back answers with a turn";
  Seconds(1.1f);
  EXPECT_EQ(selector->CurrentCharacter(), next) << "one step towards the tapped figure";
  // A ring of A, B, C, D becomes B, C, D, A after a tap on C: B is in front and C is now its right
  // neighbour, one more tap away.
  EXPECT_EQ(selector->NextChar(), back);
  const auto& events = platform::Report::Events();
  for (size_t i = before; i < events.size(); ++i) EXPECT_NE(events[i].name, "driver_chosen") << "a turn chooses nobody";
}

TEST_F(TurntableTest, AContinuousDragTurnsOnceAndAgainOnlyAfterTheTurn) {
  EnterScreen();
  SelectScreenCharacter* left = selector->PreviousChar();
  SelectScreenCharacter* right = selector->NextChar();
  // Twenty events within a third of a second stand for one long swipe. The first starts the turn
  // and the others arrive while it is running, so they must not add a second one.
  for (int i = 0; i < 20; ++i) {  // to the right: the left figure comes to the front
    Drag(30.0f);
    Frames(1);
  }
  EXPECT_FALSE(handler->IsActive());
  Seconds(1.0f);
  EXPECT_EQ(selector->CurrentCharacter(), left);
  // Asked for again after the turn, since the neighbours have changed: this is the figure that
  // stood in front before.
  SelectScreenCharacter* newRight = selector->NextChar();
  Drag(-30.0f);  // to the left: the right figure comes to the front
  Seconds(1.1f);
  EXPECT_EQ(selector->CurrentCharacter(), newRight);
  EXPECT_NE(right, nullptr);
}

TEST_F(TurntableTest, OutfitsAreWornAtOnceAndRememberedPerFigureForTheVisit) {
  EnterScreen();
  ASSERT_GE(skins->skinCells.size(), 3u);
  // A tapped outfit is put on without waiting, so no frames run before the checks on the figure,
  // the session and the highlight.
  TapCell(1);
  std::string bromSkin = skins->skinCells[1]->Skin().skinName;
  EXPECT_NE(bromSkin, "original");
  EXPECT_EQ(selector->CurrentCharacter()->CurrentSkinName(), bromSkin);
  EXPECT_EQ(Session::Character().Skin, bromSkin);
  EXPECT_TRUE(skins->skinCells[1]->IsSelected());
  EXPECT_FALSE(skins->skinCells[0]->IsSelected());
  selector->NextCharacter();
  Seconds(1.1f);
  EXPECT_EQ(skins->ActiveSkinCell()->Skin().skinName, "original");  // the new figure's own
  selector->PreviousCharacter();
  Seconds(1.1f);
  EXPECT_EQ(Front(), CharacterType::Brom);
  // The outfit is remembered on the figure itself: turning away and back restores it to the row,
  // and the session takes it over again.
  EXPECT_EQ(skins->ActiveSkinCell()->Skin().skinName, bromSkin);
  EXPECT_EQ(Session::Character().Skin, bromSkin);
}

TEST_F(TurntableTest, TheRowHasACellPerSkinOfTheRichestFigure) {
  EnterScreen();
  // The row is built once for the largest wardrobe, so any figure's skins fit without new cells;
  // those beyond the front figure's count are hidden.
  size_t most = 0;
  for (auto& c : selector->characters) most = std::max(most, c->Skins().size());
  EXPECT_EQ(skins->skinCells.size(), most);
  size_t shown = 0;
  for (auto& c : skins->skinCells) shown += c->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, selector->CurrentCharacter()->Skins().size());
}

TEST_F(TurntableTest, TheLastChoiceIsInFrontOnTheNextVisit) {
  // Both values go in before the screen is entered, as an earlier visit would have left them.
  Session::Character().CharacterType = CharacterType::Mother;
  Session::Character().Skin = "farmer";
  EnterScreen();
  EXPECT_EQ(Front(), CharacterType::Mother);
  EXPECT_EQ(selector->CurrentCharacter()->CurrentSkinName(), "farmer");
  EXPECT_EQ(skins->ActiveSkinCell()->Skin().skinName, "farmer");
}

TEST_F(TurntableTest, ASkinTheFigureLacksLeavesItsFirstSkin) {
  // Brom has no skin of this name, so the stored value must not leave him without an outfit.
  Session::Character().Skin = "astronaut";
  EnterScreen();
  EXPECT_EQ(selector->CurrentCharacter()->CurrentSkinName(), "original");
}

TEST_F(TurntableTest, TappingTheFrontFigureChoosesItAndTheVehicleChoiceFollows) {
  EnterScreen();
  Tap(selector->NextChar());
  Tap(selector->CurrentCharacter());  // during the turn: nothing
  EXPECT_FALSE(handler->IsActive());
  // The tap during the turn must not be kept for later; the figure is chosen by the fresh tap
  // below.
  Seconds(1.1f);
  // Changes the outfit before the choice, so that the session check covers a skin picked during
  // this visit.
  TapCell(2);
  SelectScreenCharacter* front = selector->CurrentCharacter();
  std::string skin = front->CurrentSkinName();
  Tap(front);
  EXPECT_FALSE(handler->IsActive());
  // After a choice the row is blocked too, so the outfit cannot change on the way to the next
  // scene.
  EXPECT_TRUE(skins->IsBlocked());
  EXPECT_EQ(Session::Character().CharacterType, front->characterType);
  EXPECT_EQ(Session::Character().Skin, skin);
  Drag(-100.0f);  // chosen: drags do nothing
  EXPECT_EQ(selector->CurrentCharacter(), front);
  // Waits up to 300 frames, five seconds, but stops as soon as the vehicle scene is active.
  for (int i = 0; i < 300 && world.ActiveSceneName() != "CarScene"; ++i) Frames(1);
  EXPECT_EQ(world.ActiveSceneName(), "CarScene");
}

}  // namespace

namespace {

// A row of outfits for two figures without skeletons: five outfits and three.
TEST(SkinRowTest, AFigureWithFewerOutfitsHidesTheCellsBeyondThem) {
  World world;
  GameObject* rowGo = world.CreateGameObject("Row");
  rowGo->AddComponent<RectTransform>();
  SkinSelector* row = rowGo->AddComponent<SkinSelector>();
  // The row calls this to make a cell under the parent it passes in, which lets the test do
  // without the scene's artwork.
  row->cellPrefab = [](Transform* parent) {
    GameObject* go = GameObject::Create("Cell", parent);
    go->AddComponent<RectTransform>();
    SkinCell* cell = go->AddComponent<SkinCell>();
    GameObject* frame = GameObject::Create("Frame", &go->transform());
    // The frame is the cell's highlight and starts hidden, so a cell looks unselected until the
    // row marks it.
    frame->SetActive(false);
    cell->selectedGo = frame;
    return cell;
  };
  auto figure = [&](const char* name, std::vector<const char*> skins) {
    GameObject* go = world.CreateGameObject(name);
    go->AddComponent<RectTransform>();
    SelectScreenCharacter* c = go->AddComponent<SelectScreenCharacter>();
    // The skins are filled in before Initialize, so the figure has its outfits when it is set up.
    // The null stands where a skeleton would go.
    for (const char* s : skins) c->skins.push_back(UISkin{nullptr, s});
    c->Initialize(nullptr, nullptr);
    return c;
  };
  SelectScreenCharacter* five = figure("Five", {"a", "b", "c", "d", "e"});
  SelectScreenCharacter* three = figure("Three", {"x", "y", "z"});
  // Both figures are passed so that the row can size itself for the larger one, 5 cells, while the
  // second argument names the figure to show first.
  row->Initialize({five, three}, five);
  ASSERT_EQ(row->skinCells.size(), 5u);
  auto shown = [&] {
    std::vector<bool> out;
    for (auto& c : row->skinCells) out.push_back(c->gameObject().activeSelf());
    return out;
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, true}));
  EXPECT_EQ(row->ActiveSkinCell(), row->skinCells[0].Get());
  // The switch reuses the five cells: three are refilled with x, y and z, and the last two are
  // just hidden.
  row->SetNewCharacter(three);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(row->ActiveSkinCell()->Skin().skinName, "x");
  EXPECT_EQ(row->skinCells[2]->Skin().skinName, "z");
  EXPECT_EQ(row->skinCells[4]->Skin().skinName, "e");  // a hidden cell keeps what it showed
  // Counts over hidden cells too, so a highlight left behind on one of them would be noticed.
  int highlighted = 0;
  for (auto& c : row->skinCells) highlighted += c->IsSelected() ? 1 : 0;
  EXPECT_EQ(highlighted, 1);
  // Going back has to show the hidden cells again and refill the first three, with the fourth
  // reading d once more.
  row->SetNewCharacter(five);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, true}));
  EXPECT_EQ(row->skinCells[3]->Skin().skinName, "d");
}

}  // namespace
