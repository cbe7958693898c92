/*
 * Runs a world of game objects: builds scenes and templates from registered builders, delivers
 * component callbacks, destroys objects and advances the clock frame by frame. A build collects
 * new objects and activates them when the outermost Construct ends; activation runs Awake and
 * OnEnable, enters components in the phase lists and queues their Start. Frame then walks those
 * lists between the subsystem hooks. Destruction has two stages, callbacks and unlinking first,
 * freeing later, so that running loops do not lose the objects they stand on. Time functions read
 * the current world, which Frame and the destructor switch for their duration.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/core/report.h"

namespace platform {

// --- registry ----------------------------------------------------------------------------------

namespace Registry {
namespace {
// Built on first use, so registrations made during static initialisation find the map ready
// whatever order the source files initialise in. The transparent comparison allows look-ups by
// string_view without building a string.
std::map<std::string, SceneBuilder, std::less<>>& Scenes() {
  static std::map<std::string, SceneBuilder, std::less<>> scenes;
  return scenes;
}
std::map<std::string, TemplateBuilder, std::less<>>& Templates() {
  static std::map<std::string, TemplateBuilder, std::less<>> templates;
  return templates;
}
}  // namespace

bool RegisterScene(std::string name, SceneBuilder builder) {
  auto it = Scenes().find(name);
  if (it == Scenes().end()) {
    Scenes().emplace(std::move(name), std::move(builder));
    return true;
  }
  // The same registration again: a builder of the same type, and for plain functions the same one.
  using Plain = void (*)(World&);
  // target gives null unless the builder holds exactly a plain function pointer. For other
  // callables the type alone decides, so two objects of one lambda type count as the same
  // registration.
  const Plain* was = it->second.target<Plain>();
  const Plain* now = builder.target<Plain>();
  bool same = it->second.target_type() == builder.target_type() && (!was || !now || *was == *now);
  if (same) return true;
  Log::Error("Scenes: '", name, "' is registered twice; the first registration stays");
  return false;
}
void ReplaceScene(std::string name, SceneBuilder builder) { Scenes()[std::move(name)] = std::move(builder); }
// Unlike RegisterScene, a later registration under the same name takes the place of the earlier
// one.
void RegisterTemplate(std::string name, TemplateBuilder builder) { Templates()[std::move(name)] = std::move(builder); }
bool HasScene(std::string_view name) { return Scenes().find(name) != Scenes().end(); }
bool HasTemplate(std::string_view name) { return Templates().find(name) != Templates().end(); }
std::vector<std::string> SceneNames() {
  std::vector<std::string> out;
  for (auto& [k, v] : Scenes()) out.push_back(k);
  return out;
}
std::vector<std::string> TemplateNames() {
  std::vector<std::string> out;
  for (auto& [k, v] : Templates()) out.push_back(k);
  return out;
}
// Points into the map. Map nodes do not move, so the pointer stays valid when further scenes are
// registered.
const SceneBuilder* FindScene(std::string_view name) {
  auto it = Scenes().find(name);
  return it == Scenes().end() ? nullptr : &it->second;
}
const TemplateBuilder* FindTemplate(std::string_view name) {
  auto it = Templates().find(name);
  return it == Templates().end() ? nullptr : &it->second;
}
}  // namespace Registry

// --- time --------------------------------------------------------------------------------------

namespace Time {
namespace {
// Stands in while no world is current. A time scale set then stays here and does not reach a world
// created later.
TimeState g_fallback;
TimeState& Mutable() {
  World* w = World::Current();
  return w ? w->time() : g_fallback;
}
}  // namespace
const TimeState& State() { return Mutable(); }
float deltaTime() { return Mutable().deltaTime; }
float unscaledDeltaTime() { return Mutable().unscaledDeltaTime; }
float fixedDeltaTime() { return Mutable().fixedDeltaTime; }
float timeScale() { return Mutable().timeScale; }
// Negative scales become 0, which halts game time while real time runs on.
void SetTimeScale(float scale) { Mutable().timeScale = std::max(0.0f, scale); }
double time() { return Mutable().time; }
double realtimeSinceStartup() { return Mutable().realtimeSinceStartup; }
int64_t frameCount() { return Mutable().frameCount; }
}  // namespace Time

// --- phase statistics --------------------------------------------------------------------------

namespace {
constexpr double kStatBase = 0.1;    // microseconds at bucket 0
constexpr double kStatRatio = 1.08;  // growth per bucket
int BucketOf(double us) {
  if (us <= kStatBase) return 0;
  // Bucket b covers 0.1 * 1.08^(b-1) up to 0.1 * 1.08^b microseconds. For 1 microsecond, log(10) /
  // log(1.08) is about 29.9, cut to 29, plus 1 gives bucket 30. The last bucket takes everything
  // above about 31 seconds.
  int b = static_cast<int>(std::log(us / kStatBase) / std::log(kStatRatio)) + 1;
  return std::min(b, 255);
}
// The geometric middle of the bucket: bucket 30 reads back as about 0.97 microseconds.
double BucketValue(int b) { return b == 0 ? kStatBase : kStatBase * std::pow(kStatRatio, b - 0.5); }
}  // namespace

void PhaseStats::Add(FramePhase phase, double us) {
  Histogram& h = h_[static_cast<size_t>(phase)];
  ++h.counts[static_cast<size_t>(BucketOf(us))];
  // Sum and maximum are kept exactly; only the quantiles carry the rounding of the buckets.
  h.sum += us;
  h.max = std::max(h.max, us);
  ++h.n;
}

PhaseStats::Summary PhaseStats::Get(FramePhase phase) const {
  const Histogram& h = h_[static_cast<size_t>(phase)];
  Summary s;
  s.count = h.n;
  if (h.n == 0) return s;
  s.mean = h.sum / static_cast<double>(h.n);
  s.max = h.max;
  auto quantile = [&](double q) {
    // The rank of the wanted sample, rounded up: of 10 samples, p50 is the 5th and p99 the 10th.
    int64_t want = static_cast<int64_t>(std::ceil(q * static_cast<double>(h.n)));
    int64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
      seen += h.counts[static_cast<size_t>(b)];
      // A bucket's middle can lie above the largest sample in it. A lone sample of 0.87 falls in
      // bucket 29, whose middle is about 0.90, and is reported as 0.87.
      if (seen >= want) return std::min(BucketValue(b), h.max);
    }
    return h.max;
  };
  s.p50 = quantile(0.5);
  s.p99 = quantile(0.99);
  return s;
}

void PhaseStats::Reset() { h_ = {}; }

// --- world -------------------------------------------------------------------------------------

World* World::current_ = nullptr;

World::World() : previous_(current_), wallStart_(std::chrono::steady_clock::now()) {
  current_ = this;
  for (auto& l : phaseLists_) l.reserve(256);
}

World::~World() {
  // Callbacks that run during the teardown must see this world as the current one. Afterwards the
  // world that was current returns, or the previous one if that was this world.
  World* keep = current_;
  current_ = this;
  // Tear down like an unload, persistent objects included.
  for (auto& go : objects_) go->persistent_ = false;
  UnloadSceneObjects();
  routines_.StopAllEverywhere();
  // Subsystems go after the objects, so that OnDisable and OnDestroy still run while they exist.
  subsystems_.clear();
  current_ = (keep == this) ? previous_ : keep;
}

World* World::Current() { return current_; }
void World::MakeCurrent() { current_ = this; }

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* go = owned.get();
  objects_.push_back(std::move(owned));
  if (Constructing()) {
    // Holds the object back from ActivateTree until the outermost Construct is done, so its Awake
    // sees the finished build.
    go->deferredActivation_ = true;
    deferredActivation_.push_back(go);
  }
  if (parent) {
    // Linked by hand, not through SetParent: the object is in no list yet, and its local values
    // must stay, which puts it at the parent's origin.
    go->transform_.parent_ = parent;
    parent->children_.push_back(&go->transform_);
    go->transform_.MarkDirty();
  } else {
    roots_.push_back(&go->transform_);
  }
  return go;
}

GameObject* World::Find(std::string_view name) const {
  // Searches in creation order, so the oldest active object wins among equal names.
  for (auto& go : objects_) {
    if (!go->destroyed_ && go->name == name && go->activeInHierarchy()) return go.get();
  }
  return nullptr;
}

void World::AddRoot(GameObject* go) { roots_.push_back(&go->transform_); }
void World::RemoveRoot(GameObject* go) { std::erase(roots_, &go->transform_); }

void World::Construct(const std::function<void()>& fn) {
  DispatchScope scope(*this);
  ++constructDepth_;
  fn();
  // A nested build leaves its objects to the outermost one.
  if (--constructDepth_ > 0) return;
  std::vector<Ref<GameObject>> pending;
  // Swapped out because the callbacks below may run builds of their own, which fill the list
  // again.
  pending.swap(deferredActivation_);
  for (auto& r : pending) {
    // Flags are cleared for the whole batch before the first activation, so that a parent's walk
    // can go down into children built with it. Their own turn later finds Awake and OnEnable
    // already delivered.
    if (GameObject* go = r.Get()) go->deferredActivation_ = false;
  }
  for (auto& r : pending) {
    GameObject* go = r.Get();
    if (go && !go->destroyed_ && go->activeInHierarchy()) ActivateTree(*go);
  }
}

void World::ActivateTree(GameObject& go) {
  if (go.deferredActivation_ || go.destroyed_) return;
  DispatchScope scope(*this);
  if (Constructing()) {
    // Components of an existing object activated while a build runs wait for the build.
    deferredActivation_.push_back(&go);
    return;
  }
  // Walked by index with the size read anew, since Awake or OnEnable may add components. With
  // components A and B the order is A.Awake, A.OnEnable, B.Awake, B.OnEnable, then the children.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.destroyed_) continue;
    if (!c.awoken_) {
      // Set before the call, so that an activation started from inside Awake does not run it
      // again.
      c.awoken_ = true;
      c.Awake();
      // Awake switched the object off: the remaining components and the children wait for the next
      // activation.
      if (!go.activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enableDelivered_ && !c.destroyed_) {
      DeliverEnable(c);
      if (!go.activeInHierarchy()) return;
    }
  }
  // A copy, because callbacks may add, remove or re-parent children during the walk.
  std::vector<Transform*> children = go.transform_.children();
  for (Transform* t : children) {
    GameObject& child = t->gameObject();
    if (child.activeSelf_ && go.activeInHierarchy()) ActivateTree(child);
  }
}

void World::DeactivateTree(GameObject& go) {
  DispatchScope scope(*this);
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    DeliverDisable(c);
    routines_.StopAll(&c);
  }
  std::vector<Transform*> children = go.transform_.children();
  for (Transform* t : children) {
    GameObject& child = t->gameObject();
    // Children switched off themselves are skipped; they are already inactive.
    if (child.activeSelf_) DeactivateTree(child);
  }
}

void World::DeliverEnable(Component& c) {
  if (c.enableDelivered_) return;
  DispatchScope scope(*this);
  // Flag, lists and start queue are settled before OnEnable, so a component that disables itself
  // there finds complete state to undo. The flag also keeps OnEnable and OnDisable strictly
  // alternating.
  c.enableDelivered_ = true;
  AddToPhaseLists(c);
  // A component disabled and enabled again before its Start can be queued twice; ProcessStarts
  // passes over the second entry.
  if (!c.started_) startQueue_.push_back(&c);
  c.OnEnable();
}

void World::DeliverDisable(Component& c) {
  if (!c.enableDelivered_) return;
  DispatchScope scope(*this);
  c.enableDelivered_ = false;
  RemoveFromPhaseLists(c);
  c.OnDisable();
}

void World::AddToPhaseLists(Component& c) {
  static constexpr uint8_t bits[3] = {Component::kFixedBit, Component::kUpdateBit, Component::kLateBit};
  for (int l = 0; l < 3; ++l) {
    // Skips phases whose callback was found to be the default one, and lists the component is
    // already in.
    if ((c.notOverridden_ & bits[l]) || (c.inPhaseLists_ & (1 << l))) continue;
    c.phaseIndex_[l] = static_cast<int>(phaseLists_[static_cast<size_t>(l)].size());
    phaseLists_[static_cast<size_t>(l)].push_back(&c);
    c.inPhaseLists_ |= static_cast<uint8_t>(1 << l);
  }
}

void World::RemoveFromPhaseLists(Component& c) {
  for (int l = 0; l < 3; ++l) {
    if (!(c.inPhaseLists_ & (1 << l))) continue;
    // The slot is emptied, not erased: DispatchPhase may be walking this list, and erasing would
    // shift the components behind it and spoil their stored indices.
    phaseLists_[static_cast<size_t>(l)][static_cast<size_t>(c.phaseIndex_[l])] = nullptr;
    phaseDirty_[static_cast<size_t>(l)] = true;
    c.inPhaseLists_ &= static_cast<uint8_t>(~(1 << l));
    c.phaseIndex_[l] = -1;
  }
}

void World::CompactPhaseList(PhaseList list) {
  if (!phaseDirty_[list]) return;
  auto& v = phaseLists_[list];
  size_t w = 0;
  for (size_t r = 0; r < v.size(); ++r) {
    if (!v[r]) continue;
    // Closes gaps without changing the order: A, null, C becomes A, C, and C's stored index drops
    // from 2 to 1.
    v[w] = v[r];
    v[w]->phaseIndex_[list] = static_cast<int>(w);
    ++w;
  }
  v.resize(w);
  phaseDirty_[list] = false;
}

void World::DispatchPhase(PhaseList list) {
  static constexpr uint8_t bits[3] = {Component::kFixedBit, Component::kUpdateBit, Component::kLateBit};
  auto& v = phaseLists_[list];
  size_t n = v.size();  // components enabled during the pass start with the next one
  for (size_t i = 0; i < n; ++i) {
    // Read by index on each turn, because a callback that enables components may make the vector
    // reallocate.
    Component* c = v[i];
    // A component enabled since the last ProcessStarts is listed but not started, and waits so
    // that Start comes before its first update.
    if (!c || !c->started_) continue;
    switch (list) {
      case kFixed: c->FixedUpdate(); break;
      case kUpdate: c->Update(); break;
      case kLate: c->LateUpdate(); break;
    }
    // The default callback marks itself: such components leave the list for good.
    if (v[i] == c && (c->notOverridden_ & bits[list])) {
      // The slot was compared above because the callback may have disabled the component, even
      // enabled it again at a new slot; that new entry must not be cleared here.
      v[i] = nullptr;
      c->inPhaseLists_ &= static_cast<uint8_t>(~(1 << list));
      c->phaseIndex_[list] = -1;
      phaseDirty_[list] = true;
    }
  }
  CompactPhaseList(list);
}

void World::ProcessStarts() {
  // Start may enable further components; they start in this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    // One disabled while waiting is dropped from the queue. Since started_ is still false,
    // DeliverEnable queues it again the next time.
    if (!c || c->started_ || !c->enableDelivered_ || c->destroyed_) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void World::Destroy(GameObject* go, float delay) {
  if (!go || go->destroyed_ || go->destroyRequested_) return;
  if (delay > 0.0f) {
    // The delay runs in game time, so it stands still while timeScale is 0. The request does not
    // mark the object, and an immediate Destroy can still overtake it.
    delayedDestroys_.push_back({go, time_.time + delay});
    return;
  }
  go->destroyRequested_ = true;
  destroyQueue_.push_back(go);
  // Outside a frame, a build and a callback there is no later point to wait for, so the object is
  // destroyed at once and the caller's pointer may be dead on return.
  if (!inFrame_ && !Constructing() && dispatchDepth_ == 0) ProcessDestroyQueue();
}

void World::Destroy(Component* c) {
  if (!c || c->destroyed_ || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  destroyComponentQueue_.push_back(c);
  if (!inFrame_ && !Constructing() && dispatchDepth_ == 0) ProcessDestroyQueue();
}

void World::DestroyImmediate(GameObject* go) {
  if (!go || go->destroyed_) return;
  // Callbacks and unlinking happen now, even during a frame; the memory is then kept until
  // ReapDeadObjects can run.
  DestroyTreeNow(*go);
  if (!inFrame_ && dispatchDepth_ == 0) ReapDeadObjects();
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // Unloading looks at the flag of root objects only, so the mark goes to the root and covers the
  // whole tree.
  go->transform_.root()->gameObject().persistent_ = true;
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  DeliverDisable(c);
  // A component that never awoke gets no OnDestroy.
  if (c.awoken_) c.OnDestroy();
  routines_.StopAll(&c);
  c.destroyed_ = true;
  GameObject& go = *c.owner_;
  // Frees the component: c must not be used after this, which is why the owner was fetched before.
  std::erase_if(go.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  ++go.componentsVersion_;
  ++GameObject::componentsEpoch_;
}

void World::DestroyTreeNow(GameObject& go) {
  if (go.destroyed_) return;
  // What OnDisable and OnDestroy ask to destroy waits for the queue: nothing is freed while this
  // tree, or a list of roots being unloaded, is still being walked.
  DispatchScope scope(*this);
  // The whole subtree gets OnDisable before the first OnDestroy in it. The children's own calls
  // below find nothing left to disable.
  if (go.activeInHierarchy()) DeactivateTree(go);
  // Children first, so that a parent outlives its children's OnDestroy.
  std::vector<Transform*> children = go.transform_.children();
  // Each call takes the child out of go's list, hence the copy above.
  for (Transform* t : children) DestroyTreeNow(t->gameObject());
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.awoken_ && !c.destroyed_) {
      c.destroyed_ = true;  // it cannot be destroyed twice from its own OnDestroy
      c.OnDestroy();
    }
    c.destroyed_ = true;
    routines_.StopAll(&c);
  }
  if (Transform* p = go.transform_.parent_) {
    std::erase(p->children_, &go.transform_);
    go.transform_.parent_ = nullptr;
  } else {
    RemoveRoot(&go);
  }
  // Only marked here; ReapDeadObjects frees it once no walk can still hold a pointer to it.
  go.destroyed_ = true;
  anyDead_ = true;
}

void World::ReapDeadObjects() {
  if (!anyDead_) return;
  anyDead_ = false;
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->destroyed_; });
}

void World::AwakeNew(Component& c) {
  DispatchScope scope(*this);
  c.awoken_ = true;
  c.Awake();
  // Tested after Awake, which may itself have disabled or destroyed the component or switched its
  // object off.
  if (c.enabled_ && c.owner_->activeInHierarchy() && !c.destroyed_) DeliverEnable(c);
}

void World::ProcessDestroyQueue() {
  {
    // The inner block closes this scope before the depth is tested below; otherwise the function's
    // own scope would hold back the reaping.
    DispatchScope scope(*this);
    DrainDestroyQueue();
  }
  if (dispatchDepth_ == 0) ReapDeadObjects();
}

// Callers hold a DispatchScope, so Destroy merely queues here. Without it, Destroy could come back
// into this function while delayedDestroys_ is being walked.
void World::DrainDestroyQueue() {
  if (!delayedDestroys_.empty()) {
    for (auto& d : delayedDestroys_) {
      GameObject* go = d.target.Get();
      if (go && time_.time >= d.at) {
        d.target = nullptr;
        Destroy(go);
      }
    }
    // Drops the requests just passed on, together with those whose object has died in another way.
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
  }
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    // Each round works on a swapped-out batch, so OnDestroy can add requests to the queues without
    // disturbing the loop.
    comps.swap(destroyComponentQueue_);
    for (auto& r : comps) {
      if (Component* c = r.Get()) DestroyComponentNow(*c);
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs) {
      if (GameObject* go = r.Get()) DestroyTreeNow(*go);
    }
  }
}

// --- templates ---------------------------------------------------------------------------------

namespace Registry {
const TemplateBuilder* FindTemplate(std::string_view name);
const SceneBuilder* FindScene(std::string_view name);
}  // namespace Registry

GameObject* World::InstantiateWith(const TemplateBuilder& builder, std::string name, Transform* parent) {
  GameObject* root = nullptr;
  // Inside Construct the builder finishes before the first Awake. Called from within another
  // build, the new objects stay inactive until that build ends.
  Construct([&] {
    root = CreateGameObject(std::move(name), parent);
    builder(*root);
  });
  return root;
}

GameObject* World::Instantiate(std::string_view templateName, Transform* parent) {
  const TemplateBuilder* b = Registry::FindTemplate(templateName);
  if (!b) {
    Log::Error("Instantiate: no template named '", templateName, "'");
    return nullptr;
  }
  return InstantiateWith(*b, std::string(templateName), parent);
}

GameObject* World::Instantiate(std::string_view templateName, Vector3 position, float rotation, Transform* parent) {
  const TemplateBuilder* b = Registry::FindTemplate(templateName);
  if (!b) {
    Log::Error("Instantiate: no template named '", templateName, "'");
    return nullptr;
  }
  GameObject* root = nullptr;
  Construct([&] {
    root = CreateGameObject(std::string(templateName), parent);
    (*b)(*root);
    // Placed after the builder, so these world values override its own, and before Construct ends,
    // so Awake sees the final place.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
  });
  return root;
}

// --- scenes ------------------------------------------------------------------------------------

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
  if (!Registry::FindScene(name)) {
    Log::Error("LoadSceneAsync: no scene named '", name, "'");
    return nullptr;
  }
  if (pendingLoad_) {
    Log::Warning("LoadSceneAsync: '", name, "' replaces the pending load of '", pendingLoad_->sceneName, "'");
  }
  pendingLoad_ = std::make_shared<AsyncOperation>();
  pendingLoad_->sceneName = std::string(name);
  return pendingLoad_;
}

bool World::LoadScene(std::string_view name) {
  auto op = LoadSceneAsync(name);
  if (!op) return false;
  // Skips the waiting step of StepSceneLoad: during a frame the switch comes at the end of that
  // same frame, outside one it happens right here.
  op->progress = 0.9f;
  if (!inFrame_) ActivatePendingScene();
  return true;
}

void World::StepSceneLoad() {
  if (!pendingLoad_) return;
  if (pendingLoad_->progress < 0.9f) {
    // Building a scene is quick; a frame of loading stands for the preparation before it.
    pendingLoad_->progress = 0.9f;
    return;
  }
  // An asynchronous load reaches 0.9 at the end of one frame and switches at the end of the next
  // at the earliest. Clearing allowSceneActivation holds it at 0.9.
  if (pendingLoad_->allowSceneActivation) ActivatePendingScene();
}

void World::UnloadSceneObjects() {
  {
    DispatchScope scope(*this);
    // Kept as references in a copy: DestroyTreeNow removes entries from roots_, and a callback may
    // destroy a root further down the list.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(roots_.size());
    for (Transform* t : roots_) roots.push_back(&t->gameObject());
    for (auto& r : roots) {
      GameObject* go = r.Get();
      if (go && !go->persistent_) DestroyTreeNow(*go);
    }
    // What the old scene's OnDestroy asked to destroy goes too.
    DrainDestroyQueue();
  }
  // Requests for objects of the old scene are void now.
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
  if (dispatchDepth_ == 0) ReapDeadObjects();  // else at the end of the frame
}

void World::ActivatePendingScene() {
  // Taken out before callbacks run, so a load requested by the old or new scene becomes a fresh
  // pending one and is not wiped here.
  std::shared_ptr<AsyncOperation> op = std::move(pendingLoad_);
  pendingLoad_.reset();
  const SceneBuilder* builder = Registry::FindScene(op->sceneName);
  UnloadSceneObjects();
  // Subsystems are told between the two scenes: the old objects have had their callbacks and the
  // new ones do not exist yet.
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnSceneUnloaded(*this);
  activeScene_ = op->sceneName;
  if (builder) Construct([&] { (*builder)(*this); });
  op->progress = 1.0f;
  op->isDone = true;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  Report::SceneVisited(activeScene_, time_.time, wall);
  Report::Event("scene_loaded", {{"scene", activeScene_}});
  // Comes last, when the operation already reads as done and the scene is built.
  op->completed.InvokeOnce();
}

// --- the frame ---------------------------------------------------------------------------------

void World::Frame(float dt) {
  using Clock = std::chrono::steady_clock;
  auto us = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
  };
  World* outer = current_;
  current_ = this;
  inFrame_ = true;
  auto t0 = Clock::now();

  dt = std::max(0.0f, dt);
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += dt;
  // The cap applies before the scale: a frame of 0.5 s at timeScale 0.5 gives 1/3 * 0.5, about
  // 0.167 game seconds. Real time still advances by the full 0.5.
  float gdt = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = gdt;
  time_.time += gdt;

  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnInput(*this);

  // Fixed steps.
  fixedAccumulator_ += gdt;
  int steps = 0;
  // Read once, so a changed fixedDeltaTime takes effect with the next frame.
  const float fdt = time_.fixedDeltaTime;
  // A frame of 0.05 with steps of 0.02 runs two and carries 0.01 over. The small tolerance keeps
  // rounding from losing a step that is due; the tiny debt it leaves is made up later.
  while (fixedAccumulator_ + 1e-7 >= fdt && steps < time_.maxFixedStepsPerFrame) {
    time_.inFixedStep = true;
    // Code that reads deltaTime inside a fixed step gets the step's length; the frame's own value
    // is put back after the loop.
    time_.deltaTime = fdt;
    ProcessStarts();
    DispatchPhase(kFixed);
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnFixedStep(*this, fdt);
    time_.fixedTime += fdt;
    ++time_.fixedStepCount;
    routines_.Resume(RoutineScheduler::Phase::FixedStep, time_.time, time_.realtimeSinceStartup, time_.frameCount);
    fixedAccumulator_ -= fdt;
    ++steps;
  }
  if (steps == time_.maxFixedStepsPerFrame && fixedAccumulator_ >= fdt) {
    // Drops the whole steps beyond the limit and keeps the remainder: 0.25 due at 0.02 runs 8
    // steps, leaves 0.09 and is cut to about 0.01.
    fixedAccumulator_ = std::fmod(fixedAccumulator_, static_cast<double>(fdt));
  }
  time_.inFixedStep = false;
  time_.deltaTime = gdt;
  auto t1 = Clock::now();

  // Also needed when no fixed step ran, so that Start still comes before the first Update.
  ProcessStarts();
  DispatchPhase(kUpdate);
  routines_.Resume(RoutineScheduler::Phase::Frame, time_.time, time_.realtimeSinceStartup, time_.frameCount);
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnTweens(*this);
  auto t2 = Clock::now();

  // No starts are processed in between: a component enabled during Update gets its Start, and so
  // its first LateUpdate, in the next frame.
  DispatchPhase(kLate);
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnCameraRig(*this);
  auto t3 = Clock::now();

  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnRender(*this);
  auto t4 = Clock::now();

  routines_.Resume(RoutineScheduler::Phase::EndOfFrame, time_.time, time_.realtimeSinceStartup, time_.frameCount);
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnEndOfFrame(*this);
  // Old requests are settled before a scene switch. Both run with inFrame_ still set, so a
  // LoadScene from a completion handler waits for the next frame instead of nesting.
  ProcessDestroyQueue();
  StepSceneLoad();
  ++time_.frameCount;
  inFrame_ = false;
  auto t5 = Clock::now();

  stats_.Add(FramePhase::Fixed, us(t0, t1));
  stats_.Add(FramePhase::Update, us(t1, t2));
  stats_.Add(FramePhase::Late, us(t2, t3));
  stats_.Add(FramePhase::Render, us(t3, t4));
  // The stretch after rendering is counted in the total alone, so the four phases add up to less
  // than it.
  stats_.Add(FramePhase::Total, us(t0, t5));
  // Without an outer world this one stays current after the frame.
  current_ = outer ? outer : this;
}

}  // namespace platform
