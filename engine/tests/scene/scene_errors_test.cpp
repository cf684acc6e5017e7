/*
 * Feeds broken scene text to SceneTemplate::Parse and checks that it returns nothing and says what
 * is wrong and where. Parse collects its complaints in the errors vector, so one file can give
 * several, and it only makes a template, leaving the world empty. SceneManager::Validate does the
 * same job for the scene files named in a build list on disk. The component types named in the
 * JSON are those the fixture registers, so a renamed field or type there changes the expected
 * texts here.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_template.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

using SceneErrorsTest = scene_test::SceneTest;

// Each broken input gives an error naming the file, object path and field.
TEST_F(SceneErrorsTest, BrokenSceneFilesGiveClearErrorsAndBuildNothing) {
  // The error member is a part of the wanted message, not all of it. Positions in messages count
  // from 0: the group list ["A", 4] fails at group[1], and a bad second message is message #1. A
  // count of 1e20 is whole but does not fit an int, so it gets the same message as text would.
  // Object paths join names with a slash, so B under A is 'A/B'.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{", "s.json: not valid JSON"},
      {"[]", "s.json: expected a JSON object"},
      {R"({"objects": {}})", "\"objects\" must be a list"},
      {R"({"objets": []})", "s.json: unknown key 'objets'"},
      {R"({"objects": [7]})", "expected an object, got 7"},
      {R"({"objects": [{"name": 5}]})", "\"name\" must be a non-empty string"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A': unknown key 'colour'"},
      {R"({"objects": [{"name": "A", "layer": 40}]})",
       "object 'A': \"layer\" must be a whole number 0..31"},
      {R"({"objects": [{"name": "A", "active": "yes"}]})",
       "object 'A': \"active\" must be true or false"},
      {R"({"objects": [{"name": "A", "transform": {"position": [1]}}]})",
       "object 'A': transform position"},
      {R"({"objects": [{"name": "A", "transform": {"spin": 1}}]})", "unknown transform key 'spin'"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Ghost"}]}]}]})",
       "s.json: object 'A/B' component 'Ghost': unknown component type"},
      {R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
       "object 'A' component #0: missing \"type\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"cuont": 1}}]}]})",
       "object 'A' component 'Linker': field 'cuont': unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"count": "three"}}]}]})",
       "object 'A' component 'Linker': field 'count': expected a whole number, got \"three\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"count": 1e20}}]}]})",
       "field 'count': expected a whole number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"speed": [1]}}]}]})",
       "field 'speed': expected a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"target": "A/Nope"}}]}]})",
       "field 'target': no object 'A/Nope' in this file"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"group": ["A", 4]}}]}]})",
       "field 'group[1]': expected \"Root/Child\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"probe": "A"}}]}]})",
       "field 'probe': object \"A\" has no component of the wanted type"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"probe": {"ref": "A", "component": "Zap"}}}]}]})",
       "field 'probe': unknown component type 'Zap' in reference"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"spawn": {"prefab": "Nope"}}}]}]})",
       "field 'spawn': no prefab 'Nope' in this file"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"notes": "../secret.txt"}}]}]})",
       "must stay inside the asset folder"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "fields": {"notes": "x.wav"}}]}]})",
       "no loader for '.wav' files"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "enabled": 0}]}]})",
       "\"enabled\" must be true or false"},
      {R"({"objects": [], "messages": {}})", "\"messages\" must be a list"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Callee"}]}],
           "messages": [{"object": "B", "method": "Call"}]})",
       "s.json: message #0: no object 'B' in this file"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Callee"}]}],
           "messages": [{"object": "A", "method": "Call"}, {"object": "A", "method": "Cal"}]})",
       "s.json: message #1: no component of object 'A' has a method 'Cal'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Callee"}]}],
           "messages": [{"object": "A", "method": "Call", "text": 2.5}]})",
       "message #0: \"text\" must be a string"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Callee"}]}],
           "messages": [{"object": "A", "method": "Call", "args": "x"}]})",
       "message #0: unknown key 'args'"},
      {R"({"objects": [{"name": "A"}], "messages": [{"object": "A"}]})",
       "message #0: needs \"object\" and \"method\""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    // The text is passed in directly and no s.json is written; the name serves as the prefix of
    // the errors.
    auto t = SceneTemplate::Parse("s.json", c.text, SceneTemplate::Kind::Scene,
                                  ComponentRegistry::Instance(), &errors);
    EXPECT_FALSE(t) << c.text;
    // Stops the test here when there is no error, because the failure message below reads
    // errors[0].
    ASSERT_FALSE(errors.empty()) << c.text;
    bool found = false;
    // Looks through the whole list, since the wanted error need not come first when a file gives
    // more than one.
    for (auto& e : errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.text << "\n  wanted: " << c.error << "\n  got: " << errors[0];
  }
  // Checked once after the loop: an object left behind by any of the cases would still be in the
  // world and make the count non-zero.
  EXPECT_EQ(world().objectCount(), 0u);
}

// Children nested past the reader's limit are refused before any object is
// read (each level of children is a level of the checker's recursion).
TEST_F(SceneErrorsTest, ChildrenNestedTooDeepAreRefused) {
  std::string text = R"({"objects": [)";
  // Each level opens one object and one list, so with the outer pair the text nests 200,002
  // brackets deep. The closing loop balances them, which leaves the depth as the sole fault.
  // Without a limit in the reader, recursion this deep could overflow the stack.
  const int levels = 100000;
  for (int i = 0; i < levels; ++i) text += R"({"name": "A", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  text += "]}";
  std::vector<std::string> errors;
  auto t = SceneTemplate::Parse("s.json", text, SceneTemplate::Kind::Scene,
                                ComponentRegistry::Instance(), &errors);
  EXPECT_FALSE(t);
  // Exactly one error, because reading stops at the limit and the checks on objects do not run.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "s.json: not valid JSON: nesting too deep");
}

TEST_F(SceneErrorsTest, EveryErrorOfAFileIsReported) {
  std::vector<std::string> errors;
  auto t = SceneTemplate::Parse("s.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Linker", "fields": {"count": "x", "speed": "y"}}]},
      {"name": "B", "components": [{"type": "Nope"}]}]})",
                                SceneTemplate::Kind::Scene, ComponentRegistry::Instance(), &errors);
  EXPECT_FALSE(t);
  // Two bad fields in one component and an unknown type in another object make three, so checking
  // goes on after the first error within a component and across objects.
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(SceneErrorsTest, ValidateReportsEveryBrokenSceneOfABuildList) {
  // The three scenes are a valid one, one with a bad field and one with no file. The errors come
  // in the order of the list, and the valid scene adds none.
  Write("build.json", R"({"scenes": ["WimoWORKS_Intro", "Title", "Gone"]})");
  Write("scenes/WimoWORKS_Intro.json", R"({"objects": []})");
  Write(
      "scenes/Title.json",
      R"({"objects": [{"name": "Menu", "components": [{"type": "Linker", "fields": {"count": true}}]}]})");
  auto errors = SceneManager::Validate(assets.path());
  ASSERT_EQ(errors.size(), 2u);
  // A JSON true is not taken as the number 1 for an int field.
  EXPECT_EQ(errors[0],
            "scenes/Title.json: object 'Menu' component 'Linker': field 'count': expected a whole "
            "number, got true");
  EXPECT_EQ(errors[1], "scenes/Gone.json: scene file of 'Gone' not found");
  // Both files are written again in the same folder, so the second Validate has to read the disk
  // anew. An empty object list counts as a valid scene.
  Write("scenes/Title.json", R"({"objects": []})");
  Write("scenes/Gone.json", R"({"objects": []})");
  EXPECT_TRUE(SceneManager::Validate(assets.path()).empty());
}

}  // namespace
