// A state file as it may be found in the data folder: any bytes. Reading never crashes; a path it
// names is taken only when it is one of the banner's own files directly in the data folder; and
// what is written back reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/storage/data_folder.h"
#include "services/banner_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    platform::DataFolder::SetPathForTesting("/tmp/busyroad-fuzz-data");
    return !platform::DataFolder::Path().empty();
  }();
  if (!ready) std::abort();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  services::BannerInfo info;
  std::string error;
  if (!services::ReadBannerInfo(text, info, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string& dir = platform::DataFolder::Path();
  struct Field {
    const std::string* path;
    const char* mask;
    const char* ext;
  } fields[] = {{&info.BannerPath, "BannerVideo", ".mp4"},
                {&info.BufferPath, "BannerBuffer", ".mp4"},
                {&info.FilePath, "BannerInfo", ".json"}};
  for (const Field& f : fields) {
    if (!services::IsBannerFile(*f.path, f.mask, f.ext)) continue;
    // An accepted path is the folder, one separator and a plain name: nothing can lead out.
    if (f.path->compare(0, dir.size() + 1, dir + "/") != 0) std::abort();
    std::string_view name(f.path->data() + dir.size() + 1, f.path->size() - dir.size() - 1);
    if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos) std::abort();
    if (name.rfind(f.mask, 0) != 0) std::abort();
  }
  // Written and read back, the record writes out the same text (invalid UTF-8 is replaced on the
  // first write, and may make a member too long to read back: then it is refused, not changed).
  std::string written = services::WriteBannerInfo(info);
  services::BannerInfo back;
  if (!services::ReadBannerInfo(written, back, error)) return 0;
  if (services::WriteBannerInfo(back) != written) std::abort();
  return 0;
}
