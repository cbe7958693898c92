// Buttons, toggles, canvas groups and scroll views driven through the real pointer routing.
#include <cmath>

#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

namespace platform::testing {
namespace {

using ControlsTest = UiTest;

TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractableAndListenersCanBeRemoved) {
  Image* img = Panel("play", {400, 200}, {200, 100});
  auto* button = img->gameObject().AddComponent<Button>();
  int clicks = 0;
  ListenerId id = button->onClick.AddListener([&] { ++clicks; });

  Tap({500, 250});
  EXPECT_EQ(clicks, 1);
  Tap({650, 250});  // beside it
  EXPECT_EQ(clicks, 1);

  button->interactable = false;
  Tap({500, 250});
  EXPECT_EQ(clicks, 1);
  button->interactable = true;

  // A canvas group above it that is not interactable switches it off too.
  auto* group = root->gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({500, 250});
  EXPECT_EQ(clicks, 1);
  group->interactable = true;
  Tap({500, 250});
  EXPECT_EQ(clicks, 2);

  // A group that does not block pointers lets them through: the button is not hit at all.
  group->blocksRaycasts = false;
  input->Push(PointerKind::Down, 0, {500, 250});
  Frame();
  EXPECT_EQ(events->HoveredObject(0), nullptr);
  input->Push(PointerKind::Up, 0, {500, 250});
  Frame();
  EXPECT_EQ(clicks, 2);
  group->blocksRaycasts = true;

  EXPECT_TRUE(button->onClick.RemoveListener(id));
  Tap({500, 250});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, PressedButtonTintsAndSquashesAndComesBackExactly) {
  Image* img = Panel("play", {400, 200}, {200, 100});
  auto* button = img->gameObject().AddComponent<Button>();
  button->transform().SetLocalScale({1.5f, 1.5f, 1});
  input->Push(PointerKind::Down, 0, {500, 250});
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_NEAR(button->transform().localScale().x, 1.5f * button->pressedScale, 1e-4f);
  EXPECT_NEAR(img->stateTint.r, button->colors.pressedColor.r, 0.01f);

  // Sliding off lets it spring back while still held; back on squashes again.
  input->Push(PointerKind::Move, 0, {900, 250});
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.5f);

  input->Push(PointerKind::Up, 0, {900, 250});
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(button->transform().localScale().y, 1.5f);
  EXPECT_NEAR(img->stateTint.r, button->colors.normalColor.r, 0.01f);
}

TEST_F(ControlsTest, TopmostCanvasAndLaterSiblingTakeThePress) {
  Image* under = Panel("under", {400, 200}, {200, 100});
  Image* over = Panel("over", {450, 200}, {200, 100});  // later sibling: drawn on top
  int underClicks = 0, overClicks = 0;
  under->gameObject().AddComponent<Button>()->onClick += [&] { ++underClicks; };
  over->gameObject().AddComponent<Button>()->onClick += [&] { ++overClicks; };
  Tap({500, 250});
  EXPECT_EQ(overClicks, 1);
  Tap({420, 250});
  EXPECT_EQ(underClicks, 1);

  // A second canvas with a higher sort order covers both.
  GameObject* popupGo = world->CreateGameObject("Popup");
  auto* popup = popupGo->AddComponent<Canvas>();
  popup->sortingOrder = 10;
  RectTransform* cover = CreateUIElement("cover", &popup->rectTransform()->transform());
  cover->Stretch();
  int coverClicks = 0;
  cover->gameObject().AddComponent<Image>();
  cover->gameObject().AddComponent<Button>()->onClick += [&] { ++coverClicks; };
  Tap({420, 250});
  EXPECT_EQ(coverClicks, 1);
  EXPECT_EQ(underClicks, 1);
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
  auto* group = root->gameObject().AddComponent<ToggleGroup>();
  Toggle* t[3];
  int changes[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    Image* img = Panel("toggle", {100.0f + 150.0f * i, 100}, {100, 100});
    t[i] = img->gameObject().AddComponent<Toggle>();
    t[i]->onValueChanged += [&changes, i](bool) { ++changes[i]; };
    t[i]->SetGroup(group);
  }
  t[0]->SetIsOn(true);
  Tap({300, 150});  // the second one
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_TRUE(t[1]->isOn());
  EXPECT_FALSE(t[2]->isOn());
  EXPECT_EQ(group->ActiveToggle(), t[1]);
  EXPECT_EQ(changes[0], 2);
  EXPECT_EQ(changes[1], 1);

  Tap({300, 150});  // tapping the one that is on keeps it on
  EXPECT_TRUE(t[1]->isOn());
  EXPECT_EQ(changes[1], 1);

  group->allowSwitchOff = true;
  Tap({300, 150});
  EXPECT_FALSE(group->AnyTogglesOn());

  // Turning one on in code switches the others off as well.
  t[2]->SetIsOn(true);
  t[0]->SetIsOn(true);
  EXPECT_FALSE(t[2]->isOn());
  EXPECT_EQ(group->ActiveToggle(), t[0]);
}

struct ScrollFixture : UiTest {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* item = nullptr;
  int itemClicks = 0;
  void SetUp() override {
    UiTest::SetUp();
    // A 400 x 300 view at (300, 100) over a 400 x 1200 list anchored at its top.
    Image* view = Panel("view", {300, 100}, {400, 300});
    view->gameObject().AddComponent<RectMask2D>();
    scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    content = Element("content", &view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});
    scroll->content = content;
    Image* it = Panel("item", {50, 1100}, {300, 80}, &content->transform());
    item = it->gameObject().AddComponent<Button>();
    item->onClick += [this] { ++itemClicks; };
    Frame();
  }
};

TEST_F(ScrollFixture, DraggingMovesTheContentAndTheItemUnderTheFingerGivesNoClick) {
  // The item sits 20 below the view's top, at y 300..380 of the screen.
  input->Push(PointerKind::Down, 0, {500, 340});
  Frame();
  for (int i = 1; i <= 10; ++i) {
    input->Push(PointerKind::Move, 0, {500, 340.0f + 15.0f * i});
    Frame();
  }
  EXPECT_NEAR(content->anchoredPosition.y, 150.0f, 1e-3f);  // exactly with the finger
  input->Push(PointerKind::Up, 0, {500, 490});
  Frame();
  EXPECT_EQ(itemClicks, 0);
  EXPECT_GT(scroll->velocity().y, 100.0f);  // it glides on upwards
  // Once the glide has carried the item above the view, the view's mask hides it from pointers.
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_EQ(scroll->velocity().y, 0.0f);
  Rect r = item->GetComponent<RectTransform>()->RectInCanvas();
  ASSERT_GT(r.yMin(), 400.0f);
  Tap(r.center());
  EXPECT_EQ(itemClicks, 0);
  // Scrolled back to the top, a tap without a drag presses it.
  scroll->SetNormalizedPosition({0, 1});
  Frame();
  Tap({500, 340});
  EXPECT_EQ(itemClicks, 1);
}

TEST_F(ScrollFixture, InertiaDecaysByTheDecelerationRatePerSecondAndStops) {
  scroll->SetVelocity({0, 1000});
  float before = content->anchoredPosition.y;
  for (int i = 0; i < 1000; ++i) scroll->Step(0.001f);
  EXPECT_NEAR(scroll->velocity().y, 1000.0f * scroll->decelerationRate, 1.0f);
  float moved = content->anchoredPosition.y - before;
  // The distance of an exponential glide: v0 (1 - r) / ln(1 / r), about 430 for one second.
  float r = scroll->decelerationRate;
  EXPECT_NEAR(moved, 1000.0f * (1 - r) / std::log(1 / r), 2.0f);
  for (int i = 0; i < 100 && scroll->velocity().y != 0.0f; ++i) scroll->Step(0.1f);
  EXPECT_EQ(scroll->velocity().y, 0.0f);
  float rest = content->anchoredPosition.y;
  scroll->Step(0.1f);
  EXPECT_EQ(content->anchoredPosition.y, rest);

  // Without inertia nothing glides.
  scroll->inertia = false;
  scroll->SetVelocity({0, 1000});
  scroll->Step(0.1f);
  EXPECT_EQ(content->anchoredPosition.y, rest);
}

TEST_F(ScrollFixture, ElasticContentSpringsBackIntoBoundsAndClampedNeverLeavesThem) {
  content->anchoredPosition.y = -120;  // pulled down past its top
  for (int i = 0; i < 60; ++i) scroll->Step(1.0f / 60.0f);
  EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1.0f);

  content->anchoredPosition.y = 1000;  // past its bottom: 900 is the farthest it may go
  for (int i = 0; i < 60; ++i) scroll->Step(1.0f / 60.0f);
  EXPECT_NEAR(content->anchoredPosition.y, 900.0f, 1.0f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 0.01f);

  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->SetVelocity({0, 5000});
  scroll->Step(0.1f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 900.0f);
  scroll->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f);
}

TEST_F(ScrollFixture, ScrollbarShowsThePositionAndDraggingItScrolls) {
  // A vertical bar right of the view: 20 x 300 at (720, 100), its handle a child.
  Image* track = Panel("bar", {720, 100}, {20, 300});
  auto* bar = track->gameObject().AddComponent<Scrollbar>();
  bar->direction = Scrollbar::Direction::BottomToTop;
  RectTransform* handle = CreateUIElement("handle", &track->transform());
  handle->gameObject().AddComponent<Image>()->raycastTarget = false;
  bar->handleRect = handle;
  scroll->verticalScrollbar = bar;
  Frame();
  // 300 of 1200 is shown: the handle is a quarter of the track, at the top (value 1).
  EXPECT_NEAR(bar->size(), 0.25f, 1e-4f);
  EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);
  EXPECT_NEAR(handle->anchorMin.y, 0.75f, 1e-4f);
  EXPECT_NEAR(handle->anchorMax.y, 1.0f, 1e-4f);

  // Dragging the bar's middle to its bottom scrolls the list to its end.
  input->Push(PointerKind::Down, 0, {730, 362});
  Frame();
  for (int i = 1; i <= 8; ++i) {
    input->Push(PointerKind::Move, 0, {730, 362.0f - 30.0f * i});
    Frame();
  }
  EXPECT_TRUE(bar->IsDragging());
  EXPECT_NEAR(bar->value(), 0.0f, 1e-4f);
  EXPECT_NEAR(content->anchoredPosition.y, 900.0f, 0.5f);
  input->Push(PointerKind::Up, 0, {730, 122});
  Frame();
  EXPECT_FALSE(bar->IsDragging());
  EXPECT_NEAR(handle->anchorMin.y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace platform::testing
