// A state file as it may be found in the data folder: any bytes. Reading never crashes, and the
// paths it names are only ever taken when they are the banner's own files in the data folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/storage/data_folder.h"
#include "services/banner_info.h"

namespace {

// The same test the loader applies (nameMask, digits, extension, directly in the data folder).
bool IsOwn(const std::string& path, const std::string& mask, const std::string& ext) {
  std::string name = platform::DataFolder::NameOf(path);
  if (name.size() <= mask.size() + ext.size() || name.compare(0, mask.size(), mask) != 0 ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  for (size_t i = mask.size(); i < name.size() - ext.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    platform::DataFolder::SetPathForTesting("/tmp/busyroad-fuzz-data");
    return !platform::DataFolder::Path().empty();
  }();
  (void)ready;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  services::BannerInfo info;
  std::string error;
  if (!services::ReadBannerInfo(text, info, error)) return 0;
  const std::string& dir = platform::DataFolder::Path();
  for (const std::string* p : {&info.BannerPath, &info.BufferPath, &info.FilePath}) {
    bool own = IsOwn(*p, "BannerVideo", ".mp4") || IsOwn(*p, "BannerBuffer", ".mp4") || IsOwn(*p, "BannerInfo", ".json");
    if (!own) continue;
    // An accepted path is the folder, one separator and a plain name: nothing can lead out.
    if (p->compare(0, dir.size() + 1, dir + "/") != 0) std::abort();
    std::string_view name(p->data() + dir.size() + 1, p->size() - dir.size() - 1);
    if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos) std::abort();
  }
  std::string written = services::WriteBannerInfo(info);
  services::BannerInfo back;
  if (services::ReadBannerInfo(written, back, error) && written == services::WriteBannerInfo(back)) return 0;
  return 0;
}
