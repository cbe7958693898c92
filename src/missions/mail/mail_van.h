// The mail van: at each stop three mailboxes stand by the road, yellow with a circle, blue with a
// square and green with a triangle, each with a count of the parcels it waits for. The van's
// parcels lie on a tray over it, one of each; the child drags each parcel into the mailbox of its
// colour and symbol (or taps it, and it flies there) until every count is zero. A parcel taken to
// the wrong mailbox, or one not wanted, is shaken off and goes back.
#pragma once

#include <string>

#include "missions/kit/counted_order.h"
#include "missions/kit/order_vehicle.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace road {
class TuttorialCanvas;
}

namespace missions::mail {

class MailStop;
class MailVan;

class MailPanel : public kit::CountedOrder {
 public:
  platform::Vector2 localOffset{0.0f, 3.3f};  // the tray over the van's roof

  MailPanel() {
    kinds = {0, 1, 2};
    maxCount = 2;
    completionDelay = 0.4f;
  }

  bool ReceiverPoint(int kind, platform::Vector3& at) const override;
  Drop DropOn(platform::GameObject& hit, int kind) const override;

 protected:
  void Place() override;
  void OnCountsDrawn() override;
  void OnTaken(int kind) override;
  void OnDelivered(int kind) override;
  void OnRefused(int kind) override;
  void OnCompleted() override;
};

class MailVan : public kit::OrderVehicle {
 public:
  MailVan() { panelPrefab = "MailPanel"; }
  MailPanel* Panel() const { return dynamic_cast<MailPanel*>(Order()); }
};

}  // namespace missions::mail
