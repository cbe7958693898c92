// Plain actions (one optional callable) and multicast events.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// An optional single callback; invoking an empty action does nothing.
template <typename... Args>
class Action {
 public:
  Action() = default;
  template <typename F>
  Action(F&& f) : fn_(std::forward<F>(f)) {}  // NOLINT: assign a lambda directly
  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Args... args) const {
    if (fn_) fn_(args...);
  }
  void Invoke(Args... args) const { (*this)(args...); }
  void Clear() { fn_ = nullptr; }

 private:
  std::function<void(Args...)> fn_;
};

using ListenerId = uint64_t;

// A multicast event. Listeners may add or remove listeners while it is being invoked: a listener
// removed during an invocation is not called afterwards; one added is called from the next one.
template <typename... Args>
class Event {
 public:
  ListenerId AddListener(std::function<void(Args...)> fn) {
    ListenerId id = ++nextId_;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void operator+=(std::function<void(Args...)> fn) { AddListener(std::move(fn)); }
  bool RemoveListener(ListenerId id) {
    for (auto& l : listeners_) {
      if (l.id == id && l.fn) {
        l.fn = nullptr;
        dirty_ = true;
        if (depth_ == 0) Compact();
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.fn = nullptr;
    dirty_ = true;
    if (depth_ == 0) Compact();
  }
  void Invoke(Args... args) {
    ++depth_;
    size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      if (listeners_[i].fn) {
        auto fn = listeners_[i].fn;  // the listener may remove itself while running
        fn(args...);
      }
    }
    --depth_;
    if (depth_ == 0 && dirty_) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }
  // Invokes, then removes every listener: each subscription is one-shot.
  void InvokeOnce(Args... args) {
    Invoke(args...);
    RemoveAllListeners();
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (auto& l : listeners_) n += l.fn ? 1 : 0;
    return n;
  }

 private:
  struct Listener {
    ListenerId id;
    std::function<void(Args...)> fn;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
    dirty_ = false;
  }
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace platform
