#include "missions/mail/mail_van.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "missions/kit/scene_parts.h"
#include "missions/mail/mail_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "road/start_hint.h"
#include "road/tuttorial_canvas.h"

using namespace platform;

namespace missions::mail {

// --- MailPanel --------------------------------------------------------------------------------------

void MailPanel::Place() {
  if (vehicles::Vehicle* van = Vehicle.Get()) {
    // Over the standing van, not on it: the parcels' colliders must not ride on its body.
    Vector3 at = van->transform().position();
    transform().SetPosition({at.x + localOffset.x, at.y + localOffset.y, 0.0f});
    transform().SetLocalRotation(0.0f);
  }
  // The counts show on the stop's mailboxes.
  if (auto* stop = dynamic_cast<MailStop*>(Stop.Get())) countPanels = stop->badges;
}

bool MailPanel::ReceiverPoint(int kind, Vector3& at) const {
  auto* stop = dynamic_cast<MailStop*>(Stop.Get());
  GameObject* box = stop && kind >= 0 && kind < 3 ? stop->mailboxes[static_cast<size_t>(kind)].Get() : nullptr;
  if (!box) return false;
  at = box->transform().position() + Vector3{0.0f, 1.55f, 0.0f};  // the slot
  return true;
}

kit::CountedOrder::Drop MailPanel::DropOn(GameObject& hit, int kind) const {
  // A mailbox takes its own parcels and shakes off the others.
  auto* stop = dynamic_cast<MailStop*>(Stop.Get());
  if (!stop) return Drop::Nowhere;
  for (size_t i = 0; i < stop->mailboxes.size(); ++i) {
    if (stop->mailboxes[i].Get() == &hit) return static_cast<int>(i) == kind ? Drop::Right : Drop::Wrong;
  }
  return Drop::Nowhere;
}

void MailPanel::OnCountsDrawn() {
  // The counts, and the mailboxes' colours from left to right as the stop shows them.
  std::string order;
  if (auto* stop = dynamic_cast<MailStop*>(Stop.Get())) {
    std::array<std::pair<float, int>, 3> byX{};
    for (size_t i = 0; i < 3; ++i) {
      GameObject* box = stop->mailboxes[i].Get();
      byX[i] = {box ? box->transform().position().x : 0.0f, static_cast<int>(i)};
    }
    std::sort(byX.begin(), byX.end());
    for (auto& [x, kind] : byX) order += (order.empty() ? "" : " ") + std::string(kit::MarkedColorName(kind));
  }
  Report::Event("mail_asked", {{"yellow", counts[0]}, {"blue", counts[1]}, {"green", counts[2]}, {"mailboxes", order}});
}

void MailPanel::OnTaken(int kind) { Report::Event("parcel_taken", {{"color", kit::MarkedColorName(kind)}}); }

void MailPanel::OnDelivered(int kind) { Report::Event("parcel_delivered", {{"color", kit::MarkedColorName(kind)}}); }

void MailPanel::OnRefused(int kind) { Report::Event("parcel_refused", {{"color", kit::MarkedColorName(kind)}}); }

void MailPanel::OnCompleted() { Report::Event("task_done", {{"task", "mail"}}); }

}  // namespace missions::mail
