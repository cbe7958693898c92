// The fare: the kit's counted order of coins of 1, 5 and 10 over the taxi. The passenger's speech
// cloud shows the coins the ride costs, one leaving per coin paid; the coins are the kit's dragged
// pieces (drag one onto the taxi, or tap it), or buttons that send a coin flying to the taxi.
#pragma once

#include <string>
#include <vector>

#include "missions/kit/counted_order.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform
namespace characters {
class RoadCharacter;
}

namespace missions::taxi {

class Taxi;

class TaxiPanel : public kit::CountedOrder {
 public:
  platform::Vector2 localOffset{0.0f, 4.6f};  // over the taxi, clear of the passenger's cloud
  platform::Ref<Taxi> CurrentTaxi;

  TaxiPanel() {
    kinds = {1, 5, 10};
    completionDelay = 0.7f;
  }

  // The taxi's roof, where coins go.
  bool ReceiverPoint(int denomination, platform::Vector3& at) const override;
  // The taxi's body or the area over it.
  Drop DropOn(platform::GameObject& hit, int denomination) const override;

  // Shows the fare as coin pictures in the passenger's speech cloud; each paid coin leaves it.
  void ShowFareIn(characters::RoadCharacter* passenger);
  void HideFare();
  // The coin pictures still shown in the cloud (tests).
  int FarePicturesShown() const;

 protected:
  void Place() override;
  void OnCountsDrawn() override;
  void OnDelivered(int denomination) override;
  void OnRefused(int denomination) override;
  void OnCompleted() override;
  void OnDone() override;

 private:
  void TakeFarePicture(int denomination);
  platform::Ref<characters::RoadCharacter> farePassenger_;
  struct FarePicture {
    platform::Ref<platform::GameObject> picture;
    int denomination = 0;
  };
  std::vector<FarePicture> farePictures_;
};

// A coin button on a screen panel: a press pays its value and sends a coin flying to the taxi.
class TaxiCoinButton : public kit::OrderPiece {
 public:
  static constexpr float moveTime = 0.4f;
  static constexpr float scaleTime = 0.3f;

  platform::Ref<platform::Button> button;
  int denomination = 1;
  std::string coinPrefab;  // the flying coin; empty: the button's own picture
  float cooldown = 0.2f;
  platform::Ref<TaxiPanel> panel;

  int Kind() const override { return denomination; }
  void Initialize(kit::CountedOrder* order) override;
  void ButtonAction();
  void MoveCoin();

 private:
  platform::Routine Cooldown();
};

}  // namespace missions::taxi
