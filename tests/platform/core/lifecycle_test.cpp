/*
 * Pins down when a World calls its components back and when destroyed objects really go. Most
 * tests attach a Probe, which writes each callback into a shared global log, run a frame or change
 * the hierarchy, and compare the log with an exact sequence. Later tests destroy objects from
 * inside callbacks, both outside a frame and while a scene is being unloaded. Frames of 0.02 s
 * contain one fixed step and frames of 0 s contain none, which decides whether FixedUpdate can
 * appear in a log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

using namespace platform;

namespace {

// Global, so entries outlive the components that wrote them and OnDestroy can still be checked. It
// has to be cleared before each test.
std::vector<std::string> g_log;

// Overrides every callback the tests look at, and puts its tag first so that the entries of
// several probes can be told apart.
struct Probe : Component {
  std::string tag;
  explicit Probe(std::string t = "p") : tag(std::move(t)) {}
  void Awake() override { g_log.push_back(tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
  void Start() override { g_log.push_back(tag + ".Start"); }
  void Update() override { g_log.push_back(tag + ".Update"); }
  void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
  void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
  void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

// Sees, in its Awake, a sibling that was added after it in the same build.
struct NeedsSibling : Component {
  bool sawProbe = false;
  void Awake() override { sawProbe = GetComponent<Probe>() != nullptr; }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  World world;
};

TEST_F(Lifecycle, CallbackOrderOverAFrame) {
  GameObject* go = world.CreateGameObject("go");
  go->AddComponent<Probe>("a");
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_log.clear();
  world.Frame(0.02f);  // exactly one fixed step
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, CreationCallbacksWaitUntilTheObjectIsFirstActive) {
  GameObject* parent = world.CreateGameObject("parent");
  parent->SetActive(false);
  GameObject* child = world.CreateGameObject("child", &parent->transform());
  // The object itself is active, but its parent is not, so adding the component triggers no
  // callback yet.
  child->AddComponent<Probe>("c");
  world.Frame(0.02f);
  EXPECT_TRUE(g_log.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  // Awake runs once in a component's life, while OnEnable and OnDisable follow every change of the
  // active state, even one made on a parent.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNotEnabledOrUpdated) {
  // Without Construct, AddComponent on an active object would run Awake and OnEnable before
  // SetEnabled(false) was reached.
  world.Construct([&] {
    GameObject* go = world.CreateGameObject("go");
    go->AddComponent<Probe>("d")->SetEnabled(false);
  });
  world.Frame(0.02f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"d.Awake"}));
}

TEST_F(Lifecycle, ConstructHoldsAwakeBackUntilTheBuildIsComplete) {
  NeedsSibling* needs = nullptr;
  world.Construct([&] {
    GameObject* go = world.CreateGameObject("go");
    needs = go->AddComponent<NeedsSibling>();
    // Added after NeedsSibling, yet visible to its Awake, because the callbacks are held until the
    // whole function has returned.
    go->AddComponent<Probe>("late");
    EXPECT_TRUE(g_log.empty());
  });
  EXPECT_TRUE(needs->sawProbe);
  EXPECT_EQ(g_log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      if (!done) gameObject().AddComponent<Probe>("new");
      done = true;
    }
  };
  GameObject* go = world.CreateGameObject("go");
  go->AddComponent<Spawner>();
  // The spawner adds the probe in its Update. Awake and OnEnable run at once, but the probe takes
  // no part in the rest of this frame, not even LateUpdate.
  world.Frame(0.0f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"new.Awake", "new.OnEnable"}));
  g_log.clear();
  // A frame of zero length has no fixed step, so FixedUpdate is missing from the list.
  world.Frame(0.0f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"new.Start", "new.Update", "new.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameWithChildren) {
  struct DestroyInUpdate : Component {
    GameObject* target = nullptr;
    void Update() override {
      if (target) {
        world().Destroy(target);
        // Cleared so that the request is made only once.
        target = nullptr;
      }
    }
  };
  GameObject* parent = world.CreateGameObject("parent");
  GameObject* child = world.CreateGameObject("child", &parent->transform());
  parent->AddComponent<Probe>("parent");
  child->AddComponent<Probe>("child");
  Ref<GameObject> parentRef = parent;
  Ref<Probe> childProbe = child->GetComponent<Probe>();
  GameObject* killer = world.CreateGameObject("killer");
  auto* destroyer = killer->AddComponent<DestroyInUpdate>();
  // Gets the Start calls out of the way while the target is still null, so the log below holds one
  // ordinary frame and the destruction.
  world.Frame(0.0f);
  g_log.clear();
  destroyer->target = parent;

  world.Frame(0.0f);
  // Still updated in the frame of the request, then gone.
  std::vector<std::string> expect = {"parent.Update",    "child.Update",    "parent.LateUpdate", "child.LateUpdate",
                                     "parent.OnDisable", "child.OnDisable", "child.OnDestroy",   "parent.OnDestroy"};
  // OnDisable runs from the parent down and OnDestroy from the child up, so a parent outlives its
  // children's last callback.
  EXPECT_EQ(g_log, expect);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(world.Find("child"), nullptr);
}

TEST_F(Lifecycle, NeverActiveObjectGetsNoOnDestroy) {
  GameObject* go = world.CreateGameObject("go");
  go->SetActive(false);
  go->AddComponent<Probe>("x");
  // Awake never ran on this probe, so there is nothing for OnDestroy to pair with and the log
  // stays empty.
  world.Destroy(go);
  EXPECT_TRUE(g_log.empty());
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
  GameObject* go = world.CreateGameObject("go");
  Probe* p = go->AddComponent<Probe>("p");
  Ref<Probe> ref = p;
  world.Destroy(p);  // outside a frame: at once
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(g_log.back(), "p.OnDestroy");
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
  GameObject* go = world.CreateGameObject("go");
  Ref<GameObject> ref = go;
  world.Destroy(go, 0.5f);
  // 20 x 0.02 s is 0.4 s, short of the delay. Six more frames make 0.52 s, far enough past 0.5 s
  // that rounding cannot decide the result.
  for (int i = 0; i < 20; ++i) world.Frame(0.02f);
  EXPECT_TRUE(ref);
  for (int i = 0; i < 6; ++i) world.Frame(0.02f);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, WeakHandleSurvivesSlotReuse) {
  GameObject* a = world.CreateGameObject("a");
  Ref<GameObject> ra = a;
  world.Destroy(a);
  GameObject* b = world.CreateGameObject("b");  // may take the freed slot
  // Must hold even if b took a's place in storage: a handle belongs to one object, not to the slot
  // it was in.
  EXPECT_FALSE(ra);
  EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(Lifecycle, ComponentLookupAcrossTheHierarchy) {
  struct Marker : Component {};
  struct Interface {
    virtual ~Interface() = default;
  };
  struct Implements : Component, Interface {};
  GameObject* root = world.CreateGameObject("root");
  GameObject* mid = world.CreateGameObject("mid", &root->transform());
  GameObject* leaf = world.CreateGameObject("leaf", &mid->transform());
  Marker* hidden = leaf->AddComponent<Marker>();
  Implements* impl = root->AddComponent<Implements>();
  // Hides the leaf while root stays active, so a search from the root finds the marker only when
  // inactive objects are included.
  mid->SetActive(false);

  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), hidden);
  EXPECT_EQ(leaf->GetComponentInParent<Implements>(true), impl);
  // Lookup also works by a base type that is not a Component. A Ref to such a base follows the
  // object's life too, and turns false once root is destroyed.
  EXPECT_EQ(root->GetComponent<Interface>(), static_cast<Interface*>(impl));
  Ref<Interface> ref = static_cast<Interface*>(impl);
  EXPECT_TRUE(ref);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Marker>(true), hidden);
  world.Destroy(root);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, OnlyOverriddenPhaseCallbacksAreCalled) {
  struct UpdatesOnly : Component {
    int updates = 0;
    void Update() override { ++updates; }
  };
  GameObject* go = world.CreateGameObject("go");
  auto* u = go->AddComponent<UpdatesOnly>();
  for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  EXPECT_EQ(u->updates, 3);
  u->SetEnabled(false);
  // The disabled frame adds nothing, so the count goes 3, 3, 4.
  world.Frame(0.02f);
  u->SetEnabled(true);
  world.Frame(0.02f);
  EXPECT_EQ(u->updates, 4);
}

}  // namespace

namespace {

// A second singleton destroys itself in its Awake and goes on to use its own fields.
struct SelfDestroying : Component {
  // Written after the Destroy call, so freeing the component too early would be a use of freed
  // memory.
  int touched = 0;
  void Awake() override {
    world().Destroy(&gameObject());
    ++touched;  // still alive here: destruction waits for the callback to return
  }
};

// Destroy normally acts at once outside a frame. Called from a running callback it only marks the
// object, since the component's own code is still executing.
TEST(LifecycleOutsideAFrame, AnObjectMayDestroyItselfFromItsOwnAwake) {
  World world;
  GameObject* go = world.CreateGameObject("again");
  Ref<GameObject> ref = go;
  SelfDestroying* c = go->AddComponent<SelfDestroying>();
  EXPECT_EQ(c->touched, 1);
  EXPECT_TRUE(go->IsDestroying());  // the caller still holds a live object ...
  // The same case when Awake is run at the end of a build rather than by AddComponent.
  world.Construct([&] { world.CreateGameObject("built")->AddComponent<SelfDestroying>(); });
  world.Frame(0.0f);
  EXPECT_FALSE(ref);  // ... until the end of the next frame
  EXPECT_EQ(world.Find("built"), nullptr);
}

}  // namespace

namespace {

// Whoever goes down with a scene may take other roots with it from its OnDestroy.
struct TakesOthersAlong : Component {
  // Weak handles, because a listed root may already be gone when this OnDestroy runs; such entries
  // are skipped.
  std::vector<Ref<GameObject>> others;
  bool immediate = false;
  void OnDestroy() override {
    for (auto& o : others) {
      if (!o) continue;
      if (immediate) world().DestroyImmediate(o.Get());
      else world().Destroy(o.Get());
    }
  }
};

TEST(LifecycleUnload, RootsDestroyedFromOnDestroyDuringAnUnloadAreSafe) {
  // Runs the scenario with deferred and with immediate destruction, as the two remove roots at
  // different moments of the unload.
  for (bool immediate : {false, true}) {
    Registry::RegisterScene("UnloadA", [immediate](World& w) {
      std::vector<GameObject*> roots;
      for (int i = 0; i < 6; ++i) roots.push_back(w.CreateGameObject("root" + std::to_string(i)));
      // Only the first root carries the list, so its OnDestroy reaches for the five others while
      // the unload is dealing with the same roots.
      auto* t = roots[0]->AddComponent<TakesOthersAlong>();
      t->immediate = immediate;
      for (int i = 1; i < 6; ++i) {
        t->others.push_back(roots[static_cast<size_t>(i)]);
        // Gives each listed root a child, so that whole subtrees go and not just single objects.
        w.CreateGameObject("child", &roots[static_cast<size_t>(i)]->transform());
      }
    });
    Registry::RegisterScene("UnloadB", [](World& w) { w.CreateGameObject("b"); });
    {
      World world;
      world.LoadScene("UnloadA");
      world.LoadScene("UnloadB");  // the sanitizer build catches a freed root walked on
      EXPECT_EQ(world.Find("root3"), nullptr);
      EXPECT_NE(world.Find("b"), nullptr);
      // Leaves this scene loaded on purpose, so that the World's destructor meets the same
      // OnDestroy.
      world.LoadScene("UnloadA");
    }  // and the world's own teardown takes the same path
  }
}

}  // namespace
