/*
 * Copies prefabs and live objects and checks where the references in each copy lead. References to
 * objects inside the copied tree must move to the copy, and those to objects outside must stay as
 * they were. The fixture writes one prefab file whose component points at its own root and child
 * in several ways, and a shared helper checks these links for any copy. Scenes can take prefabs
 * from their own text or from such files.
 */
#include <gtest/gtest.h>

#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "scene_fixture.h"

using namespace engine;
using scene_test::Journal;
using scene_test::Linker;
using scene_test::Probe;

namespace {

class PrefabTest : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Write("prefabs/Ball.prefab", R"({"name": "Ball", "transform": {"position": [1, 0, 0]},
      "components": [{"type": "Linker", "fields": {
        "target": "Ball/Shadow", "probe": {"ref": "Ball/Shadow", "component": "Probe"},
        "anchor": {"ref": "Ball", "component": "Transform"}, "group": ["Ball", "Ball/Shadow"],
        "count": 3}}],
      "children": [{"name": "Shadow", "components": [{"type": "Probe", "fields": {"label": "s"}}]}]})");
  }
  // Takes the root of any copy of "Ball" and compares pointers, not names, because several objects
  // with the same names exist at once.
  static void ExpectPointsInto(SceneObject* root) {
    auto* l = root->GetComponent<Linker>();
    ASSERT_TRUE(l);
    SceneObject* shadow = root->transform()->Find("Shadow")->gameObject();
    EXPECT_EQ(l->target.get(), shadow);
    EXPECT_EQ(l->probe.get(), shadow->GetComponent<Probe>());
    EXPECT_EQ(l->anchor.get(), root->transform());
    // At least two, as one test appends a third entry before it copies.
    ASSERT_GE(l->group.size(), 2u);
    EXPECT_EQ(l->group[0].get(), root);
    EXPECT_EQ(l->group[1].get(), shadow);
    EXPECT_EQ(l->count, 3);
    EXPECT_EQ(shadow->GetComponent<Probe>()->label, "s");
  }
};

TEST_F(PrefabTest, EachCopyOfAPrefabFileReferencesItsOwnObjects) {
  auto prefab = Resources::LoadAsset<Prefab>("prefabs/Ball.prefab");
  ASSERT_TRUE(prefab);
  SceneObject* a = Instantiate(*prefab);
  // The given position and rotation replace the prefab's own, while the first copy keeps (1, 0,
  // 0).
  SceneObject* b = Instantiate(*prefab, Vector3(5, 6, 0), Quaternion::Euler(0, 0, 90));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name(), "Ball(Clone)");
  // Checked after both copies exist, so a link into the wrong copy would show.
  ExpectPointsInto(a);
  ExpectPointsInto(b);
  EXPECT_EQ(a->transform()->position(), Vector3(1, 0, 0));
  EXPECT_EQ(b->transform()->position(), Vector3(5, 6, 0));
  // The angle passes through a quaternion, so it comes back with a small float error.
  EXPECT_NEAR(b->transform()->eulerAngles().z, 90, 1e-3);
}

TEST_F(PrefabTest, CopiesWakeOnlyOnceTheWholeCopyExists) {
  auto prefab = Resources::LoadAsset<Prefab>("prefabs/Ball.prefab");
  Transform* parent = SceneObject::Create("Holder")->transform();
  parent->SetPosition({10, 0, 0});
  SceneObject* a = Instantiate(*prefab, parent);
  EXPECT_EQ(a->transform()->parent(), parent);
  EXPECT_EQ(a->transform()->position(), Vector3(11, 0, 0));  // local pose kept under the parent
  // One entry only: loading the prefab woke nothing, and the copy's probe woke a single time.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:Shadow"}));
}

TEST_F(PrefabTest, CopyingALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
  SceneObject* outside = SceneObject::Create("Outside");
  auto prefab = Resources::LoadAsset<Prefab>("prefabs/Ball.prefab");
  SceneObject* original = Instantiate(*prefab);
  auto* ol = original->GetComponent<Linker>();
  // These changes are made after loading, so the copy has to take the object's present state and
  // not the prefab file's.
  ol->group.push_back(Ref<SceneObject>(outside));
  ol->speed = 9;
  original->transform()->Find("Shadow")->GetComponent<Probe>()->SetEnabled(false);
  SceneObject* copy = Instantiate(original);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "Ball(Clone)(Clone)");
  ExpectPointsInto(copy);
  auto* cl = copy->GetComponent<Linker>();
  EXPECT_EQ(cl->speed, 9);
  ASSERT_EQ(cl->group.size(), 3u);
  // The object lies outside the copied tree, so original and copy share the reference.
  EXPECT_EQ(cl->group[2].get(), outside);
  EXPECT_FALSE(copy->transform()->Find("Shadow")->GetComponent<Probe>()->enabled());
  // Given a component, Instantiate copies its whole object, child included, and returns the
  // matching component of the new copy.
  auto* again = Instantiate(cl);
  ASSERT_TRUE(again);
  EXPECT_NE(again, cl);
  EXPECT_EQ(again->target.get(), again->transform()->Find("Shadow")->gameObject());
}

TEST_F(PrefabTest, ScenesUseTheirOwnPrefabsAndPrefabFiles) {
  Write("notes/hello.txt", "hi there");
  // "Coin" is defined in the scene itself, whereas "prefabs/Ball" names the file written in SetUp
  // without its extension.
  Write("scenes/Game.json", R"({
    "prefabs": {"Coin": {"name": "Coin", "components": [{"type": "Probe", "fields": {"label": "c"}}]}},
    "objects": [
      {"name": "Spawner", "components": [{"type": "Linker", "fields": {
        "spawn": {"prefab": "Coin"}, "notes": "notes/hello.txt"}}]},
      {"name": "Other", "components": [{"type": "Linker", "fields": {"spawn": {"prefab": "prefabs/Ball"}}}]}
    ]})");
  UseBuildList({"Game"});
  // Index 0 is "Game", the only entry in the build list set just before.
  ASSERT_TRUE(SceneManager::LoadScene(0));
  auto* spawner = SceneObject::Find("Spawner")->GetComponent<Linker>();
  ASSERT_TRUE(spawner->spawn);
  ASSERT_TRUE(spawner->notes);
  EXPECT_EQ(spawner->notes->text(), "hi there");
  SceneObject* coin = Instantiate(*spawner->spawn);
  EXPECT_EQ(coin->name(), "Coin(Clone)");
  EXPECT_EQ(coin->GetComponent<Probe>()->label, "c");
  auto* other = SceneObject::Find("Other")->GetComponent<Linker>();
  ASSERT_TRUE(other->spawn);
  // A prefab reached through a scene field must give copies as complete as one loaded directly.
  ExpectPointsInto(Instantiate(*other->spawn));
}

}  // namespace
