// The skeleton reader on any bytes: it never crashes, hangs or throws, and a skeleton it gives
// back has every bone's parent before it and every slot on a bone it has (what posing relies on).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/anim/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  SkeletonData::Messages messages;  // the reader's lines go here, not to the log
  auto skeleton = SkeletonData::Parse(text, "fuzz.skeleton.json", "skeletons", &messages);
  if (!skeleton) return 0;
  for (size_t i = 0; i < skeleton->bones.size(); ++i) {
    int parent = skeleton->bones[i].parent;
    if (parent >= static_cast<int>(i) || parent < -1) std::abort();
  }
  for (const SlotData& slot : skeleton->slots) {
    if (slot.bone < 0 || slot.bone >= static_cast<int>(skeleton->bones.size())) std::abort();
  }
  return 0;
}
