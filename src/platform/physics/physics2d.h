// The world's 2D physics: one simulation per World, stepped in the fixed step. Each step it pushes
// transforms moved by game code into their bodies, steps the simulation, writes the bodies' poses
// back to their transforms and then delivers the contact callbacks gathered during the step
// (enter, stay every step, exit; collisions and triggers) to both sides.
//
// Layers: a collider's layer is its object's layer (0..31). A 32x32 matrix says which layers
// collide; queries take 32-bit layer masks (bit n = layer n). Queries report triggers too.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_types.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;

namespace platform {

class Collider2D;
class Rigidbody2D;
class Joint2D;

class Physics2D : public Subsystem {
 public:
  explicit Physics2D(World& world);
  ~Physics2D() override;

  // The physics of the current world (created on first use).
  static Physics2D& Current();

  // --- settings (of the current world) ----------------------------------------------------------
  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  static void SetLayerCollision(int a, int b, bool collide);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true) { SetLayerCollision(a, b, !ignore); }
  static bool GetIgnoreLayerCollision(int a, int b);
  // Bit n set: `layer` collides with layer n.
  static uint32_t GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, uint32_t mask);

  // Solver iterations per step.
  int velocityIterations = 8;
  int positionIterations = 3;

  // --- queries (of the current world) -----------------------------------------------------------
  // The first collider along the ray. A zero direction or a distance of 0 is a point query at
  // origin. A collider that contains the origin is hit at distance 0.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e6f,
                              uint32_t layerMask = LayerMask::kAll);
  // Every collider along the ray (one hit each), nearest first. Returns how many were written.
  static int RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, RaycastHit2D* results,
                        int maxResults);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = 1e6f,
                                              uint32_t layerMask = LayerMask::kAll);
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, uint32_t layerMask = LayerMask::kAll);

  // Colliders containing a point, overlapping a circle or a box (angle in degrees). The single
  // forms return the one created first; the All forms list colliders in creation order.
  static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = LayerMask::kAll);
  static int OverlapPointAll(Vector2 point, uint32_t layerMask, Collider2D** results, int maxResults);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = LayerMask::kAll);
  static Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = LayerMask::kAll);
  static int OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask, Collider2D** results, int maxResults);
  static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, uint32_t layerMask = LayerMask::kAll);
  static int OverlapBoxAll(Vector2 center, Vector2 size, float angle, uint32_t layerMask, Collider2D** results,
                           int maxResults);

  // --- the step ---------------------------------------------------------------------------------
  void OnFixedStep(World& world, float dt) override;
  // One step without the world's fixed-step loop (benchmarks, tools).
  void Step(float dt) { OnFixedStep(*world_, dt); }

  // A hash of positions, angles and velocities of every body, for determinism checks.
  uint64_t StateHash() const;
  int BodyCount() const;
  int ContactPairCount() const { return static_cast<int>(touching_.size()); }

  // --- used by the physics components -----------------------------------------------------------
  b2World& b2world() { return *b2world_; }
  b2Body* GroundBody() const { return ground_; }
  World& world() const { return *world_; }
  bool LayersCollide(int a, int b) const { return (matrix_[a] >> b) & 1u; }
  uint32_t NextColliderId() { return ++colliderSerial_; }

  void RegisterBody(Rigidbody2D* rb);
  void UnregisterBody(Rigidbody2D* rb);
  void BodyTypeChanged(RigidbodyType2D from, RigidbodyType2D to);
  void RegisterCollider(Collider2D* c);
  void UnregisterCollider(Collider2D* c);
  void RegisterJoint(Joint2D* j);
  void UnregisterJoint(Joint2D* j);
  // Ends every touching pair of c now, with exit callbacks.
  void EndContactsOf(Collider2D* c);
  // Colliders touching c after the last step.
  int TouchingOf(const Collider2D* c, const ContactFilter2D& filter, Collider2D** results, int maxResults) const;
  bool AreTouching(const Collider2D* a, const Collider2D* b) const;
  // Called before Box2D contacts may go (shapes or bodies removed, disabled, retyped) while
  // callbacks run: the contacts still to be delivered are read first.
  void BeforeContactsChange();

 private:
  struct ContactPair {
    uint64_t key = 0;  // (smaller id << 32) | larger id
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Handle ha, hb;
    const void* contact = nullptr;  // the b2Contact of a solid pair, read when a listener asks
    Vector2 approach;               // b's velocity minus a's when the contact began
    int detail = -1;                // index into details_ once read
    bool trigger = false;
    bool flipped = false;  // a is Box2D's fixture B
    bool began = false;    // `approach` is set
    bool ended = false;    // ended between steps (collider disabled); dropped after dispatch
    // Contact callbacks (Component's bits) nobody listens to on side a / side b, found while the
    // world's components stayed as they were at `epoch`. Carried from step to step.
    uint8_t silent[2] = {0, 0};
    uint32_t epoch = 0;
  };
  struct ContactDetail {
    Vector2 normal;            // from a towards b
    Vector2 relativeVelocity;  // b's minus a's at the first point
    ContactPoint2D points[2];
    int pointCount = 0;
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit };
  struct PendingEvent {
    EventKind kind;
    bool fromCurrent;  // index into touching_ (after the swap) or into previous_
    uint32_t index;
  };
  class ContactFilterImpl;
  class DestructionListenerImpl;
  class ContactListenerImpl;
  struct BeginRecord {
    const void* contact;
    Vector2 relativeVelocity;  // b's minus a's, in Box2D's order
  };

  RaycastHit2D RaycastImpl(Vector2 origin, Vector2 direction, float distance, uint32_t mask);
  int RaycastAllImpl(Vector2 origin, Vector2 direction, float distance, uint32_t mask);
  int OverlapPointImpl(Vector2 point, uint32_t mask);
  int OverlapShapeImpl(const void* shape, uint32_t mask);  // a b2Shape in world space
  void SyncTransformsIn();
  void SyncTransformsOut();
  void CheckJointBreaks(float dt);
  void GatherContacts();
  void OverlapPassForKinematic(Rigidbody2D* rb);
  void DispatchContacts();
  // Whether any callback ran.
  bool Deliver(EventKind kind, ContactPair& p, bool receiverIsA);
  const ContactDetail& Detail(ContactPair& p);
  void Unlock();
  static bool Alive(const Collider2D* c, Handle h);
  static uint8_t KindBit(EventKind kind, bool trigger);

  World* world_;
  std::unique_ptr<b2World> b2world_;
  std::unique_ptr<ContactFilterImpl> filter_;
  std::unique_ptr<DestructionListenerImpl> destruction_;
  std::unique_ptr<ContactListenerImpl> listener_;
  std::vector<BeginRecord> begins_;  // solid contacts begun in this step
  b2Body* ground_ = nullptr;
  uint32_t matrix_[32];
  uint32_t colliderSerial_ = 0;
  float lastDt_ = 0.02f;

  std::vector<Rigidbody2D*> bodies_;
  int kinematicBodies_ = 0;
  bool bodiesDirty_ = false;
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> reshape_;  // colliders whose shapes are rebuilt this step
  std::vector<Joint2D*> breakableJoints_;

  std::vector<ContactPair> touching_;  // pairs touching after the last step
  std::vector<ContactPair> previous_;  // the step before (exit events point here)
  std::vector<ContactDetail> details_;
  std::vector<std::pair<uint64_t, uint32_t>> order_;  // sorting scratch
  std::vector<ContactPair> scratch_;
  std::vector<PendingEvent> events_;
  int locked_ = 0;  // dispatches under way: pairs are marked ended, not erased

  // Query scratch, reused so that queries do not allocate in steady state.
  std::vector<RaycastHit2D> hits_;
  std::vector<Collider2D*> found_;
};

}  // namespace platform
