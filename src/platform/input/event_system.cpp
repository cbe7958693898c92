/*
 * Turns pointer samples into hover, press, drag and click callbacks on scene components. Once per
 * input phase the samples are read in order; a press claims a slot in pointers_, later moves and
 * the release find that slot by pointer id, and the release clears it. Each step rebuilds hits_, a
 * list shared by all pointers and sorted front to back, from the registered raycasters and the
 * world one. Events are then offered to the hit objects and bubble up through their parents until
 * a component accepts.
 */
#include "platform/input/event_system.h"

#include <algorithm>

#include "platform/input/world_pointer_raycaster.h"

namespace platform {

namespace {

// Strict comparison: two hits equal in kind, group and order are not higher than each other, so
// the sort leaves them in the order the raycasters reported them.
bool HigherThan(const PointerHit& a, const PointerHit& b) {
  if (a.kind != b.kind) return a.kind > b.kind;
  if (a.group != b.group) return a.group > b.group;
  return a.order > b.order;
}

}  // namespace

// Asking for Input here also fixes the order: GetSubsystem appends a subsystem only after its
// constructor returns, so Input always sits ahead of this one in the world's list.
EventSystem::EventSystem(World& world) : world_(world), input_(world.GetSubsystem<Input>()) {
  hits_.reserve(64);
  raycasters_.reserve(16);
  worldRaycaster_ = std::make_unique<WorldPointerRaycaster>(world);
}

EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() { return World::Current()->GetSubsystem<EventSystem>(); }

// Keeps a bare pointer without owning it, so a raycaster must be removed before it dies. Null and
// repeats are ignored; a repeat would report its hits twice.
void EventSystem::AddRaycaster(PointerRaycaster* raycaster) {
  if (raycaster && std::find(raycasters_.begin(), raycasters_.end(), raycaster) == raycasters_.end()) {
    raycasters_.push_back(raycaster);
  }
}

void EventSystem::RemoveRaycaster(PointerRaycaster* raycaster) { std::erase(raycasters_, raycaster); }

// Takes ownership and drops the previous one. With null, world hits stop and world positions fall
// back to screen positions.
void EventSystem::SetWorldRaycaster(std::unique_ptr<PointerRaycaster> raycaster) {
  worldRaycaster_ = std::move(raycaster);
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<PointerHit>& out) {
  out.clear();
  for (size_t i = 0; i < raycasters_.size(); ++i) raycasters_[i]->Raycast(screenPosition, out);
  if (worldRaycaster_) worldRaycaster_->Raycast(screenPosition, out);
  // Insertion sort: stable, allocation-free, and hit lists are short.
  for (size_t i = 1; i < out.size(); ++i) {
    PointerHit h = out[i];
    size_t j = i;
    while (j > 0 && HigherThan(h, out[j - 1])) {
      out[j] = out[j - 1];
      --j;
    }
    out[j] = h;
  }
}

// Offers the event to each enabled component of go, then of its parents, and returns the object
// that accepted, or null. An inactive or dying object ends the climb instead of being skipped.
GameObject* EventSystem::Execute(GameObject* go, PointerEventData& data,
                                 bool (Component::*handler)(PointerEventData&)) {
  data.used = false;
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    GameObject& g = t->gameObject();
    if (!g.activeInHierarchy() || g.IsDestroying()) return nullptr;
    const auto& comps = g.components();
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (c->isActiveAndEnabled() && (c->*handler)(data)) {
        data.used = true;
        return &g;
      }
    }
  }
  return nullptr;
}

EventSystem::PointerState* EventSystem::Find(int32_t id) {
  for (auto& p : pointers_) {
    if (p.active && p.data.pointerId == id) return &p;
  }
  return nullptr;
}

const EventSystem::PointerState* EventSystem::Find(int32_t id) const {
  for (auto& p : pointers_) {
    if (p.active && p.data.pointerId == id) return &p;
  }
  return nullptr;
}

GameObject* EventSystem::HoveredObject(int32_t pointerId) const {
  const PointerState* st = Find(pointerId);
  return st && st->hoverDepth > 0 ? st->hoverChain[0].Get() : nullptr;
}

bool EventSystem::IsPointerOverUI(int32_t pointerId) const {
  const PointerState* st = Find(pointerId);
  return st && st->overUI;
}

// Points into the pointer's slot: the release resets that slot and another pointer may reuse it,
// so don't keep the result.
const PointerEventData* EventSystem::GetPointerData(int32_t pointerId) const {
  const PointerState* st = Find(pointerId);
  return st ? &st->data : nullptr;
}

// Compares the old and new ancestor chains, innermost at index 0, and notifies only the
// difference. Going from [icon, panel, root] to [label, panel, root], icon gets the exit and label
// the enter, while panel and root hear nothing.
void EventSystem::UpdateHover(PointerState& st, GameObject* top) {
  if (st.hoverDepth > 0 && st.hoverChain[0].Get() == top) return;
  std::array<Ref<GameObject>, kMaxChain> chain{};
  int depth = 0;
  for (Transform* t = top ? &top->transform() : nullptr; t && depth < kMaxChain; t = t->parent()) {
    chain[static_cast<size_t>(depth++)] = &t->gameObject();
  }
  auto contains = [](const std::array<Ref<GameObject>, kMaxChain>& c, int n, GameObject* g) {
    for (int i = 0; i < n; ++i) {
      if (c[static_cast<size_t>(i)].Get() == g) return true;
    }
    return false;
  };
  // Exits first, innermost first; then enters, outermost first.
  for (int i = 0; i < st.hoverDepth; ++i) {
    GameObject* g = st.hoverChain[static_cast<size_t>(i)].Get();
    if (!g || contains(chain, depth, g)) continue;
    const auto& comps = g->components();
    for (size_t k = 0; k < comps.size(); ++k) {
      if (comps[k]->isActiveAndEnabled()) comps[k]->OnPointerExit(st.data);
    }
  }
  for (int i = depth - 1; i >= 0; --i) {
    GameObject* g = chain[static_cast<size_t>(i)].Get();
    if (!g || contains(st.hoverChain, st.hoverDepth, g)) continue;
    const auto& comps = g->components();
    for (size_t k = 0; k < comps.size(); ++k) {
      if (comps[k]->isActiveAndEnabled()) comps[k]->OnPointerEnter(st.data);
    }
  }
  // Stored only after the callbacks, so HoveredObject called from inside one still gives the old
  // target.
  st.hoverChain = chain;
  st.hoverDepth = depth;
}

void EventSystem::FillWorldPosition(PointerState& st) {
  Vector2 w;
  if (worldRaycaster_ && worldRaycaster_->ScreenToWorld(st.data.position, w)) {
    st.data.worldPosition = w;
  } else {
    st.data.worldPosition = st.data.position;
  }
}

bool EventSystem::PressedHit(const PointerState& st, GameObject* go) const {
  for (int i = 0; i < st.pressHitCount; ++i) {
    if (st.pressHits[static_cast<size_t>(i)].Get() == go) return true;
  }
  return false;
}

void EventSystem::Down(const PointerSample& s) {
  PointerState* st = Find(s.id);
  if (!st) {
    for (auto& p : pointers_) {
      if (!p.active) {
        st = &p;
        break;
      }
    }
  }
  // With every slot taken the press is dropped, and its moves and release then find no slot.
  if (!st) return;
  *st = PointerState{};
  st->active = true;
  PointerEventData& d = st->data;
  d.pointerId = s.id;
  d.position = s.position;
  d.pressPosition = s.position;
  d.clickCount = 0;
  // Soon after a scene unload the press still takes its slot but reaches nothing. With a delay of
  // 0.2 and an unload at 10.0, a press at 10.1 is ignored until lifted.
  if (world_.time().unscaledTime - sceneStart_ < newPressDelay) {
    st->ignored = true;
    return;
  }
  FillWorldPosition(*st);

  RaycastAll(s.position, hits_);
  st->overUI = !hits_.empty() && hits_[0].kind == PointerHit::UI;
  UpdateHover(*st, hits_.empty() ? nullptr : hits_[0].gameObject);
  // Remembers what lay under the press, front to back; drags and clicks are offered only to these,
  // so hits past kMaxPressHits get neither.
  for (const PointerHit& h : hits_) {
    if (st->pressHitCount < kMaxPressHits) {
      st->pressHits[static_cast<size_t>(st->pressHitCount++)] = h.gameObject;
    }
  }
  st->clickEligible = true;
  for (int i = 0; i < st->pressHitCount; ++i) {
    GameObject* g = st->pressHits[static_cast<size_t>(i)].Get();
    if (!g) continue;
    // pressHits was filled from the start of hits_, so the same index gives this hit's own world
    // point.
    d.worldPosition = hits_[static_cast<size_t>(i)].worldPosition;
    if (GameObject* taker = Execute(g, d, &Component::OnPointerDown)) {
      st->press = taker;
      st->pressTaken = true;
      d.pointerPress = taker;
      break;
    }
  }
  FillWorldPosition(*st);
}

void EventSystem::Move(const PointerSample& s) {
  PointerState* st = Find(s.id);
  if (!st) return;
  PointerEventData& d = st->data;
  if (st->ignored) {
    d.position = s.position;
    return;
  }
  // Must come before position is overwritten, or delta would be zero.
  d.delta = s.position - d.position;
  d.position = s.position;
  FillWorldPosition(*st);
  RaycastAll(s.position, hits_);
  UpdateHover(*st, hits_.empty() ? nullptr : hits_[0].gameObject);

  // Measured from the press point and tried once per press. With a threshold of 10, a move from
  // (0, 0) to (6, 8) is exactly 10 and starts the drag.
  if (!st->dragTried && (s.position - d.pressPosition).Magnitude() >= dragThreshold) {
    st->dragTried = true;
    for (int i = 0; i < st->pressHitCount; ++i) {
      GameObject* g = st->pressHits[static_cast<size_t>(i)].Get();
      if (!g) continue;
      d.pointerDrag = nullptr;
      // Set before the call so that OnBeginDrag already sees it; undone when nobody accepts.
      d.dragging = true;
      if (GameObject* taker = Execute(g, d, &Component::OnBeginDrag)) {
        st->drag = taker;
        d.pointerDrag = taker;
        break;
      }
      d.dragging = false;
    }
    GameObject* press = st->press.Get();
    if (st->drag && press != st->drag.Get()) {
      // Someone else drags: the pressed element lets go and gives no click.
      if (press) Execute(press, d, &Component::OnPointerUp);
      st->press = nullptr;
      d.pointerPress = nullptr;
      st->clickEligible = false;
    }
  }
  // Also runs in the move that began the drag, so OnDrag follows OnBeginDrag at once.
  if (GameObject* drag = st->drag.Get()) {
    d.pointerDrag = drag;
    Execute(drag, d, &Component::OnDrag);
  }
}

void EventSystem::Up(const PointerSample& s) {
  PointerState* st = Find(s.id);
  if (!st) return;
  if (st->ignored) {
    *st = PointerState{};
    return;
  }
  PointerEventData& d = st->data;
  d.delta = s.position - d.position;
  d.position = s.position;
  FillWorldPosition(*st);
  RaycastAll(s.position, hits_);
  UpdateHover(*st, hits_.empty() ? nullptr : hits_[0].gameObject);

  // The element that took the press has left (destroyed or hidden while held): the release
  // clicks nothing, so what was behind it, which never had the press, hears no click.
  GameObject* taker = st->press.Get();
  if (st->pressTaken && (!taker || !taker->activeInHierarchy())) st->clickEligible = false;
  if (GameObject* press = st->press.Get()) Execute(press, d, &Component::OnPointerUp);
  if (GameObject* drag = st->drag.Get()) {
    Execute(drag, d, &Component::OnEndDrag);
  }
  d.dragging = false;
  if (st->clickEligible) {
    d.clickCount = 1;
    // A click needs an object hit at both press and release. Pressed over [A, B] and released over
    // [C, B], C is passed over and B is offered the click.
    for (const PointerHit& h : hits_) {
      if (!PressedHit(*st, h.gameObject)) continue;
      d.worldPosition = h.worldPosition;
      if (Execute(h.gameObject, d, &Component::OnPointerClick)) break;
    }
  }
  // Sends the exits while the slot still holds its data; the reset below would lose the chain
  // silently.
  UpdateHover(*st, nullptr);
  *st = PointerState{};
}

void EventSystem::OnInput(World&) {
  input_.Update();
  for (const PointerSample& s : input_.FrameSamples()) {
    switch (s.kind) {
      case PointerKind::Down: Down(s); break;
      case PointerKind::Move: Move(s); break;
      case PointerKind::Up: Up(s); break;
    }
  }
}

// Clears the slots without sending exits or releases, and restarts the newPressDelay clock.
void EventSystem::OnSceneUnloaded(World&) {
  sceneStart_ = world_.time().unscaledTime;
  for (auto& p : pointers_) {
    bool held = p.active;
    PointerEventData data = p.data;
    p = PointerState{};
    if (!held) continue;
    // Still down: followed until it is lifted, but it reaches nothing of the new scene.
    p.active = true;
    p.ignored = true;
    p.data.pointerId = data.pointerId;
    p.data.position = data.position;
    p.data.pressPosition = data.pressPosition;
  }
}

}  // namespace platform
