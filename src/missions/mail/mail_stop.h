// A mail stop: three mailboxes by the road, each taking parcels of its own colour and symbol and
// showing how many it waits for. The van's job there is one routine: open the tray, wait until
// every mailbox has its parcels, close it.
#pragma once

#include <array>

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
}
namespace shell {
class CountPanel;
}

namespace missions::mail {

class MailVan;

class MailStop : public kit::MissionStop {
 public:
  std::array<platform::Ref<platform::GameObject>, 3> mailboxes;  // by kind: their drop areas
  std::array<platform::Ref<shell::CountPanel>, 3> badges;
  platform::Ref<MailVan> Van;

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;
};

}  // namespace missions::mail
