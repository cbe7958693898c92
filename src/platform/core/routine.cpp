/*
 * Start resumes a new coroutine up to its first wait, await_suspend records in the chain's shared
 * state what it waits for, and Resume wakes the entries whose wait is over in the given phase.
 * Stopping only marks an entry dead. Sweep destroys the frames later, when depth_ shows that no
 * pass or routine is on the stack.
 */
#include "platform/core/routine.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace platform {

namespace Wait {
void Awaiter::await_suspend(Routine::Handle h) const {
  detail::RoutineState* s = h.promise().state;
  if (!s) return;
  // The waiting frame becomes the one to resume, so a wait inside an awaited routine does not wake
  // its parent.
  s->leaf = h;
  s->kind = kind;
  s->predicate = nullptr;
  // Waits are measured against the clock of the current world.
  World* w = World::Current();
  switch (kind) {
    case detail::WaitKind::GameSeconds: s->until = (w ? w->time().time : 0.0) + amount; break;
    case detail::WaitKind::RealSeconds: s->until = (w ? w->time().realtimeSinceStartup : 0.0) + amount; break;
    // With frameCount 10, Frames(1) gives 11 when asked during a frame and 10 when asked between
    // frames.
    case detail::WaitKind::Frames:
      // Between frames the frame count already names the coming frame.
      s->frames = (w ? w->time().frameCount - (w->InFrame() ? 0 : 1) : 0) + static_cast<int64_t>(amount);
      break;
    case detail::WaitKind::Until: s->predicate = predicate; break;
    default: break;
  }
}
}  // namespace Wait

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    if (e->root) e->root.destroy();
  }
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine) return 0;
  auto e = std::make_unique<Entry>();
  e->id = ++nextId_;
  e->owner = owner;
  e->ownerRaw = owner;
  e->state = std::make_unique<detail::RoutineState>();
  // Release hands the frame to the entry, so the parameter's destructor does not destroy it.
  e->root = routine.Release();
  e->root.promise().state = e->state.get();
  e->state->leaf = e->root;
  // Entries sit behind unique_ptr, so this pointer holds even if the routine starts others and the
  // vector grows.
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  RunEntry(*raw);
  RoutineId id = raw->id;
  if (raw->dead) {
    needsSweep_ = true;
    if (depth_ == 0) Sweep();
    return 0;
  }
  return id;
}

void RoutineScheduler::RunEntry(Entry& e) {
  if (e.dead) return;
  e.running = true;
  ++depth_;
  // Cleared before the resume so that a wait recorded during it survives; None counts as ready in
  // the Frame phase.
  e.state->kind = detail::WaitKind::None;
  e.state->leaf.resume();
  --depth_;
  e.running = false;
  if (e.state->done) {
    e.dead = true;
    needsSweep_ = true;
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e->id == id && !e->dead) {
      e->dead = true;
      needsSweep_ = true;
    }
  }
  if (depth_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
  bool any = false;
  for (auto& e : entries_) {
    // The raw address still matches once the weak owner no longer resolves; it is only compared,
    // never followed.
    if (e->ownerRaw == owner && !e->dead) {
      e->dead = true;
      any = true;
    }
  }
  if (any) {
    needsSweep_ = true;
    if (depth_ == 0) Sweep();
  }
}

void RoutineScheduler::StopAllEverywhere() {
  for (auto& e : entries_) e->dead = true;
  needsSweep_ = true;
  if (depth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (auto& e : entries_) {
    if (e->id == id) return !e->dead;
  }
  return false;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& e : entries_) n += e->dead ? 0 : 1;
  return n;
}

void RoutineScheduler::Resume(Phase phase, double gt, double rt, int64_t fr) {
  gameTime = gt;
  realTime = rt;
  frame = fr;
  using K = detail::WaitKind;
  // Raised for the whole pass, so a Stop from inside a routine cannot sweep and shift entries
  // under the index.
  ++depth_;
  size_t n = entries_.size();  // routines started during this pass wait for the next
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.dead) continue;
    Component* owner = e.owner.Get();
    // A missing or inactive owner ends the routine for good; activating the object again does not
    // bring it back.
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      e.dead = true;
      needsSweep_ = true;
      continue;
    }
    detail::RoutineState& s = *e.state;
    bool ready = false;
    switch (phase) {
      case Phase::FixedStep: ready = s.kind == K::FixedStep; break;
      case Phase::EndOfFrame: ready = s.kind == K::EndOfFrame; break;
      case Phase::Frame:
        switch (s.kind) {
          case K::None: ready = true; break;
          // A little slack so that float frame steps that add up to the wait count as reaching it.
          case K::GameSeconds: ready = gt >= s.until - 1e-5; break;
          case K::RealSeconds: ready = rt >= s.until - 1e-5; break;
          case K::Frames: ready = fr >= s.frames; break;
          case K::Until: ready = !s.predicate || s.predicate(); break;
          default: break;
        }
        break;
    }
    // The predicate may itself have stopped this routine, so dead is tested again.
    if (ready && !e.dead) RunEntry(e);
  }
  --depth_;
  if (depth_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
  if (!needsSweep_) return;
  needsSweep_ = false;
  // Frames are destroyed only here, never while one of them runs.
  std::vector<Routine::Handle> doomed;
  // Entries leave the list before their frames are destroyed, so destructors that call back in do
  // not find them.
  std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) {
    if (!e->dead || e->running) return false;
    doomed.push_back(e->root);
    return true;
  });
  ++depth_;  // a destructor that stops a routine must not sweep re-entrantly
  for (auto h : doomed) h.destroy();
  --depth_;
}

}  // namespace platform
