// Destruction started again from the hooks of a destruction: every component
// gets OnDisable and OnDestroy once, objects outside the destroyed trees keep
// living, and nothing is read after it was freed (these run under ASan too).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

enum class Hook { OnDisable, OnDestroy };
enum class Target { Self, OwnComponent, Child, Sibling, Parent, Grandchild };

// Records its hooks; in `hook` it destroys `target` at once.
struct Probe : Component {
  std::string id;
  Hook hook = Hook::OnDestroy;
  Ref<Object> target;
  int updates = 0;
  explicit Probe(std::string i) : id(std::move(i)) {}
  void Update() override { ++updates; }
  void OnDisable() override {
    g_calls.push_back(id + ".OnDisable");
    if (hook == Hook::OnDisable) Fire();
  }
  void OnDestroy() override {
    g_calls.push_back(id + ".OnDestroy");
    if (hook == Hook::OnDestroy) Fire();
  }
  void Fire() {
    if (Object* t = target.get()) DestroyImmediate(t);
  }
};

template <typename R>
concept Dereferenceable = requires(R r) { *r; };

class DestroyReentryTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call));
  }
};

TEST_F(DestroyReentryTest, DestroyingItselfFromItsOwnHooksRunsThemOnce) {
  for (Hook hook : {Hook::OnDisable, Hook::OnDestroy}) {
    for (bool whole_object : {true, false}) {
      g_calls.clear();
      auto* o = SceneObject::Create("o");
      auto* p = o->AddComponent<Probe>("p");
      p->hook = hook;
      p->target = whole_object ? static_cast<Object*>(o) : static_cast<Object*>(p);
      Ref<SceneObject> alive(o);
      DestroyImmediate(whole_object ? static_cast<Object*>(o) : static_cast<Object*>(p));
      EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
      EXPECT_EQ(static_cast<bool>(alive), !whole_object);
      if (alive) DestroyImmediate(o);
      Step();
    }
  }
}

// parent { a { a1 }, b }, with a neighbour root before and after the tree, so
// destroyed objects sit first, in the middle and last in the world's list.
TEST_F(DestroyReentryTest, DestroyingPartsOfTheTreeFromItsHooks) {
  struct Case {
    Hook hook;
    Target target;
  };
  std::vector<Case> cases;
  for (Hook h : {Hook::OnDisable, Hook::OnDestroy})
    for (Target t : {Target::Self, Target::OwnComponent, Target::Child, Target::Sibling,
                     Target::Parent, Target::Grandchild})
      cases.push_back({h, t});
  for (const Case& tc : cases) {
    for (const char* destroyer : {"parent", "a", "a1", "b"}) {
      for (const char* destroyed : {"parent", "a", "a1", "b"}) {
        SCOPED_TRACE(std::string(destroyer) + " " + (tc.hook == Hook::OnDisable ? "dis" : "des") +
                     " target " + std::to_string(static_cast<int>(tc.target)) + ", destroying " +
                     destroyed);
        g_calls.clear();
        auto* before = SceneObject::Create("before");
        Ref<Probe> before_probe(before->AddComponent<Probe>("before"));
        std::map<std::string, SceneObject*> o;
        o["parent"] = SceneObject::Create("parent");
        o["a"] = SceneObject::Create("a", o["parent"]->transform());
        o["a1"] = SceneObject::Create("a1", o["a"]->transform());
        o["b"] = SceneObject::Create("b", o["parent"]->transform());
        auto* after = SceneObject::Create("after");
        Ref<Probe> after_probe(after->AddComponent<Probe>("after"));
        std::map<std::string, Probe*> p;
        for (auto& [name, obj] : o) p[name] = obj->AddComponent<Probe>(name);
        auto* extra = o["parent"]->AddComponent<Probe>("parent2");

        SceneObject* me = o[destroyer];
        SceneObject* parent = me->parentObject();
        Object* target = nullptr;
        switch (tc.target) {
          case Target::Self: target = me; break;
          case Target::OwnComponent: target = me == o["parent"] ? extra : p[destroyer]; break;
          case Target::Child:
            target = me->transform()->childCount() ? me->transform()->GetChild(0)->gameObject()
                                                   : nullptr;
            break;
          case Target::Sibling:
            target = me == o["a"] ? o["b"] : me == o["b"] ? o["a"] : nullptr;
            break;
          case Target::Parent: target = parent; break;
          case Target::Grandchild: target = o["a1"]; break;
        }
        p[destroyer]->hook = tc.hook;
        p[destroyer]->target = target;

        DestroyImmediate(o[destroyed]);
        Step();

        // Each probe that went got each hook exactly once.
        for (auto& name : {"parent", "parent2", "a", "a1", "b"}) {
          int dis = Count(std::string(name) + ".OnDisable");
          int des = Count(std::string(name) + ".OnDestroy");
          EXPECT_LE(dis, 1) << name;
          EXPECT_EQ(dis, des) << name;
        }
        // The neighbours live on, untouched and still updated.
        ASSERT_TRUE(before_probe);
        ASSERT_TRUE(after_probe);
        EXPECT_EQ(Count("before.OnDisable") + Count("after.OnDisable"), 0);
        int b0 = before_probe->updates, a0 = after_probe->updates;
        Step();
        EXPECT_EQ(before_probe->updates, b0 + 1);
        EXPECT_EQ(after_probe->updates, a0 + 1);

        // The world still knows every live object, and only those.
        std::vector<SceneObject*> all = SceneObject::All(true);
        EXPECT_EQ(all.size(), world().objectCount());
        for (SceneObject* s : all) EXPECT_TRUE(s->IsAlive());

        std::vector<Ref<SceneObject>> rest(all.begin(), all.end());
        for (auto& r : rest)
          if (r) DestroyImmediate(r.get());
        Step();
        EXPECT_EQ(world().objectCount(), 0u);
      }
    }
  }
}

// A child's hook that destroys its parent (which is not yet going) while the
// child's own tree is torn down.
TEST_F(DestroyReentryTest, ChildDestroyingItsParentFinishesBothOnce) {
  auto* parent = SceneObject::Create("parent");
  parent->AddComponent<Probe>("parent");
  auto* child = SceneObject::Create("child", parent->transform());
  auto* c = child->AddComponent<Probe>("child");
  child->AddComponent<Probe>("child2");
  c->target = parent;
  auto* other = SceneObject::Create("other", parent->transform());
  other->AddComponent<Probe>("other");
  DestroyImmediate(child);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"child.OnDisable", "child2.OnDisable", "child.OnDestroy",
                                      "parent.OnDisable", "other.OnDisable", "parent.OnDestroy",
                                      "other.OnDestroy", "child2.OnDestroy"}));
  Step();
  EXPECT_EQ(world().objectCount(), 0u);
}

// An object made under the tree by a hook goes with it.
TEST_F(DestroyReentryTest, ObjectCreatedInTheTreeByAHookGoesWithIt) {
  struct Spawner : Component {
    void OnDestroy() override {
      auto* late = SceneObject::Create("late", transform());
      late->AddComponent<Probe>("late");
    }
  };
  auto* root = SceneObject::Create("root");
  root->AddComponent<Spawner>();
  DestroyImmediate(root);
  Step();
  EXPECT_EQ(world().objectCount(), 0u);
  EXPECT_EQ(Count("late.OnDestroy"), 1);
}

TEST_F(DestroyReentryTest, HooksCannotWakeWhatIsBeingDestroyed) {
  struct Reviver : Component {
    void OnDisable() override {
      gameObject()->SetActive(false);
      gameObject()->SetActive(true);
      SetEnabled(true);
    }
  };
  auto* o = SceneObject::Create("o");
  o->AddComponent<Reviver>();
  o->AddComponent<Probe>("p");
  DestroyImmediate(o);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(DestroyReentryTest, RefsFromFreedOrDeadPointersAreNull) {
  auto* o = SceneObject::Create("o");
  Transform* t = o->transform();
  auto* p = o->AddComponent<Probe>("p");
  DestroyImmediate(o);
  // Still in memory until the frame ends: dead, so null.
  EXPECT_FALSE(Ref<SceneObject>(o));
  Step();
  // Freed: making a handle must not read the memory.
  EXPECT_FALSE(Ref<SceneObject>(o));
  EXPECT_FALSE(Ref<Transform>(t));
  EXPECT_FALSE(Ref<Probe>(p));
  EXPECT_FALSE(Ref<Component>(p));
  // A handle of the wrong type for what lives at an address is null.
  auto* q = SceneObject::Create("q");
  Component* as_component = q->transform();
  EXPECT_TRUE(Ref<Component>(as_component));
  EXPECT_FALSE(Ref<Probe>(reinterpret_cast<Probe*>(as_component)));
  // A dead handle cannot be dereferenced: there is no operator*.
  static_assert(!Dereferenceable<Ref<SceneObject>>);
}

}  // namespace
