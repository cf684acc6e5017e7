/*
 * Registers one component holding many kinds of field, loads it from scene JSON and checks the
 * values in the built objects. The objects are then written back to JSON, parsed, built and
 * written again, and both documents must match. References are the delicate part: they are text
 * paths in the file but must become pointers to objects of the same build. A new field kind needs
 * a member, a registration and a value in the scene to be covered here.
 */
#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/text_asset.h"
#include "engine/testing/test_world.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// The gap before 7 matters: a value read as a position in the list of names, and not as the enum's
// number, would go wrong.
enum class Mode { Off = 0, Slow = 1, Fast = 7 };

// A record nested in a component, used both singly and in a vector. Fields left out in the JSON
// keep the defaults given here.
struct Step {
  std::string keyword;
  float speed = 1;
  Mode mode = Mode::Off;
  Ref<SceneObject> target;
};

// Several members have defaults that differ from zero and from the values in the scene, so a field
// that was skipped on reading can be told from one that was read.
struct AllKinds : Component {
  bool flag = false;
  int count = 3;
  int64_t big = 0;
  uint8_t small = 0;
  float speed = 0.5f;
  double precise = 0;
  std::string label = "default";
  Mode mode = Mode::Off;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Vector2Int vi;
  Color color = Color::white();
  Color32 c32;
  Rect rect;
  std::vector<int> ints;
  std::vector<std::string> names;
  std::vector<Mode> modes;
  Step step;
  std::vector<Step> steps;
  Ref<SceneObject> other;
  Ref<Transform> other_transform;
  Ref<AllKinds> peer;
  std::shared_ptr<TextAsset> text;
  // Not registered as a field: the table reaches it through the getter and setter of the "alpha"
  // property.
  float alpha_ = 1;
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
};

// Enum and record are named first, then the component whose table uses them. The strings are the
// keys in the JSON, so they need not match the member names, as "alpha" shows.
void RegisterTestTypes(ComponentRegistry& r) {
  r.RegisterEnum<Mode>({{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
  r.RegisterRecord<Step>("Step", FieldTable<Step>()
                                     .Field("keyword", &Step::keyword)
                                     .Field("speed", &Step::speed)
                                     .Field("mode", &Step::mode)
                                     .Field("target", &Step::target));
  r.Register<AllKinds>("AllKinds", FieldTable<AllKinds>()
                                       .Field("flag", &AllKinds::flag)
                                       .Field("count", &AllKinds::count)
                                       .Field("big", &AllKinds::big)
                                       .Field("small", &AllKinds::small)
                                       .Field("speed", &AllKinds::speed)
                                       .Field("precise", &AllKinds::precise)
                                       .Field("label", &AllKinds::label)
                                       .Field("mode", &AllKinds::mode)
                                       .Field("v2", &AllKinds::v2)
                                       .Field("v3", &AllKinds::v3)
                                       .Field("v4", &AllKinds::v4)
                                       .Field("vi", &AllKinds::vi)
                                       .Field("color", &AllKinds::color)
                                       .Field("c32", &AllKinds::c32)
                                       .Field("rect", &AllKinds::rect)
                                       .Field("ints", &AllKinds::ints)
                                       .Field("names", &AllKinds::names)
                                       .Field("modes", &AllKinds::modes)
                                       .Field("step", &AllKinds::step)
                                       .Field("steps", &AllKinds::steps)
                                       .Field("other", &AllKinds::other)
                                       .Field("other_transform", &AllKinds::other_transform)
                                       .Field("peer", &AllKinds::peer)
                                       .Field("text", &AllKinds::text)
                                       .Property<float>(
                                           "alpha", [](const AllKinds& k) { return k.alpha(); },
                                           [](AllKinds& k, float a) { k.SetAlpha(a); }));
}

class FieldTableTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The registry is one instance shared by the process, so types from an earlier test may still
    // be in it. Clearing comes first and leaves just the test types.
    registry.Clear();
    RegisterTestTypes(registry);
  }
  ComponentRegistry& registry = ComponentRegistry::Instance();
};

TEST_F(FieldTableTest, EveryFieldKindSurvivesWriteAndRead) {
  // Mixes the accepted spellings: vectors as arrays or as objects, enums by name or number, and
  // references as a plain name or as a path with an optional component. "A" refers to "B", which
  // comes later in the list, so references can be resolved only once both objects exist.
  const char* scene = R"({"objects": [
    {"name": "A", "components": [{"type": "AllKinds", "fields": {
      "flag": true, "count": -12, "big": 9000000000, "small": 255, "speed": 2.5, "precise": 0.125,
      "label": "héllo", "mode": "Fast", "v2": [1, 2], "v3": {"x": 1, "z": 3}, "v4": [1, 2, 3, 4],
      "vi": [4, -5], "color": "#FF000080", "c32": [1, 2, 3, 4], "rect": [0, 1, 2, 3],
      "ints": [1, 2, 3], "names": ["a", "b"], "modes": ["Slow", 7],
      "step": {"keyword": "MOVE", "mode": 1, "target": "B"},
      "steps": [{"speed": 3}, {"keyword": "FADE", "target": {"ref": "A/Child"}}],
      "other": "B", "other_transform": {"ref": "A/Child", "component": "Transform"},
      "peer": {"ref": "B", "component": "AllKinds"}, "alpha": 0.25}}],
     "children": [{"name": "Child", "transform": {"position": [1, 2, 3], "rotation": 90, "scale": 2}}]},
    {"name": "B", "active": false, "layer": 5, "tag": "Player",
     "components": [{"type": "AllKinds", "enabled": false}]}
  ]})";
  std::vector<std::string> errors;
  auto t = SceneTemplate::Parse("s.json", scene, SceneTemplate::Kind::Scene, registry, &errors);
  ASSERT_TRUE(t) << (errors.empty() ? "" : errors[0]);
  // Roots come back in file order: index 0 is "A" and index 1 is "B".
  auto roots = t->Build(nullptr);
  ASSERT_EQ(roots.size(), 2u);
  auto* a = roots[0]->GetComponent<AllKinds>();
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->flag);
  EXPECT_EQ(a->count, -12);
  // Above 2^32, so passing through a 32-bit integer on the way would change it.
  EXPECT_EQ(a->big, 9000000000);
  EXPECT_EQ(a->small, 255);
  EXPECT_EQ(a->speed, 2.5f);
  EXPECT_EQ(a->label, "héllo");
  EXPECT_EQ(a->mode, Mode::Fast);
  // The JSON gives only x and z; the missing y stays 0.
  EXPECT_EQ(a->v3, Vector3(1, 0, 3));
  // The last two hex digits are alpha: 0x80 is 128.
  EXPECT_EQ(a->color.a, 128 / 255.0f);
  // One entry was a name and the other the number 7, and both give enum values.
  EXPECT_EQ(a->modes, (std::vector<Mode>{Mode::Slow, Mode::Fast}));
  EXPECT_EQ(a->step.target.get(), roots[1]);
  ASSERT_EQ(a->steps.size(), 2u);
  EXPECT_EQ(a->steps[0].speed, 3);
  // "A/Child" is a path from the root object down to its child.
  EXPECT_EQ(a->steps[1].target.get(), roots[0]->transform()->Find("Child")->gameObject());
  EXPECT_EQ(a->other.get(), roots[1]);
  EXPECT_EQ(a->other_transform.get(), roots[0]->transform()->GetChild(0));
  // "B" is inactive and its component disabled, yet both can still be found and referenced.
  EXPECT_EQ(a->peer.get(), roots[1]->GetComponent<AllKinds>());
  EXPECT_EQ(a->alpha(), 0.25f);
  // The component's own flag, stored apart from the object's active state checked at the end.
  EXPECT_FALSE(roots[1]->GetComponent<AllKinds>()->enabled());

  Json written = SceneTemplate::Write(roots, registry);
  auto t2 =
      SceneTemplate::Parse("w.json", written.dump(), SceneTemplate::Kind::Scene, registry, &errors);
  ASSERT_TRUE(t2) << (errors.empty() ? "" : errors[0]);
  // The first objects still exist, so the world now holds two named "A" and two named "B".
  // References must bind to this build and not to the first match by name.
  auto roots2 = t2->Build(nullptr);
  Json again = SceneTemplate::Write(roots2, registry);
  // Equal documents cannot reveal something that both writes leave out, so the checks below look
  // at the rebuilt objects themselves.
  EXPECT_EQ(written, again);
  auto* b = roots2[0]->GetComponent<AllKinds>();
  // The peer is the "B" of the second build; a lookup across the world could have returned the one
  // in roots.
  EXPECT_EQ(b->peer.get(), roots2[1]->GetComponent<AllKinds>());
  EXPECT_EQ(b->steps[1].target.get(), roots2[0]->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(roots2[0]->transform()->GetChild(0)->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(roots2[1]->layer, 5);
  EXPECT_FALSE(roots2[1]->activeSelf());
}

}  // namespace
