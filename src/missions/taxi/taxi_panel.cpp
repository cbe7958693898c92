#include "missions/taxi/taxi_panel.h"

#include <algorithm>
#include <string>

#include "characters/character_cloud.h"
#include "characters/road_character.h"
#include "missions/taxi/taxi.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"
#include "shell/ui_kit.h"
#include "shell/utilities.h"

using namespace platform;

namespace missions::taxi {

namespace {
void Shake() {
  if (shell::ScreenShakeManager* s = shell::ScreenShakeManager::Instance()) s->ScreenShake();
}
void PlayCoins() {
  if (shell::AudioController* a = shell::AudioController::Instance()) a->PlaySound(shell::SoundType::Coins);
}
}  // namespace

// --- TaxiPanel --------------------------------------------------------------------------------------

void TaxiPanel::SetPanel() {
  Finished = false;
  if (GameObject* c = coinContainer.Get()) c->SetActive(true);
  if (Taxi* taxi = CurrentTaxi.Get()) {
    // Over the standing taxi, not under it: the coins' colliders must not ride on the car's body.
    Vector3 at = taxi->transform().position();
    transform().SetPosition({at.x + localOffset.x, at.y + localOffset.y, 0.0f});
    transform().SetLocalRotation(0.0f);
  }
  coins.clear();
  if (GameObject* c = coinContainer.Get()) {
    for (Transform* child : c->transform().children()) {
      if (auto* coin = child->gameObject().GetComponent<AbstractTaxiCoin>()) coins.emplace_back(coin);
    }
  }
  SetupRequiredCoins();
  for (auto& coin : coins) {
    if (AbstractTaxiCoin* c = coin.Get()) c->Initialize(this);
  }
  if (tutorialRoutine_) StopRoutine(tutorialRoutine_);
  tutorialRoutine_ = StartRoutine(TutorialRoutine());
}

void TaxiPanel::SetupRequiredCoins() {
  int total = 0;
  while (total < 1) {
    total = 0;
    for (int& n : coinCounts) {
      n = Random::Range(0, maxCoinCount + 1);
      total += n;
    }
    if (maxCoinCount < 1) {  // a broken setting still asks for one coin
      coinCounts = {1, 0, 0};
      total = 1;
    }
  }
  for (size_t i = 0; i < countPanels.size(); ++i) {
    if (shell::CountPanel* p = countPanels[i].Get()) p->SetPanel(coinCounts[i]);
  }
  // The fare as "denomination x count" pairs, e.g. "1x2 5x0 10x1".
  std::string fare;
  for (size_t i = 0; i < coinCounts.size() && i < coinDenominations.size(); ++i) {
    if (!fare.empty()) fare += ' ';
    fare += std::to_string(coinDenominations[i]) + "x" + std::to_string(coinCounts[i]);
  }
  Report::Event("fare_asked", {{"fare", fare}});
}

int TaxiPanel::FindIndexOfDenomination(int denomination) const {
  for (size_t i = 0; i < coinDenominations.size(); ++i) {
    if (coinDenominations[i] == denomination) return static_cast<int>(i);
  }
  return -1;
}

bool TaxiPanel::CoinDrop(int denomination) {
  int index = FindIndexOfDenomination(denomination);
  // An unknown value, one no longer wanted, or any coin once the fare is complete is refused.
  if (index < 0 || Finished || coinCounts[static_cast<size_t>(index)] <= 0) {
    Report::Event("coin_refused", {{"denomination", denomination}});
    return false;
  }
  size_t i = static_cast<size_t>(index);
  --coinCounts[i];
  if (shell::CountPanel* p = countPanels[i].Get()) p->SetPanel(coinCounts[i]);
  TakeFarePicture(denomination);
  Report::Event("coin_accepted", {{"denomination", denomination}});
  if (CheckForCompletion()) {
    Finished = true;
    Report::Event("fare_paid", {});
    StartRoutine(CompletionRoutine());
  }
  return true;
}

bool TaxiPanel::CheckForCompletion() const {
  int sum = 0;
  for (int n : coinCounts) sum += n;
  return sum <= 0;
}

AbstractTaxiCoin* TaxiPanel::FindCoin(int denomination) const {
  for (auto& coin : coins) {
    if (AbstractTaxiCoin* c = coin.Get(); c && c->Denomination() == denomination) return c;
  }
  return nullptr;
}

int TaxiPanel::NextWanted() const {
  for (size_t i = 0; i < coinCounts.size(); ++i) {
    if (coinCounts[i] > 0) return coinDenominations[i];
  }
  return coinDenominations[0];
}

void TaxiPanel::ShowFareIn(characters::RoadCharacter* passenger) {
  HideFare();
  farePassenger_ = passenger;
  if (!passenger) return;
  passenger->CloudText.clear();
  passenger->CloudSprite = nullptr;
  passenger->CloudAction = nullptr;
  passenger->ActivateCloud();
  characters::CharacterCloud* cloud = passenger->Cloud.Get();
  if (!cloud) return;
  // The coins of the fare in a row or two inside the cloud's content area (230 x 190 picture).
  int total = 0;
  for (int n : coinCounts) total += n;
  const int perRow = total > 5 ? (total + 1) / 2 : total;
  const float size = total > 5 ? 44.0f : 52.0f;
  int k = 0;
  for (size_t i = 0; i < coinCounts.size(); ++i) {
    for (int c = 0; c < coinCounts[i]; ++c, ++k) {
      int row = perRow > 0 ? k / perRow : 0, col = perRow > 0 ? k % perRow : 0;
      int inRow = row == 0 ? std::min(perRow, total) : total - perRow;
      RectTransform* rt = CreateUIElement("FareCoin", &cloud->transform());
      rt->anchoredPosition = {(0.4984f - 0.5f) * 230.0f + (col - (inRow - 1) * 0.5f) * (size + 4.0f),
                              (0.5514f - 0.5f) * 190.0f + (total > 5 ? (row == 0 ? 1 : -1) * (size * 0.5f + 2.0f) : 0.0f)};
      rt->sizeDelta = {size, size};
      auto* img = rt->gameObject().AddComponent<Image>();
      img->SetSprite(shell::UiKit::LoadSprite("ui/coin_" + std::to_string(coinDenominations[i]) + ".svg"));
      img->raycastTarget = false;
      farePictures_.push_back({&rt->gameObject(), coinDenominations[i]});
    }
  }
}

void TaxiPanel::TakeFarePicture(int denomination) {
  for (auto it = farePictures_.rbegin(); it != farePictures_.rend(); ++it) {
    GameObject* g = it->picture.Get();
    if (it->denomination != denomination || !g || !g->activeSelf()) continue;
    Ref<GameObject> picture = g;
    Tween::Scale(g->transform(), 0.0f, TaxiCoin::TweenTime).OnComplete([picture] {
      if (GameObject* p = picture.Get()) p->SetActive(false);
    });
    return;
  }
}

void TaxiPanel::HideFare() {
  for (auto& f : farePictures_) {
    if (GameObject* g = f.picture.Get()) world().Destroy(g);
  }
  farePictures_.clear();
  if (characters::RoadCharacter* p = farePassenger_.Get()) p->DeactivateCloud();
  farePassenger_ = nullptr;
}

int TaxiPanel::FarePicturesShown() const {
  int n = 0;
  for (auto& f : farePictures_) {
    GameObject* g = f.picture.Get();
    n += g && g->activeSelf() && g->transform().localScale().x > 0.5f ? 1 : 0;
  }
  return n;
}

Vector3 TaxiPanel::HintPoint(int denomination) const {
  if (AbstractTaxiCoin* c = FindCoin(denomination)) return c->transform().position();
  return transform().position();
}

void TaxiPanel::ActivateTutorial() {
  if (road::TuttorialCanvas* t = Tuttorial.Get()) {
    t->gameObject().SetActive(true);
    t->Activate();
  }
}

void TaxiPanel::DeactivateTutorial() {
  if (road::TuttorialCanvas* t = Tuttorial.Get()) {
    if (t->gameObject().activeInHierarchy()) t->Deactivate();
    PressDetected = true;
  }
}

Routine TaxiPanel::CompletionRoutine() {
  co_await Wait::Seconds(CompletionDelay);
  if (Taxi* taxi = CurrentTaxi.Get()) taxi->Unload();
}

Routine TaxiPanel::TutorialRoutine() {
  co_await Wait::Seconds(TutorialDelay);
  tutorialRoutine_ = 0;
  if (PressDetected || Finished) co_return;
  Vector3 at = HintPoint(NextWanted());
  road::TuttorialCanvas* t = Tuttorial.Get();
  Camera* cam = Camera::main();
  // The hand's places first (the canvas wakes to take them), then the hand shows: it starts over
  // the coin that is wanted.
  if (t && cam) {
    t->gameObject().SetActive(true);
    t->SetFirstPoint(cam->WorldToScreenPoint(at).xy());
    if (Taxi* taxi = CurrentTaxi.Get()) {
      t->SetLastPoint(cam->WorldToScreenPoint(taxi->transform().position() + Vector3{0.0f, 0.8f, 0.0f}).xy());
    }
  }
  ActivateTutorial();
}

// --- TaxiCoin ---------------------------------------------------------------------------------------

void TaxiCoin::Initialize(TaxiPanel* p) {
  panel = p;
  if (!sr) sr = GetComponentInChildren<SpriteRenderer>(true);
  if (!initialised_) {
    initialScale = Picture().localScale();
    initialised_ = true;
  }
  Tween::Kill(&transform());
  Tween::Kill(&Picture());
  Picture().SetLocalScale(initialScale);
  dragBlocked = false;
  dragging_ = false;
  initialPosition = transform().position();
}

Transform& TaxiCoin::Picture() {
  SpriteRenderer* s = sr.Get();
  return s ? s->transform() : transform();
}

void TaxiCoin::SetLayer(int order) {
  if (SpriteRenderer* s = sr.Get()) s->sortingOrder = order;
}

void TaxiCoin::OnClickStarted(Vector2 p) {
  if (dragBlocked) return;
  dragging_ = true;
  pressPoint_ = p;
  pressTime_ = world().time().time;
  SpriteRenderer* s = sr.Get();
  dragStartLayer = s ? s->sortingOrder : 0;
  SetLayer(dragLayer);
  initialPosition = transform().position();
  Tween::Scale(Picture(), initialScale * DragScaleFactor, TweenTime);
}

void TaxiCoin::OnDrag(Vector2 p) {
  if (dragBlocked || !dragging_) return;
  // The coin stays under the finger (eased in over a couple of frames).
  Vector3 at = transform().position();
  transform().SetPosition({(at.x + p.x) * 0.5f, (at.y + p.y) * 0.5f, 0.0f});
}

bool TaxiCoin::Accepted() {
  TaxiPanel* pn = panel.Get();
  if (!pn || !pn->CoinDrop(denomination)) return false;
  pn->DeactivateTutorial();
  return true;
}

void TaxiCoin::OnDrop(Vector2 p, characters::IDropTarget*) {
  if (dragBlocked || !dragging_) return;
  dragging_ = false;
  bool tap = Vector2::Distance(p, pressPoint_) <= TapDistance && world().time().time - pressTime_ <= TapTime;
  if (tap) {
    PayByTap();
    return;
  }
  // Under the finger: the taxi's body, or the area over it.
  RaycastHit2D hit = Physics2D::Raycast(p, {0.0f, 0.0f}, 100.0f, DropLayer);
  GameObject* on = hit.collider ? &hit.collider->gameObject() : nullptr;
  bool onTaxi = on && (on->GetComponent<Taxi>() || on->GetComponent<CoinCollider>());
  if (!onTaxi) {
    ReturnToStart();
    return;
  }
  if (Accepted()) {
    dragBlocked = true;
    AcceptCoin();
  } else {
    Shake();
    ReturnToStart();
  }
}

void TaxiCoin::PayByTap() {
  TaxiPanel* pn = panel.Get();
  Taxi* taxi = pn ? pn->CurrentTaxi.Get() : nullptr;
  if (!taxi || !Accepted()) {
    // Not wanted: the coin shakes its head where it is and settles back.
    Shake();
    Tween::ShakePosition(transform(), 0.3f, {0.25f, 0.0f, 0.0f}, 20);
    ReturnToStart();
    return;
  }
  dragBlocked = true;
  Vector3 to = taxi->transform().position() + Vector3{0.0f, 0.8f, 0.0f};
  Ref<TaxiCoin> self = this;
  Tween::Move(transform(), {to.x, to.y, 0.0f}, TapFlightTime).OnComplete([self] {
    if (TaxiCoin* c = self.Get()) c->AcceptCoin();
  });
}

void TaxiCoin::ReturnToStart() {
  dragBlocked = true;
  float t = Vector3::Distance(transform().position(), initialPosition) / ReturnSpeed;
  Ref<TaxiCoin> self = this;
  auto land = [self] {
    if (TaxiCoin* c = self.Get()) {
      c->dragBlocked = false;
      c->SetLayer(c->dragStartLayer);
    }
  };
  if (t <= 0.0f) {
    land();
  } else {
    Tween::Move(transform(), initialPosition, t).OnComplete(land);
  }
  Tween::Scale(Picture(), initialScale, TweenTime);
}

void TaxiCoin::AcceptCoin() {
  PlayCoins();
  Ref<TaxiCoin> self = this;
  Tween::Scale(Picture(), 0.0f, TweenTime).OnComplete([self] {
    if (TaxiCoin* c = self.Get()) c->AcceptCallback();
  });
}

void TaxiCoin::AcceptCallback() {
  dragBlocked = false;
  transform().SetPosition({initialPosition.x, initialPosition.y, 0.0f});
  SetLayer(dragStartLayer);
  Tween::Scale(Picture(), initialScale, TweenTime);
}

// --- TaxiCoinButton ---------------------------------------------------------------------------------

void TaxiCoinButton::Initialize(TaxiPanel* p) {
  panel = p;
  if (!button) button = GetComponent<Button>();
  Button* b = button.Get();
  if (!b) {
    Log::Error("TaxiCoinButton: ", gameObject().name, " has no button; it cannot pay");
    return;
  }
  b->onClick.RemoveAllListeners();
  Ref<TaxiCoinButton> self = this;
  b->onClick += [self] {
    if (TaxiCoinButton* c = self.Get()) c->ButtonAction();
  };
}

void TaxiCoinButton::ButtonAction() {
  TaxiPanel* p = panel.Get();
  if (!p || p->Finished) return;
  if (!p->CoinDrop(denomination)) {
    Shake();
    return;
  }
  MoveCoin();
  p->DeactivateTutorial();
  StartRoutine(Cooldown());
}

void TaxiCoinButton::MoveCoin() {
  TaxiPanel* p = panel.Get();
  Taxi* taxi = p ? p->CurrentTaxi.Get() : nullptr;
  GameObject* coin = coinPrefab.empty() ? nullptr : world().Instantiate(coinPrefab);
  if (!coin || !taxi) {
    PlayCoins();
    if (coin) world().Destroy(coin);
    return;
  }
  Vector3 from = transform().position();
  if (Camera* cam = Camera::main()) {
    // A screen button: the coin starts in the world under it.
    Vector3 w = cam->ScreenToWorldPoint({from.x, from.y, 0.0f});
    from = {w.x, w.y, 0.0f};
  }
  coin->transform().SetPosition(from);
  Ref<GameObject> flying = coin;
  Tween::Move(coin->transform(), taxi->transform().position(), moveTime).OnComplete([flying] {
    GameObject* c = flying.Get();
    if (!c) return;
    PlayCoins();
    Tween::Scale(c->transform(), 0.0f, scaleTime).OnComplete([flying] {
      if (GameObject* g = flying.Get()) g->world().Destroy(g);
    });
  });
}

Routine TaxiCoinButton::Cooldown() {
  if (Button* b = button.Get()) b->interactable = false;
  co_await Wait::Seconds(cooldown);
  if (Button* b = button.Get()) b->interactable = true;
}

}  // namespace missions::taxi
