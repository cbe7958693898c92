/*
 * Gathers the service settings from an optional JSON file and the environment, and caches them.
 * One table ties each name to its field and serves both sources, so file keys and variable names
 * are the same. LoadSettings reads the file first and lets the environment overwrite it;
 * Settings() does this once and then answers from the slot.
 */
#include "services/service_settings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"

namespace services {

using namespace platform;

namespace {

constexpr size_t kMaxSettingsFileBytes = 64 * 1024;

struct Key {
  const char* name;
  std::string ServiceSettings::*field;
};
// A new setting needs a field and a row here; both sources then accept it.
constexpr Key kKeys[] = {
    {"BUSYROAD_BANNER_LINKS_URL", &ServiceSettings::bannerLinksUrl},
    {"BUSYROAD_BANNER_STORE_URL", &ServiceSettings::bannerStoreUrl},
    {"BUSYROAD_MAIL_SERVER", &ServiceSettings::mailServer},
    {"BUSYROAD_MAIL_USER", &ServiceSettings::mailUser},
    {"BUSYROAD_MAIL_PASSWORD", &ServiceSettings::mailPassword},
    {"BUSYROAD_MAIL_FROM", &ServiceSettings::mailFrom},
    {"BUSYROAD_MAIL_TO", &ServiceSettings::mailTo},
    {"BUSYROAD_CA_FILE", &ServiceSettings::caFile},
};

std::optional<ServiceSettings>& Slot() {
  static std::optional<ServiceSettings> s;
  return s;
}

// The settings file's values into s; says once what is wrong with it (never a value).
void ReadFile(const std::string& path, ServiceSettings& s) {
  auto ignored = [&](const std::string& why) {
    Log::Warning("service settings: the settings file '", path, "' is ignored (", why, ")");
  };
  struct stat st {};
  // Checked before opening: a directory or a pipe is turned away, and reading a pipe could block.
  // A file of exactly 65536 bytes still passes the size test below.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ignored("not a readable file");
  if (static_cast<size_t>(st.st_size) > kMaxSettingsFileBytes) return ignored("larger than 64 KiB");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return ignored("cannot be read");
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (!j.is_object()) return ignored("not a JSON object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const Key* key = nullptr;
    for (const Key& k : kKeys)
      if (it.key() == k.name) key = &k;
    // A bad entry is skipped by itself and the rest of the file still counts. The logged name is
    // cut to 64 bytes.
    if (!key) {
      Log::Warning("service settings: '", path, "' has an unknown setting ", it.key().substr(0, 64), "; it is ignored");
      continue;
    }
    if (!it->is_string()) {
      Log::Warning("service settings: ", key->name, " in '", path, "' is not a string; it is ignored");
      continue;
    }
    s.*key->field = it->get<std::string>();
  }
  // Runs before the environment is applied, so it concerns a password from the file. Mode 640
  // warns, 600 does not; the values are used either way.
  if (!s.mailPassword.empty() && (st.st_mode & (S_IRGRP | S_IROTH)))
    Log::Warning("service settings: '", path, "' holds the mail password and other users can read it (chmod 600)");
}

}  // namespace

ServiceSettings LoadSettings() {
  ServiceSettings s;
  if (const char* file = std::getenv("BUSYROAD_SETTINGS_FILE"); file && *file) ReadFile(file, s);
  // An empty variable leaves the file's value in place.
  for (const Key& k : kKeys)
    if (const char* v = std::getenv(k.name); v && *v) s.*k.field = v;
  return s;
}

const ServiceSettings& Settings() {
  auto& s = Slot();
  if (!s) s = LoadSettings();
  return *s;
}

// Passing nullopt empties the slot, so the next Settings() reads the file and environment again.
void SetSettingsForTesting(std::optional<ServiceSettings> settings) { Slot() = std::move(settings); }

}  // namespace services
