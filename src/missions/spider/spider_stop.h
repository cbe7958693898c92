// A spider car's stop: the road broken off at a ravine, three posts with rings to tie webs to, the
// web bridge in three looks as it is woven, and one strand that flies from the gun at each shot.
// The job opens the web controller, shows the hint hand (a tap on the first ring) until the first
// touch, and ends when every ring is tied and the bridge is mended.
#pragma once

#include <vector>

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
}
namespace road {
class TuttorialCanvas;
}

namespace missions::spider {

class SpiderCar;
class WebController;

// The ring a shot at `at` meets: the first not yet tied within reach of it (-1: none).
int RingHit(const std::vector<platform::Vector2>& rings, const std::vector<bool>& tied, platform::Vector2 at,
            float reach);

class SpiderStop : public kit::MissionStop {
 public:
  float reach = 0.9f;                                      // how near a tap must be to a ring
  float flightTime = 0.2f;                                 // a strand's flight to its end
  std::vector<platform::Ref<platform::GameObject>> rings;  // near, middle, far
  std::vector<platform::Ref<platform::GameObject>> decks;  // the bridge woven by 1, 2, 3 rings
  platform::Ref<platform::GameObject> strand;              // the flying strand (1 unit long, scaled)
  float hintDelay = 1.2f;
  platform::Ref<road::TuttorialCanvas> hint;
  platform::Ref<SpiderCar> Spider;
  platform::Ref<WebController> controller;

  bool TaskOpen() const { return open_; }
  int Tied() const { return tiedCount_; }
  bool Mended() const { return !rings.empty() && tiedCount_ >= static_cast<int>(rings.size()); }
  bool Busy() const { return flying_; }
  platform::Vector2 RingPoint(int index) const;
  int NextRing() const;  // the first ring not yet tied (-1: none)

  void OpenTask();
  // A tap at `at`: the gun turns and a strand flies there; it sticks to a ring it meets, else falls.
  // A tap while a strand flies is shot when that one is back.
  void Shoot(SpiderCar& car, platform::Vector2 at);
  void Touched();

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;

 private:
  void Landed(int ring);
  void FlightOver();
  void ShowDecks();
  void ShowHint();
  platform::Routine HintLater();
  bool open_ = false;
  bool touched_ = false;
  bool flying_ = false;
  bool pending_ = false;
  platform::Vector2 pendingAt_;
  platform::Ref<SpiderCar> shooter_;
  int tiedCount_ = 0;
  std::vector<bool> tied_;
  std::vector<platform::Vector2> points_;
};

}  // namespace missions::spider
