/*
 * Adapts the shared counted order to a taxi fare: the taxi receives the coins, and the passenger's
 * cloud pictures what is still owed. The order's hooks drive the panel: drawn counts are reported,
 * each delivered coin removes one picture, and OnDone hands control to the taxi's Unload, which
 * hides the fare and the panel. Coins dropped on the taxi go through DropOn, while TaxiCoinButton
 * calls Deliver itself and then only animates a coin. CurrentTaxi must be set for the panel to
 * place itself, offer a receiving point or finish the stop.
 */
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

void TaxiPanel::Place() {
  if (Taxi* taxi = CurrentTaxi.Get()) {
    // Over the standing taxi, not under it: the coins' colliders must not ride on the car's body.
    Vector3 at = taxi->transform().position();
    // Only the position is copied from the taxi; the rotation is reset below, so the panel does
    // not take on the car's tilt.
    transform().SetPosition({at.x + localOffset.x, at.y + localOffset.y, 0.0f});
    transform().SetLocalRotation(0.0f);
  }
}

bool TaxiPanel::ReceiverPoint(int, Vector3& at) const {
  Taxi* taxi = CurrentTaxi.Get();
  // Without a taxi there is no receiver, and the caller's point is left unchanged.
  if (!taxi) return false;
  at = taxi->transform().position() + Vector3{0.0f, 0.8f, 0.0f};
  return true;
}

kit::CountedOrder::Drop TaxiPanel::DropOn(GameObject& hit, int denomination) const {
  // A hit on the taxi counts as right whatever the coin is; this answers only where it landed, and
  // other objects are left to the base order.
  return hit.GetComponent<Taxi>() ? Drop::Right : CountedOrder::DropOn(hit, denomination);
}

void TaxiPanel::OnCountsDrawn() {
  // The fare as "denomination x count" pairs, e.g. "1x2 5x0 10x1".
  std::string fare;
  // Stops at the shorter of the two lists, so a count without a matching kind is not read.
  for (size_t i = 0; i < counts.size() && i < kinds.size(); ++i) {
    if (!fare.empty()) fare += ' ';
    fare += std::to_string(kinds[i]) + "x" + std::to_string(counts[i]);
  }
  Report::Event("fare_asked", {{"fare", fare}});
}

void TaxiPanel::OnDelivered(int denomination) {
  TakeFarePicture(denomination);
  Report::Event("coin_accepted", {{"denomination", denomination}});
}

void TaxiPanel::OnRefused(int denomination) { Report::Event("coin_refused", {{"denomination", denomination}}); }

void TaxiPanel::OnCompleted() { Report::Event("fare_paid", {}); }

void TaxiPanel::OnDone() {
  if (Taxi* taxi = CurrentTaxi.Get()) taxi->Unload();
}

void TaxiPanel::ShowFareIn(characters::RoadCharacter* passenger) {
  // Clears the previous fare first, so a second call does not leave two sets of pictures in the
  // cloud.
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
  for (int n : counts) total += n;
  // Up to five coins share one row; more are split with the larger half on top. Seven give perRow
  // 4, so rows of four and three.
  const int perRow = total > 5 ? (total + 1) / 2 : total;
  const float size = total > 5 ? 44.0f : 52.0f;
  int k = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    for (int c = 0; c < counts[i]; ++c, ++k) {
      int row = perRow > 0 ? k / perRow : 0, col = perRow > 0 ? k % perRow : 0;
      // The lower row may be shorter, and its own length is needed to centre it: seven coins leave
      // 7 - 4 = 3.
      int inRow = row == 0 ? std::min(perRow, total) : total - perRow;
      RectTransform* rt = CreateUIElement("FareCoin", &cloud->transform());
      // Each row is centred on the content area. Two coins of size 52 are 56 apart, so they sit 28
      // to either side of the middle; with two rows of size 44 the rows sit 24 above and below it.
      rt->anchoredPosition = {
          (0.4984f - 0.5f) * 230.0f + (col - (inRow - 1) * 0.5f) * (size + 4.0f),
          (0.5514f - 0.5f) * 190.0f + (total > 5 ? (row == 0 ? 1 : -1) * (size * 0.5f + 2.0f) : 0.0f)};
      rt->sizeDelta = {size, size};
      auto* img = rt->gameObject().AddComponent<Image>();
      img->SetSprite(shell::UiKit::LoadSprite("ui/coin_" + std::to_string(kinds[i]) + ".svg"));
      img->raycastTarget = false;
      farePictures_.push_back({&rt->gameObject(), kinds[i]});
    }
  }
}

void TaxiPanel::TakeFarePicture(int denomination) {
  // Searches from the end, so the last shown picture of this denomination goes first. Nothing
  // happens when none is left.
  for (auto it = farePictures_.rbegin(); it != farePictures_.rend(); ++it) {
    GameObject* g = it->picture.Get();
    if (it->denomination != denomination || !g || !g->activeSelf()) continue;
    Ref<GameObject> picture = g;
    Tween::Scale(g->transform(), 0.0f, kit::DraggedPiece::TweenTime).OnComplete([picture] {
      if (GameObject* p = picture.Get()) p->SetActive(false);
    });
    return;
  }
}

void TaxiPanel::HideFare() {
  for (auto& f : farePictures_) {
    // A picture may already have gone with its cloud, so only those still alive are destroyed
    // before the list is cleared.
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
    // A picture being shrunk stops counting once its scale is down to 0.5, before it is switched
    // off.
    n += g && g->activeSelf() && g->transform().localScale().x > 0.5f ? 1 : 0;
  }
  return n;
}

// --- TaxiCoinButton ---------------------------------------------------------------------------------

void TaxiCoinButton::Initialize(kit::CountedOrder* order) {
  // An order of another type gives null here, and ButtonAction then ignores presses.
  panel = dynamic_cast<TaxiPanel*>(order);
  if (!button) button = GetComponent<Button>();
  Button* b = button.Get();
  if (!b) {
    Log::Error("TaxiCoinButton: ", gameObject().name, " has no button; it cannot pay");
    return;
  }
  // Old listeners are removed first, so initializing twice does not make one press pay twice.
  b->onClick.RemoveAllListeners();
  Ref<TaxiCoinButton> self = this;
  b->onClick += [self] {
    if (TaxiCoinButton* c = self.Get()) c->ButtonAction();
  };
}

void TaxiCoinButton::ButtonAction() {
  TaxiPanel* p = panel.Get();
  if (!p || p->Finished) return;
  // Deliver decides whether the coin counts. A refused one shakes the screen and starts no flight
  // and no cooldown.
  if (!p->Deliver(denomination)) {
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
  // The payment is already made by now, so a missing coin or taxi costs only the flight: the sound
  // plays at once and a coin without a target is destroyed.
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
  // Both tween callbacks hold a Ref, since the coin may be destroyed while it is flying or
  // shrinking.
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
  // Blocks further presses during the wait; the button is looked up again afterwards because it
  // may have gone.
  if (Button* b = button.Get()) b->interactable = false;
  co_await Wait::Seconds(cooldown);
  if (Button* b = button.Get()) b->interactable = true;
}

}  // namespace missions::taxi
