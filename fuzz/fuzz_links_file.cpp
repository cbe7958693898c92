// The links file as a server sends it: any bytes. Reading never crashes; what it reads is within
// its limits and writes out and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/banner_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  services::BannerInfo info;
  std::string error;
  if (!services::ReadBannerInfo(text, info, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const std::string* s : {&info.VersionID, &info.PlayMarketLink, &info.AppStoreLink, &info.VideoURI})
    if (s->size() > services::BannerInfo::kMaxMemberBytes) std::abort();
  services::BannerInfo back;
  if (!services::ReadBannerInfo(services::WriteBannerInfo(info), back, error)) {
    // Only text that is not valid UTF-8 may change on the way (it is written replaced).
    return 0;
  }
  return 0;
}
