// Settings of the outside services, from the environment or a settings file. None has a default:
// an unset setting leaves its feature off, and the feature says so once in the log.
//
//   BUSYROAD_BANNER_LINKS_URL   the links file of the video banner (http or https)
//   BUSYROAD_BANNER_STORE_URL   the store page a tap opens while the built-in clip plays
//   BUSYROAD_MAIL_SERVER        smtp://host[:port] (STARTTLS required) or smtps://host[:port]
//   BUSYROAD_MAIL_USER, BUSYROAD_MAIL_PASSWORD, BUSYROAD_MAIL_FROM, BUSYROAD_MAIL_TO
//   BUSYROAD_CA_FILE            certificates to trust instead of the system's
//
// BUSYROAD_SETTINGS_FILE names a JSON file of the same names with string values, e.g.
// {"BUSYROAD_MAIL_PASSWORD": "..."}; a variable set in the environment wins over the file. A file
// that cannot be read is ignored with one log line; a file that holds the password and can be read
// by other users is used, with a warning. No value is ever logged.
#pragma once

#include <optional>
#include <string>

namespace services {

struct ServiceSettings {
  std::string bannerLinksUrl;
  std::string bannerStoreUrl;
  std::string mailServer, mailUser, mailPassword, mailFrom, mailTo;
  std::string caFile;
};

// Read from the environment and the settings file on first use.
const ServiceSettings& Settings();
// Reads the environment and the settings file now (what Settings() does the first time).
ServiceSettings LoadSettings();
// Replaces the settings (tests); nullopt reads the environment again.
void SetSettingsForTesting(std::optional<ServiceSettings> settings);

}  // namespace services
