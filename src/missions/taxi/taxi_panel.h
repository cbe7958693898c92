// The fare: the panel over the taxi shows how many coins of 1, 5 and 10 the passenger asks for
// (a badge per value, hidden at zero, and the coins themselves in the passenger's speech cloud)
// and holds one coin of each value. The child drags a coin onto the taxi (it rides under the
// finger, and a drop anywhere on the taxi counts) or taps it (it flies to the taxi); a coin that
// is not wanted is refused with a shake. The tutorial hand shows the drag until the first coin of
// the level is paid.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "characters/drag_targets.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class Button;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace platform
namespace road {
class TuttorialCanvas;
}
namespace characters {
class RoadCharacter;
}
namespace shell {
class CountPanel;
}

namespace missions::taxi {

class Taxi;
class TaxiPanel;

class AbstractTaxiCoin : public platform::Component {
 public:
  virtual int Denomination() const = 0;
  virtual void Initialize(TaxiPanel* panel) = 0;
};

// A collider on the drop layer that takes coins as if it were the taxi.
class CoinCollider : public platform::Component {};

class TaxiPanel : public platform::Component {
 public:
  static constexpr float CompletionDelay = 0.7f;
  static constexpr float TutorialDelay = 1.0f;

  std::array<int, 3> coinDenominations{1, 5, 10};
  std::array<int, 3> coinCounts{0, 0, 0};
  int maxCoinCount = 3;
  platform::Vector2 localOffset{0.0f, 4.6f};  // over the taxi, clear of the passenger's cloud
  platform::Ref<platform::GameObject> coinContainer;
  std::vector<platform::Ref<AbstractTaxiCoin>> coins;
  std::array<platform::Ref<shell::CountPanel>, 3> countPanels;

  platform::Ref<Taxi> CurrentTaxi;
  platform::Ref<road::TuttorialCanvas> Tuttorial;
  bool PressDetected = false;
  bool Finished = false;

  void SetPanel();
  void SetupRequiredCoins();
  bool CoinDrop(int denomination);
  bool CheckForCompletion() const;
  AbstractTaxiCoin* FindCoin(int denomination) const;
  int FindIndexOfDenomination(int denomination) const;
  void ActivateTutorial();
  void DeactivateTutorial();
  // Where the hand points at for a denomination: its coin, or the panel when there is none.
  platform::Vector3 HintPoint(int denomination) const;
  // The fare's first still-wanted denomination (1, 5, 10 order); the first one when none is.
  int NextWanted() const;
  // Shows the fare as coin pictures in the passenger's speech cloud; each paid coin leaves it.
  void ShowFareIn(characters::RoadCharacter* passenger);
  void HideFare();
  // The coin pictures still shown in the cloud (tests).
  int FarePicturesShown() const;

 private:
  platform::Routine CompletionRoutine();
  platform::Routine TutorialRoutine();
  void TakeFarePicture(int denomination);
  platform::RoutineId tutorialRoutine_ = 0;
  platform::Ref<characters::RoadCharacter> farePassenger_;
  struct FarePicture {
    platform::Ref<platform::GameObject> picture;
    int denomination = 0;
  };
  std::vector<FarePicture> farePictures_;
};

class TaxiCoin : public AbstractTaxiCoin, public characters::IDragTarget {
 public:
  static constexpr uint32_t DropLayer = 1024;
  static constexpr float ReturnSpeed = 20.0f;
  static constexpr float TweenTime = 0.2f;
  static constexpr float DragScaleFactor = 1.5f;
  // A press let go within this distance (world units) and time (seconds) is a tap, which pays.
  static constexpr float TapDistance = 0.4f;
  static constexpr float TapTime = 0.5f;
  static constexpr float TapFlightTime = 0.3f;

  platform::Ref<platform::SpriteRenderer> sr;
  int denomination = 1;
  platform::Vector3 initialPosition{};
  platform::Vector3 initialScale{1, 1, 1};
  platform::Ref<TaxiPanel> panel;
  bool dragBlocked = false;
  int dragLayer = 1200;
  int dragStartLayer = 0;

  int Denomination() const override { return denomination; }
  void Initialize(TaxiPanel* p) override;
  void OnClickStarted(platform::Vector2 position) override;
  void OnDrag(platform::Vector2 position) override;
  void OnDrop(platform::Vector2 position, characters::IDropTarget* dropTarget) override;
  void ReturnToStart();
  // A tapped coin flies to the taxi and pays there, or shakes where it is when it is not wanted.
  void PayByTap();
  void AcceptCoin();
  void AcceptCallback();
  void SetLayer(int order);
  // What grows and shrinks: the sprite's object (the coin's own when the sprite is on it).
  platform::Transform& Picture();
  // Whether a press has been taken (a drag is under way).
  bool Dragging() const { return dragging_; }

 private:
  bool Accepted();
  bool dragging_ = false;
  bool initialised_ = false;
  platform::Vector2 pressPoint_;
  double pressTime_ = 0.0;
};

class TaxiCoinButton : public AbstractTaxiCoin {
 public:
  static constexpr float moveTime = 0.4f;
  static constexpr float scaleTime = 0.3f;

  platform::Ref<platform::Button> button;
  int denomination = 1;
  std::string coinPrefab;  // the flying coin; empty: the button's own picture
  float cooldown = 0.2f;
  platform::Ref<TaxiPanel> panel;

  int Denomination() const override { return denomination; }
  void Initialize(TaxiPanel* p) override;
  void ButtonAction();
  void MoveCoin();

 private:
  platform::Routine Cooldown();
};

}  // namespace missions::taxi
