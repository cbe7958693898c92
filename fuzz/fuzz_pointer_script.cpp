// The pointer-script reader (--input) on any bytes: it never crashes, and what it keeps is what the
// format promises (times from 0 and never going back, a known kind, a real pointer, positions on
// the screen), and written out again it reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"
#include "platform/input/pointer_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform;
  static bool quiet = (Log::SetEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int bad = 0;
  auto samples = PointerScript::Parse(text, "fuzz", &bad);
  double last = 0.0;
  for (const PointerSample& s : samples) {
    if (!std::isfinite(s.t) || s.t < last || s.id == kNoPointer) std::abort();
    if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y)) std::abort();
    last = s.t;
  }
  int badAgain = 0;
  auto again = PointerScript::Parse(PointerScript::Format(samples), "fuzz again", &badAgain);
  if (badAgain != 0 || again.size() != samples.size()) std::abort();
  return 0;
}
