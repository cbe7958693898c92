// A scene object: a name, a layer, an active flag, a transform and components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/vector.h"

namespace platform {

class World;

class GameObject : public Object {
 public:
  std::string name;
  std::string tag;

  GameObject(World& world, std::string name);
  ~GameObject() override;

  // Creates an object in the current world, under parent when given.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  static GameObject* Create(std::string name, Vector3 position, Transform* parent = nullptr);
  // The first active object of that name in the current world, or null.
  static GameObject* Find(std::string_view name);

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Sets the layer of this object and all its children.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroying() const { return destroyRequested_; }
  bool IsPersistent() const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // Self first, then children depth-first. Inactive children are skipped unless asked for.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (Transform* child : transform_.children()) {
      child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // Self first, then parents.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) {
    for (Transform* t = &transform_; t; t = t->parent()) {
      GameObject& go = t->gameObject();
      if (!includeInactive && !go.activeInHierarchy()) continue;
      if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Bumped whenever a component is added or removed, so that caches over the list can tell.
  uint32_t componentsVersion() const { return componentsVersion_; }
  // The same over every object: changes when any object's components change.
  static uint32_t ComponentsEpoch() { return componentsEpoch_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  void AttachComponent(std::unique_ptr<Component> c);
  // Called by Transform after a re-parent.
  void OnHierarchyChanged(bool wasActiveInHierarchy);

  World* world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t componentsVersion_ = 0;
  static inline uint32_t componentsEpoch_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  bool persistent_ = false;
  bool deferredActivation_ = false;  // created while a scene or template was being built
};

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}

}  // namespace platform
