/*
 * Turns banner JSON text into a record and back, and checks the file names such a record may hold.
 * Reading fills a local record and hands it over only when the whole text has passed, so a refused
 * text leaves the caller's record as it was. Reading and writing use the same eight member names;
 * the download time is in neither.
 */
#include "services/banner_info.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/storage/data_folder.h"

namespace services {

bool ReadBannerInfo(std::string_view text, BannerInfo& out, std::string& error) {
  if (text.size() > BannerInfo::kMaxFileBytes) {
    error = "the file is larger than " + std::to_string(BannerInfo::kMaxFileBytes) + " bytes";
    return false;
  }
  // With exceptions off, broken text comes back as a discarded value, refused below together with
  // valid JSON that is not an object, such as an array.
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  BannerInfo info;
  struct Member {
    const char* name;
    std::string BannerInfo::*field;
  };
  static constexpr Member kMembers[] = {
      {"VersionID", &BannerInfo::VersionID},       {"PlayMarketLink", &BannerInfo::PlayMarketLink},
      {"AppStoreLink", &BannerInfo::AppStoreLink}, {"VideoURI", &BannerInfo::VideoURI},
      {"LinkURI", &BannerInfo::LinkURI},           {"BannerPath", &BannerInfo::BannerPath},
      {"BufferPath", &BannerInfo::BufferPath},     {"FilePath", &BannerInfo::FilePath},
  };
  for (const Member& m : kMembers) {
    auto it = j.find(m.name);
    // A missing or null member leaves its field empty and is no error.
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_string()) {
      error = std::string("the member ") + m.name + " is not a string";
      return false;
    }
    const auto& s = it->get_ref<const std::string&>();
    if (s.size() > BannerInfo::kMaxMemberBytes) {
      error = std::string("the member ") + m.name + " is too long";
      return false;
    }
    info.*m.field = s;
  }
  out = std::move(info);
  return true;
}

std::string WriteBannerInfo(const BannerInfo& info) {
  nlohmann::ordered_json j;
  j["VersionID"] = info.VersionID;
  j["PlayMarketLink"] = info.PlayMarketLink;
  j["AppStoreLink"] = info.AppStoreLink;
  j["VideoURI"] = info.VideoURI;
  j["LinkURI"] = info.LinkURI;
  j["BannerPath"] = info.BannerPath;
  j["BufferPath"] = info.BufferPath;
  j["FilePath"] = info.FilePath;
  // Invalid UTF-8 in a member is written replaced rather than failing the save.
  return j.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsBannerFile(std::string_view path, std::string_view nameMask, std::string_view extension) {
  std::string name = platform::DataFolder::NameOf(path);
  // The name must be longer than mask and extension together, which leaves at least one digit:
  // "BannerVideo12.mp4" has 17 characters against 15 and goes on, "BannerVideo.mp4" has exactly 15
  // and is refused.
  if (name.size() <= nameMask.size() + extension.size() || name.compare(0, nameMask.size(), nameMask) != 0 ||
      name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    return false;
  std::string_view digits(name.data() + nameMask.size(), name.size() - nameMask.size() - extension.size());
  return digits.size() <= 9 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace services
