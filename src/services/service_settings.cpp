#include "services/service_settings.h"

#include <cstdlib>

namespace services {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::optional<ServiceSettings>& Slot() {
  static std::optional<ServiceSettings> s;
  return s;
}

}  // namespace

const ServiceSettings& Settings() {
  auto& s = Slot();
  if (!s) {
    ServiceSettings e;
    e.bannerLinksUrl = Env("BUSYROAD_BANNER_LINKS_URL");
    e.bannerStoreUrl = Env("BUSYROAD_BANNER_STORE_URL");
    e.mailServer = Env("BUSYROAD_MAIL_SERVER");
    e.mailUser = Env("BUSYROAD_MAIL_USER");
    e.mailPassword = Env("BUSYROAD_MAIL_PASSWORD");
    e.mailFrom = Env("BUSYROAD_MAIL_FROM");
    e.mailTo = Env("BUSYROAD_MAIL_TO");
    e.caFile = Env("BUSYROAD_CA_FILE");
    s = std::move(e);
  }
  return *s;
}

void SetSettingsForTesting(std::optional<ServiceSettings> settings) { Slot() = std::move(settings); }

}  // namespace services
