// The check of scene files: a title without its start or privacy button, a
// map without a background sprite and a strip without a sprite are reported.

#include <gtest/gtest.h>

#include "engine/core/file_util.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/render/texture2d.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_template.h"
#include "engine/testing/test_world.h"
#include "game/animation/animation_types.h"
#include "game/objects/object_types.h"
#include "game/particles/particle_types.h"
#include "game/templates/template_types.h"

namespace {

// Fills the registry with the component types the scenes use and gives the sprites a real picture
// on disk, so that what a test sees are problems of the scene's make-up and not unknown types or
// lost files.
class SceneCheckTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterRenderTypes(r);
    engine::RegisterPhysicsTypes(r);
    game::RegisterGameAnimationTypes(r);
    game::RegisterGameParticleTypes(r);
    game::RegisterGameObjectTypes(r);
    game::RegisterGameTemplateTypes(r);
    const std::string root = tw().root() + "/assets";
    engine::files::CreateDirectories(root);
    engine::files::WriteFileAtomic(root + "/white.png",
                                   engine::Texture2D::Create(4, 4)->EncodeToPNG(), nullptr);
    engine::Resources::SetAssetRoot(root);
  }
  // `objects` is the inside of the objects array, without a trailing comma. Parse errors fail the
  // test on their own, and errors.front() is evaluated only then, so an empty list is never read.
  // A scene that fails to parse yields "unparsed", which keeps it from matching a case that
  // expects no problems.
  std::vector<std::string> Check(const std::string& objects) {
    std::vector<std::string> errors;
    auto scene = engine::SceneTemplate::Parse("S.json", R"({"objects": [)" + objects + "]}",
                                              engine::SceneTemplate::Kind::Scene,
                                              engine::ComponentRegistry::Instance(), &errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return scene ? game::CheckTemplateScene(*scene) : std::vector<std::string>{"unparsed"};
  }
};

// A whole object without a comma after it; callers put one in before the next object.
std::string Camera(const std::string& type) {
  return R"({"name": "camera", "components": [{"type": ")" + type + R"("}]})";
}
// Only the components member, without name or braces, so that each object below can add its own
// name in front.
const std::string kSprite =
    R"("components": [{"type": "SpriteRenderer", "fields": {"sprite": "white.png"}}, {"type": "PlayObj"}])";

TEST_F(SceneCheckTest, MissingPartnersAreReportedPerObject) {
  struct Case {
    const char* name;
    std::string objects;
    std::vector<std::string> problems;
  };
  const std::string start = R"({"name": "btn_start", )" + kSprite + "}";
  const std::string privacy = R"({"name": "btn_privacy", )" + kSprite + "}";
  const std::string bg = R"({"name": "bg", )" + kSprite + "}";
  // Lists are compared whole, so an extra report fails a case just as a missing one does, and
  // order counts: the start button comes before the privacy button. A named object alone does not
  // satisfy the title check, as the privacy case with no components shows. The strip case uses the
  // plain Template, so that no title or map report joins the one expected.
  const Case cases[] = {
      {"a complete title", Camera("Template0") + "," + start + "," + privacy, {}},
      {"a title without buttons",
       Camera("Template0"),
       {"S.json: object 'camera' component 'Template0': a title scene needs a play object named "
        "\"btn_start\"",
        "S.json: object 'camera' component 'Template0': a title scene needs a play object named "
        "\"btn_privacy\""}},
      {"a privacy button without a play object",
       Camera("Template0") + "," + start + R"(, {"name": "btn_privacy"})",
       {"S.json: object 'camera' component 'Template0': a title scene needs a play object named "
        "\"btn_privacy\""}},
      {"a map", Camera("Template25") + "," + bg, {}},
      {"a map whose bg has no sprite",
       Camera("Template25") + R"(, {"name": "bg", "components": [{"type": "SpriteRenderer"}]})",
       {"S.json: object 'camera' component 'Template25': a map scene needs an object named \"bg\" "
        "with a sprite"}},
      {"a strip without a sprite",
       Camera("Template") + R"(, {"name": "clouds", "components": [{"type": "MovingImage"}]})",
       {"S.json: object 'clouds' component 'MovingImage': a moving image needs a SpriteRenderer "
        "with a sprite"}},
  };
  for (const Case& c : cases) {
    // Adds the case name to any failure, including the parse check inside Check.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Check(c.objects), c.problems);
  }
}

}  // namespace
