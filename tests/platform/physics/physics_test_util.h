// Small helpers shared by the physics tests: a fresh world, stepping, and a component that
// records the contact callbacks it receives.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace physics_test {

using namespace platform;

// Runs n frames of exactly one fixed step each.
inline void Steps(World& w, int n) {
  // The frame time equals the fixed step, so tests can count in steps: 50 of them make one second.
  for (int i = 0; i < n; ++i) w.Frame(0.02f);
}

// There is no Rigidbody2D, so the collider is static. The position is the centre, not the top:
// centre y -0.5 with height 1 puts the surface at y = 0. The object is named "ground", the name
// tests pass to Recorder::Count.
inline GameObject* MakeGround(World& w, Vector2 center, Vector2 size, int layer = 0) {
  GameObject* g = w.CreateGameObject("ground");
  g->SetLayer(layer);
  g->transform().SetPosition(center);
  g->AddComponent<BoxCollider2D>(size);
  return g;
}

inline GameObject* MakeBox(World& w, const std::string& name, Vector2 at, Vector2 size,
                           RigidbodyType2D type = RigidbodyType2D::Dynamic, int layer = 0) {
  GameObject* go = nullptr;
  // Bodies are made when Construct ends, so the body starts with its layer, place and collider
  // already set.
  w.Construct([&] {
    go = w.CreateGameObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    go->AddComponent<Rigidbody2D>(type);
    go->AddComponent<BoxCollider2D>(size);
  });
  return go;
}

struct Recorded {
  std::string what;   // "TriggerEnter", "CollisionStay", ...
  std::string other;  // name of the other collider's object
  Collision2D collision;
};

class Recorder : public Component {
 public:
  // Kept in the order the callbacks arrive and never emptied here, so counts cover the whole life
  // of the component.
  std::vector<Recorded> log;
  void OnCollisionEnter2D(const Collision2D& c) override { Add("CollisionEnter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c); }
  void OnTriggerEnter2D(Collider2D* o) override { log.push_back({"TriggerEnter", o->gameObject().name, {}}); }
  void OnTriggerStay2D(Collider2D* o) override { log.push_back({"TriggerStay", o->gameObject().name, {}}); }
  void OnTriggerExit2D(Collider2D* o) override { log.push_back({"TriggerExit", o->gameObject().name, {}}); }

  // An empty other matches every object, so Count("CollisionEnter") adds up the entries for all
  // partners.
  int Count(const std::string& what, const std::string& other = "") const {
    int n = 0;
    for (auto& r : log) n += (r.what == what && (other.empty() || r.other == other)) ? 1 : 0;
    return n;
  }
  // Searches from the newest entry back and gives null if there is none. The pointer goes into
  // log, so a later callback that appends an entry can invalidate it.
  const Recorded* Last(const std::string& what) const {
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      if (it->what == what) return &*it;
    }
    return nullptr;
  }

 private:
  // A collision without an object is still logged, under an empty name, so it counts only when no
  // partner name is asked for.
  void Add(const char* what, const Collision2D& c) { log.push_back({what, c.gameObject ? c.gameObject->name : "", c}); }
};

}  // namespace physics_test
