#include "game/templates/template_types.h"

#include <set>

#include "game/templates/template.h"
#include "game/templates/template0.h"
#include "game/templates/template22.h"
#include "game/templates/template25.h"
#include "game/templates/template32.h"
#include "game/templates/template39.h"

namespace game {

namespace {

std::set<std::type_index>& TemplateTypes() {
  static std::set<std::type_index> types;
  return types;
}

}  // namespace

void RegisterGameTemplateTypes(engine::ComponentRegistry& r) {
  RegisterTemplate<Template>(r, "Template");
  RegisterTemplate<Template0>(r, "Template0");
  RegisterTemplate<Template22>(r, "Template22",
                               engine::FieldTable<Template22>().Field("sceneTimer", &Template22::sceneTimer));
  RegisterTemplate<Template25>(r, "Template25", engine::FieldTable<Template25>().Field(
                                                    "scrollable", &Template25::scrollable));
  RegisterTemplate<Template32>(r, "Template32");
  RegisterTemplate<Template39>(r, "Template39");
}

void AddTemplateType(std::type_index type) {
  TemplateTypes().insert(type);
}

bool IsTemplateType(std::type_index type) {
  return TemplateTypes().count(type) > 0;
}

std::vector<std::string> CheckTemplateScene(const engine::SceneTemplate& scene) {
  std::vector<std::string> problems;
  bool has_camera_root = false;
  for (const auto& o : scene.objects())
    if (o.parent < 0 && o.name == "camera") has_camera_root = true;
  if (has_camera_root) return problems;
  for (const auto& o : scene.objects())
    for (const auto& c : o.components)
      if (c.type && IsTemplateType(c.type->type()))
        problems.push_back(scene.label() + ": object '" + o.path + "' component '" +
                           c.type->name() +
                           "': a scene with a template needs a root object named \"camera\"");
  return problems;
}

}  // namespace game
