// Timed routines as C++20 coroutines:
//
//   Routine Blink() {
//     for (;;) { co_await Wait::Seconds(0.5f); Toggle(); }
//   }
//   StartRoutine(Blink());
//
// A routine runs on a component: it starts at once and runs until its first wait, then resumes in
// the frame phase its wait belongs to. It stops when its object is deactivated or destroyed, or by
// StopRoutine / StopAllRoutines, and never resumes after that. A routine may co_await another
// Routine, which then runs to its end inside the first.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class Component;
using RoutineId = uint64_t;

namespace detail {
enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, Frames, FixedStep, EndOfFrame, Until };

// Shared by every frame of one routine chain: what it waits for and which frame to resume.
struct RoutineState {
  WaitKind kind = WaitKind::None;
  double until = 0.0;  // game or real time to resume at
  int64_t frames = 0;  // frame count to resume at
  std::function<bool()> predicate;
  std::coroutine_handle<> leaf;  // the innermost routine frame
  bool done = false;
};
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          if (p.state) p.state->leaf = p.continuation;
          return p.continuation;
        }
        if (p.state) p.state->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(h_); }
  Handle handle() const { return h_; }
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // Awaiting a routine runs it to its end inside the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    auto& child = h_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = h_;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// The waits a routine can co_await.
namespace Wait {
struct Awaiter {
  detail::WaitKind kind;
  double amount = 0.0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
// Game seconds (scaled by the time scale).
inline Awaiter Seconds(float s) { return {detail::WaitKind::GameSeconds, s, {}}; }
// Real seconds (not scaled).
inline Awaiter Realtime(float s) { return {detail::WaitKind::RealSeconds, s, {}}; }
// n frames; Frames(1) resumes in the next frame.
inline Awaiter Frames(int n) { return {detail::WaitKind::Frames, static_cast<double>(n), {}}; }
inline Awaiter NextFrame() { return Frames(1); }
// Resumes after the next physics step.
inline Awaiter FixedStep() { return {detail::WaitKind::FixedStep, 0.0, {}}; }
// Resumes after this frame has been rendered.
inline Awaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0.0, {}}; }
// Resumes in the first frame in which pred() is true (checked once per frame).
inline Awaiter Until(std::function<bool()> pred) { return {detail::WaitKind::Until, 0.0, std::move(pred)}; }
inline Awaiter While(std::function<bool()> pred) {
  return Until([p = std::move(pred)] { return !p(); });
}
}  // namespace Wait

// Runs the routines of one world. The world calls Resume in each phase.
class RoutineScheduler {
 public:
  enum class Phase { Frame, FixedStep, EndOfFrame };

  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts the routine at once; it runs until its first wait. Returns 0 if it ended already.
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  void StopAllEverywhere();
  void Resume(Phase phase, double gameTime, double realTime, int64_t frame);
  bool IsRunning(RoutineId id) const;
  size_t Count() const;

  // The times the current wait is measured against (set by the world before each phase).
  double gameTime = 0.0;
  double realTime = 0.0;
  int64_t frame = 0;

 private:
  struct Entry {
    RoutineId id = 0;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    Routine::Handle root;
    std::unique_ptr<detail::RoutineState> state;
    bool dead = false;
    bool running = false;
  };
  void RunEntry(Entry& e);
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  RoutineId nextId_ = 0;
  int depth_ = 0;
  bool needsSweep_ = false;
};

}  // namespace platform
