// Every scene object and component is an Object with a handle in one registry. Weak references
// (Ref<T>) hold the handle, so they test false once their target is destroyed and never dangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

struct Handle {
  uint32_t index = 0;       // 0 means none
  uint32_t generation = 0;  // bumped each time a slot is freed
  constexpr bool operator==(const Handle&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

class Object;

// The table from handles to live objects. Main thread only.
class ObjectRegistry {
 public:
  static ObjectRegistry& Get();
  Handle Add(Object* object);
  void Remove(Handle h);
  Object* Resolve(Handle h) const {
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.object : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - 1 - free_.size(); }

 private:
  ObjectRegistry();
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

class Object {
 public:
  Object() : handle_(ObjectRegistry::Get().Add(this)) {}
  virtual ~Object() { ObjectRegistry::Get().Remove(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return handle_; }
  // A stable number for this object, unique while it lives.
  uint64_t GetInstanceID() const { return (static_cast<uint64_t>(handle_.generation) << 32) | handle_.index; }

 private:
  Handle handle_;
};

// A weak reference to an object, a component or an interface a component implements.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}             // NOLINT: lets `Ref<T> r = nullptr` read naturally
  Ref(T* target) { Reset(target); }  // NOLINT: a pointer converts to a weak reference
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.ptrUnchecked()), handle_(other.handle()) {}  // NOLINT

  T* Get() const { return ObjectRegistry::Get().Resolve(handle_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset(T* target = nullptr) {
    ptr_ = target;
    handle_ = {};
    if (!target) return;
    const Object* obj;
    if constexpr (std::is_base_of_v<Object, T>) {
      obj = target;
    } else {
      obj = dynamic_cast<const Object*>(target);
    }
    if (obj) handle_ = obj->GetHandle();
    else ptr_ = nullptr;
  }
  Handle handle() const { return handle_; }
  T* ptrUnchecked() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  Handle handle_;
};

}  // namespace platform
