/*
 * Remembers the mail van that arrives and runs its parcel order, keeping the routine open until
 * the van's panel is done.
 */
#include "missions/mail/mail_stop.h"

#include "missions/mail/mail_van.h"
#include "platform/core/log.h"

using namespace platform;

namespace missions::mail {

bool MailStop::Serves(vehicles::Vehicle& vehicle) {
  auto* van = dynamic_cast<MailVan*>(&vehicle);
  if (van) Van = van;
  return van != nullptr;
}

Routine MailStop::Job() {
  MailVan* van = Van.Get();
  if (!van) co_return;
  for (auto& box : mailboxes) {
    if (!box) {
      Log::Error("MailStop: ", gameObject().name, " lacks a mailbox; the stop ends at once");
      co_return;
    }
  }
  van->OpenOrder(*this);
  Ref<MailPanel> panel = van->Panel();
  if (!panel) co_return;
  co_await Wait::Until([panel] {
    // Looked up again on every check, so a panel destroyed during the order ends the wait.
    MailPanel* p = panel.Get();
    return !p || p->Done();
  });
  if (MailVan* v = Van.Get()) v->CloseOrder();
}

}  // namespace missions::mail
