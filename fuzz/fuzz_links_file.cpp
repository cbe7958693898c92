// The links file as a server sends it: any bytes. Reading never crashes; what it reads is within
// its limits, and written out and read back it stays the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/banner_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  services::BannerInfo info;
  std::string error;
  if (!services::ReadBannerInfo(text, info, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (size > services::BannerInfo::kMaxFileBytes) std::abort();
  for (const std::string* s : {&info.VersionID, &info.PlayMarketLink, &info.AppStoreLink, &info.VideoURI})
    if (s->size() > services::BannerInfo::kMaxMemberBytes) std::abort();
  std::string written = services::WriteBannerInfo(info);
  services::BannerInfo back;
  // Only text that is not valid UTF-8 may change on the way (it is written replaced), and grow
  // past a member's limit; what reads back writes out the same.
  if (!services::ReadBannerInfo(written, back, error)) return 0;
  if (services::WriteBannerInfo(back) != written) std::abort();
  return 0;
}
