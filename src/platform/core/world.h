// The world: every live scene object, the frame loop in its fixed order, the routine scheduler,
// scenes and templates. One world is current at a time (the game has one; tests make their own).
//
// Frame order: input -> fixed steps (FixedUpdate, physics, contact callbacks, fixed-step waits) ->
// Update -> routines -> tweens -> LateUpdate -> camera rig -> render -> end-of-frame waits ->
// destruction queue -> scene activation.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace platform {

// An engine service that takes part in the frame (physics, tweens, camera rig, renderer, ...).
// Subsystems run in the order they were added within each phase.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void OnInput(World&) {}
  virtual void OnFixedStep(World&, float /*dt*/) {}
  virtual void OnTweens(World&) {}
  virtual void OnCameraRig(World&) {}
  virtual void OnRender(World&) {}
  virtual void OnEndOfFrame(World&) {}
  // Before a scene replaces the current one (after its objects are gone).
  virtual void OnSceneUnloaded(World&) {}
};

enum class FramePhase { Fixed, Update, Late, Render, Total, Count };

// Costs of the phases in microseconds, kept in fixed histograms so that a long run uses no more
// memory than a short one.
class PhaseStats {
 public:
  void Add(FramePhase phase, double us);
  struct Summary {
    double mean = 0, p50 = 0, p99 = 0, max = 0;
    int64_t count = 0;
  };
  Summary Get(FramePhase phase) const;
  void Reset();

 private:
  static constexpr int kBuckets = 256;
  struct Histogram {
    std::array<int64_t, kBuckets> counts{};
    double sum = 0, max = 0;
    int64_t n = 0;
  };
  std::array<Histogram, static_cast<size_t>(FramePhase::Count)> h_{};
};

// A scene load under way, as LoadSceneAsync returns it.
class AsyncOperation {
 public:
  float progress = 0.0f;  // stops at 0.9 until activation is allowed
  bool allowSceneActivation = true;
  bool isDone = false;
  std::string sceneName;
  Event<> completed;  // invoked once when done
};

using SceneBuilder = std::function<void(World&)>;
using TemplateBuilder = std::function<void(GameObject&)>;

// Scenes and templates by name; registered once at start-up, shared by every world.
namespace Registry {
// A name belongs to one scene. Registering it again from the same place (a builder of the same
// type: the same function, the same lambda) is harmless and changes nothing; from elsewhere it is
// an error line, and the first scene stays. Returns whether the scene under name is this one.
bool RegisterScene(std::string name, SceneBuilder builder);
// Puts builder under name whatever was there (tests that swap a scene on purpose).
void ReplaceScene(std::string name, SceneBuilder builder);
void RegisterTemplate(std::string name, TemplateBuilder builder);
bool HasScene(std::string_view name);
bool HasTemplate(std::string_view name);
std::vector<std::string> SceneNames();
std::vector<std::string> TemplateNames();
}  // namespace Registry

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  void MakeCurrent();

  // --- objects ---------------------------------------------------------------------------------
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Destroys at the end of the frame (after delay game seconds when given), children with it.
  void Destroy(GameObject* go, float delay = 0.0f);
  void Destroy(Component* c);
  // Destroys now; for teardown and tests. Not for use inside a callback of the same object.
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);

  // Runs fn with Awake/OnEnable of every object created inside it held back until fn returns;
  // scenes and templates are built this way so that a component's Awake sees the whole build.
  void Construct(const std::function<void()>& fn);

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& go : objects_) {
      if (go->destroyed_ || (!includeInactive && !go->activeInHierarchy())) continue;
      if (T* t = go->GetComponent<T>()) {
        if (includeInactive || t->enabled()) return t;
      }
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& go : objects_) {
      if (go->destroyed_ || (!includeInactive && !go->activeInHierarchy())) continue;
      size_t before = out.size();
      go->GetComponents(out);
      if (!includeInactive) {
        out.erase(
            std::remove_if(out.begin() + static_cast<long>(before), out.end(), [](T* t) { return !t->enabled(); }),
            out.end());
      }
    }
    return out;
  }
  GameObject* Find(std::string_view name) const;
  size_t ObjectCount() const { return objects_.size(); }
  const std::vector<Transform*>& RootTransforms() const { return roots_; }
  std::vector<Transform*>& RootTransformsMutable() { return roots_; }

  // --- templates -------------------------------------------------------------------------------
  // An instance keeps its template's name. Null (and one error line) for an unknown template.
  // Keeps the template's own local position, under parent when given.
  GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
  // Places the instance at a world position and rotation.
  GameObject* Instantiate(std::string_view templateName, Vector3 position, float rotation, Transform* parent = nullptr);
  GameObject* InstantiateWith(const TemplateBuilder& builder, std::string name, Transform* parent = nullptr);

  // --- scenes ----------------------------------------------------------------------------------
  // Loads in single mode: the new scene replaces every object not marked persistent.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Loads at the end of this frame (or at once when no frame is running).
  bool LoadScene(std::string_view name);
  const std::string& ActiveSceneName() const { return activeScene_; }
  bool IsLoading() const { return static_cast<bool>(pendingLoad_); }

  // --- subsystems ------------------------------------------------------------------------------
  template <typename T>
  T& GetSubsystem() {
    auto it = subsystemIndex_.find(std::type_index(typeid(T)));
    if (it != subsystemIndex_.end()) return *static_cast<T*>(subsystems_[it->second].get());
    auto s = std::make_unique<T>(*this);
    T* raw = s.get();
    subsystemIndex_[std::type_index(typeid(T))] = subsystems_.size();
    subsystems_.push_back(std::move(s));
    return *raw;
  }
  template <typename T>
  T* FindSubsystem() const {
    auto it = subsystemIndex_.find(std::type_index(typeid(T)));
    return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(subsystems_[it->second].get());
  }

  // --- the frame -------------------------------------------------------------------------------
  // Runs one frame of dt real seconds.
  void Frame(float dt);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }
  PhaseStats& stats() { return stats_; }
  bool InFrame() const { return inFrame_; }

  // Asked by the game (a test track that ends, the window closing).
  void RequestQuit(int exitCode = 0) {
    quitRequested_ = true;
    exitCode_ = exitCode;
  }
  bool QuitRequested() const { return quitRequested_; }
  int ExitCode() const { return exitCode_; }

  // --- used by GameObject, Component and Transform ---------------------------------------------
  void AddRoot(GameObject* go);
  void RemoveRoot(GameObject* go);
  void ActivateTree(GameObject& go);
  void DeactivateTree(GameObject& go);
  void DeliverEnable(Component& c);
  void DeliverDisable(Component& c);
  bool Constructing() const { return constructDepth_ > 0; }
  // Gives a component just attached to an active object its Awake and OnEnable.
  void AwakeNew(Component& c);

  // Marks callbacks running outside a frame: a Destroy asked for from inside one waits for the
  // end of the next frame, as it would inside a frame, so an object may destroy itself from its
  // own Awake or OnEnable and whoever added it still holds a live object.
  class DispatchScope {
   public:
    explicit DispatchScope(World& w) : w_(w) { ++w_.dispatchDepth_; }
    ~DispatchScope() { --w_.dispatchDepth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    World& w_;
  };

 private:
  enum PhaseList { kFixed = 0, kUpdate = 1, kLate = 2 };

  void ProcessStarts();
  void DispatchPhase(PhaseList list);
  void AddToPhaseLists(Component& c);
  void RemoveFromPhaseLists(Component& c);
  void CompactPhaseList(PhaseList list);
  void ProcessDestroyQueue();
  void DrainDestroyQueue();
  void DestroyTreeNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void ReapDeadObjects();
  void StepSceneLoad();
  void ActivatePendingScene();
  void UnloadSceneObjects();

  static World* current_;
  World* previous_ = nullptr;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::array<std::vector<Component*>, 3> phaseLists_;
  std::array<bool, 3> phaseDirty_{};
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  struct DelayedDestroy {
    Ref<GameObject> target;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> deferredActivation_;
  bool anyDead_ = false;
  int constructDepth_ = 0;
  int dispatchDepth_ = 0;

  // Indexed, not iterated: a subsystem may be added while a phase runs (it joins at once).
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::unordered_map<std::type_index, size_t> subsystemIndex_;

  RoutineScheduler routines_;
  TimeState time_;
  double fixedAccumulator_ = 0.0;
  PhaseStats stats_;
  bool inFrame_ = false;

  std::chrono::steady_clock::time_point wallStart_;
  std::string activeScene_;
  std::shared_ptr<AsyncOperation> pendingLoad_;
  bool quitRequested_ = false;
  int exitCode_ = 0;
};

// Shorthands on the current world.
inline GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr) {
  return World::Current()->Instantiate(templateName, parent);
}
inline GameObject* Instantiate(std::string_view templateName, Vector3 position, float rotation,
                               Transform* parent = nullptr) {
  return World::Current()->Instantiate(templateName, position, rotation, parent);
}
inline void Destroy(GameObject* go, float delay = 0.0f) {
  if (go) World::Current()->Destroy(go, delay);
}
inline void Destroy(Component* c) {
  if (c) World::Current()->Destroy(c);
}
inline void DontDestroyOnLoad(GameObject* go) { World::Current()->DontDestroyOnLoad(go); }
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current()->FindObjectOfType<T>(includeInactive);
}

namespace SceneManager {
inline std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
  return World::Current()->LoadSceneAsync(name);
}
inline bool LoadScene(std::string_view name) { return World::Current()->LoadScene(name); }
inline const std::string& ActiveSceneName() { return World::Current()->ActiveSceneName(); }
}  // namespace SceneManager

}  // namespace platform
