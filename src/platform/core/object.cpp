/*
 * Hands out handles made of a slot index and a generation, reusing the last freed slot first.
 * Remove bumps the generation, so an old handle to a reused slot no longer resolves.
 */
#include "platform/core/object.h"

namespace platform {

ObjectRegistry& ObjectRegistry::Get() {
  static ObjectRegistry registry;
  return registry;
}

// Slot 0 is reserved because index 0 means no handle.
ObjectRegistry::ObjectRegistry() { slots_.resize(1); }

Handle ObjectRegistry::Add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

void ObjectRegistry::Remove(Handle h) {
  if (h.index == 0 || h.index >= slots_.size()) return;
  Slot& s = slots_[h.index];
  if (s.generation != h.generation) return;
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  free_.push_back(h.index);
}

}  // namespace platform
