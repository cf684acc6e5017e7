/*
 * Pins down the order in which component callbacks run as objects are created, loaded, switched on
 * and off, stepped and destroyed. Probe components append "id.Callback" to one global list; the
 * tests drive frames with Step and compare the list with the expected sequence. The fixture
 * empties that list before each test. Further small components destroy objects, add components or
 * throw from inside Update, to check how a frame copes with changes made while it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

// Shared by all probe types, so the entries also show the order between different objects.
std::vector<std::string> g_calls;

// The order is a static constant of the type, so probes of different priority must be different
// types. Lower values go first: -100 runs before 0.
template <int Order>
struct Probe : Component {
  static constexpr int kExecutionOrder = Order;
  std::string id;
  explicit Probe(std::string i = "") : id(std::move(i)) {}
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};
using Early = Probe<-100>;
using Normal = Probe<0>;

class LifecycleTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Drops whatever an earlier test or the base set-up recorded, since the list is global and
    // outlives each test.
    g_calls.clear();
  }
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponent) {
  auto* o = SceneObject::Create("a");
  o->AddComponent<Normal>("n");
  // Start is not part of AddComponent; it waits for the next frame, where it comes just before the
  // first Update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"n.Awake", "n.OnEnable"}));
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"n.Awake", "n.OnEnable", "n.Start", "n.Update",
                                               "n.LateUpdate"}));
}

TEST_F(LifecycleTest, LoadOrdersByExecutionOrderThenFileOrderParentsFirst) {
  // Between BeginLoad and EndLoad callbacks are held back, so that the whole set can be sorted
  // before the first Awake.
  world().BeginLoad();
  auto* parent = SceneObject::Create("parent");
  parent->AddComponent<Normal>("parent");
  auto* child = SceneObject::Create("child", parent->transform());
  child->AddComponent<Normal>("child");
  auto* kit = SceneObject::Create("kit");
  kit->AddComponent<Early>("kit");
  EXPECT_TRUE(g_calls.empty());
  world().EndLoad();
  // The kit was created last but has order -100, so it leads. Each component gets Awake and
  // OnEnable as a pair before the next one is touched; among equal orders the parent comes before
  // its child.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"kit.Awake", "kit.OnEnable", "parent.Awake",
                                               "parent.OnEnable", "child.Awake",
                                               "child.OnEnable"}));
  g_calls.clear();
  Step();
  // Within a frame each phase finishes for all components before the next begins: every Start,
  // then every Update, then every LateUpdate, with the same order inside each phase.
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"kit.Start", "parent.Start", "child.Start", "kit.Update",
                                      "parent.Update", "child.Update", "kit.LateUpdate",
                                      "parent.LateUpdate", "child.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeAndStart) {
  auto* o = SceneObject::Create("a");
  o->SetActive(false);
  o->AddComponent<Normal>("n");
  Step(3);
  EXPECT_TRUE(g_calls.empty());
  o->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"n.Awake", "n.OnEnable"}));
  Step();
  // Entries 0 and 1 are the Awake and OnEnable from activation, so entry 2 is the first call of
  // the new frame.
  EXPECT_EQ(g_calls[2], "n.Start");
  g_calls.clear();
  o->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"n.OnDisable"}));
  Step();
  EXPECT_EQ(g_calls.size(), 1u);  // no update while inactive
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabled) {
  auto* o = SceneObject::Create("a");
  auto* n = o->AddComponent<Normal>("n");
  n->SetEnabled(false);
  // Forgets the calls made while adding and disabling, so the final list shows that enabling runs
  // OnEnable again but not Awake, and that the delayed Start still comes.
  g_calls.clear();
  Step();
  EXPECT_TRUE(g_calls.empty());
  n->SetEnabled(true);
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"n.OnEnable", "n.Start", "n.Update", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
  auto* p = SceneObject::Create("p");
  auto* c = SceneObject::Create("c", p->transform());
  c->AddComponent<Normal>("c");
  p->SetActive(false);
  // A parent's state changes only the effective state of the child. The child's own flag stays
  // set, which is why reactivating the parent is enough to enable it again.
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(g_calls.back(), "c.OnDisable");
  p->SetActive(true);
  EXPECT_EQ(g_calls.back(), "c.OnEnable");
}

struct Killer : Component {
  Ref<SceneObject> victim;
  bool immediate = false;
  void Update() override {
    // The Ref reads null once the victim is gone, so later frames return here instead of
    // destroying it again.
    if (!victim) return;
    if (immediate) DestroyImmediate(victim.get());
    else Destroy(victim.get());
  }
};

TEST_F(LifecycleTest, DestroyDuringAnotherUpdateTakesEffectAtEndOfFrame) {
  // The killer is created before the victim and has its Update first, so the victim's own Update
  // comes after the Destroy call and still runs.
  auto* k = SceneObject::Create("k")->AddComponent<Killer>();
  auto* v = SceneObject::Create("v");
  v->AddComponent<Normal>("v");
  k->victim = v;
  Ref<SceneObject> ref(v);
  Step();
  EXPECT_FALSE(ref);
  // It was updated in the frame it was destroyed in, then disabled and destroyed.
  std::vector<std::string> tail(g_calls.end() - 2, g_calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"v.OnDisable", "v.OnDestroy"}));
  Step();  // nothing dangles
}

TEST_F(LifecycleTest, DestroyImmediateInUpdateSkipsTheVictimsUpdate) {
  auto* k = SceneObject::Create("k")->AddComponent<Killer>();
  k->immediate = true;
  auto* v = SceneObject::Create("v");
  v->AddComponent<Normal>("v");
  // No victim is set yet, so this frame only gets v's Start out of the way. The list of the next
  // frame then holds nothing but the destruction.
  Step();  // starts run before any update; k kills v before v's update
  k->victim = v;
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"v.OnDisable", "v.OnDestroy"}));
}

struct SelfDestroyer : Component {
  int updates = 0;
  void Update() override {
    ++updates;
    Destroy(gameObject());
    Destroy(gameObject());  // twice is harmless
  }
};

TEST_F(LifecycleTest, DestroySelfAndDoubleDestroy) {
  auto* o = SceneObject::Create("s");
  // A Ref to the component, not the object, shows that destroying an object takes its components
  // with it.
  Ref<SelfDestroyer> s(o->AddComponent<SelfDestroyer>());
  Step();
  EXPECT_FALSE(s);
  DestroyImmediate(nullptr);
  Step();
  EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesScaledTime) {
  auto* o = SceneObject::Create("d");
  Ref<SceneObject> r(o);
  Destroy(o, 0.5f);
  // The delay is 0.5 s: after 0.4 s the object is still there, after 0.4 + 0.2 = 0.6 s it is gone.
  StepSeconds(0.4f);
  EXPECT_TRUE(r);
  StepSeconds(0.2f);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  auto* o = SceneObject::Create("o");
  auto* n = o->AddComponent<Normal>("n");
  Ref<Normal> r(n);
  Destroy(n);
  Step();
  EXPECT_FALSE(r);
  EXPECT_EQ(o->GetComponent<Normal>(), nullptr);
  EXPECT_NE(o->GetComponent<Transform>(), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateUpdatesFromNextFrame) {
  struct Adder : Component {
    bool done = false;
    void Update() override {
      // The flag limits this to one added component; otherwise the second frame would add another
      // and its calls would appear in the list.
      if (!done) gameObject()->AddComponent<Normal>("late");
      done = true;
    }
  };
  SceneObject::Create("a")->AddComponent<Adder>();
  Step();
  // Awake and OnEnable run inside AddComponent even in the middle of a frame, but the newcomer
  // joins neither the Update nor the LateUpdate of that frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  g_calls.clear();
  Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, FindAndGetComponents) {
  auto* root = SceneObject::Create("root");
  auto* mid = SceneObject::Create("mid", root->transform());
  auto* leaf = SceneObject::Create("leaf", mid->transform());
  leaf->AddComponent<Normal>("x");
  // Find takes a bare name at any depth or a path from the root, with or without a leading slash.
  // Transform::Find starts below the transform it is called on, so its path leaves out "root".
  EXPECT_EQ(SceneObject::Find("leaf"), leaf);
  EXPECT_EQ(SceneObject::Find("root/mid/leaf"), leaf);
  EXPECT_EQ(SceneObject::Find("/root/mid"), mid);
  EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
  EXPECT_EQ(leaf->transform()->GetPath(), "root/mid/leaf");
  EXPECT_NE(root->GetComponentInChildren<Normal>(), nullptr);
  mid->SetActive(false);
  // The leaf's own flag is still set, but its parent is inactive, so the default searches skip it.
  // Passing true includes inactive objects.
  EXPECT_EQ(SceneObject::Find("leaf"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Normal>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Normal>(true), nullptr);
  EXPECT_EQ(leaf->GetComponentInParent<Transform>(true), leaf->transform());
  EXPECT_EQ(SceneObject::FindObjectOfType<Normal>(), nullptr);
  EXPECT_NE(SceneObject::FindObjectOfType<Normal>(true), nullptr);
}

TEST_F(LifecycleTest, PauseAndQuitReachEveryComponent) {
  struct P : Component {
    // Points at a list owned by the test, which must stay alive until the last callback. Quit runs
    // that callback before the test returns.
    std::vector<std::string>* log;
    explicit P(std::vector<std::string>* l) : log(l) {}
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
  };
  std::vector<std::string> log;
  SceneObject::Create("a")->AddComponent<P>(&log);
  Application::SetPaused(true);
  Step();  // paused: no frame
  EXPECT_EQ(Time::frameCount(), 0);
  Application::SetPaused(false);
  Application::Quit();
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "quit"}));
  EXPECT_TRUE(world().hasShutDown());
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // The thrower is created first so that its Update comes before n's; finding n.Update in the list
  // then proves that the exception did not end the frame.
  SceneObject::Create("t")->AddComponent<Thrower>();
  SceneObject::Create("n")->AddComponent<Normal>("n");
  Step();
  EXPECT_TRUE(logs().Contains("boom"));
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "n.Update"), g_calls.end());
}

}  // namespace
