/*
 * Keeps a scene object's active state, layer and component list, and hands the activation work to
 * its World. An object is active in the hierarchy only if its own flag and those of all its
 * ancestors are set; SetActive() and OnHierarchyChanged() call the world only when that combined
 * state flips. The static helpers go through World::Current(), so a current world must exist
 * first.
 */
#include "platform/core/game_object.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Current()->CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Create(std::string name, Vector3 position, Transform* parent) {
  GameObject* go = World::Current()->CreateGameObject(std::move(name), parent);
  go->transform().SetLocalPosition(position);
  return go;
}

GameObject* GameObject::Find(std::string_view name) { return World::Current()->Find(name); }

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("GameObject '", name, "': layer ", layer, " is outside 0..31; kept ", layer_);
    return;
  }
  layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return !destroyed_;
}

// Only the topmost ancestor's flag counts; one set on a child has no effect while it has a parent.
bool GameObject::IsPersistent() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().persistent_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
  // Set before the world is called, so activeInHierarchy() already gives the new answer during
  // that work.
  activeSelf_ = active;
  if (!parentActive) return;  // nothing changes below an inactive parent
  if (active) {
    world_->ActivateTree(*this);
  } else {
    world_->DeactivateTree(*this);
  }
}

void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
  bool now = activeInHierarchy();
  // Moving between two active parents changes nothing; moving from an active to an inactive one
  // deactivates the whole subtree.
  if (now == wasActiveInHierarchy) return;
  if (now) {
    world_->ActivateTree(*this);
  } else {
    world_->DeactivateTree(*this);
  }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner must be set before AwakeNew(), since the component reaches its object and world
  // through it.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  ++componentsEpoch_;
  if (activeInHierarchy() && !world_->Constructing() && !deferredActivation_) world_->AwakeNew(*raw);
}

}  // namespace platform
