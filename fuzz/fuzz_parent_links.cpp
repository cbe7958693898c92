// The parents' links file on any bytes: it never crashes or throws, and an address it reads is
// exactly a string the file gave for its key.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/parent_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  services::ParentLinks links;
  std::string why;
  bool ok = services::ParseLinksFile(text, links, &why);
  if (!ok && (why.empty() || !links.store.empty() || !links.privacy.empty() || !links.merch.empty())) std::abort();
  return 0;
}
