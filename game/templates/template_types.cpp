#include "game/templates/template_types.h"

#include <set>

#include "engine/scene/component_type.h"
#include "game/objects/moving_image.h"
#include "game/objects/play_obj.h"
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
  RegisterTemplate<Template22>(
      r, "Template22",
      engine::FieldTable<Template22>().Field("sceneTimer", &Template22::sceneTimer));
  RegisterTemplate<Template25>(
      r, "Template25",
      engine::FieldTable<Template25>().Field("scrollable", &Template25::scrollable));
  RegisterTemplate<Template32>(r, "Template32");
  RegisterTemplate<Template39>(r, "Template39");
}

void AddTemplateType(std::type_index type) {
  TemplateTypes().insert(type);
}

bool IsTemplateType(std::type_index type) {
  return TemplateTypes().count(type) > 0;
}

namespace {

using Entry = engine::SceneTemplate::ObjectEntry;

template <typename T>
bool Has(const Entry& o) {
  for (const auto& c : o.components)
    if (c.type && c.type->type() == std::type_index(typeid(T))) return true;
  return false;
}

// A SpriteRenderer component whose "sprite" field is given.
bool HasSprite(const Entry& o) {
  for (const auto& c : o.components) {
    if (!c.type || c.type->name() != "SpriteRenderer") continue;
    for (const auto& [index, value] : c.fields)
      if (c.type->fields().FieldName(index) == "sprite" && value && !value->is_null()) return true;
  }
  return false;
}

const Entry* Named(const engine::SceneTemplate& scene, const std::string& name) {
  const Entry* found = nullptr;
  for (const auto& o : scene.objects())
    if (o.name == name) found = &o;
  return found;
}

}  // namespace

std::vector<std::string> CheckTemplateScene(const engine::SceneTemplate& scene) {
  std::vector<std::string> problems;
  bool has_camera_root = false;
  for (const auto& o : scene.objects())
    if (o.parent < 0 && o.name == "camera") has_camera_root = true;
  for (const auto& o : scene.objects()) {
    const std::string where = scene.label() + ": object '" + o.path + "' ";
    for (const auto& c : o.components) {
      if (!c.type) continue;
      const std::string what = where + "component '" + c.type->name() + "': ";
      if (!has_camera_root && IsTemplateType(c.type->type()))
        problems.push_back(what + "a scene with a template needs a root object named \"camera\"");
      if (c.type->type() == std::type_index(typeid(Template0)))
        for (const char* button : {"btn_start", "btn_privacy"}) {
          const Entry* b = Named(scene, button);
          if (!b || !Has<PlayObj>(*b))
            problems.push_back(what + "a title scene needs a play object named \"" + button + "\"");
        }
      if (c.type->type() == std::type_index(typeid(Template25))) {
        bool bg = false;
        for (const auto& other : scene.objects())
          bg = bg || (other.name == "bg" && HasSprite(other));
        if (!bg)
          problems.push_back(what + "a map scene needs an object named \"bg\" with a sprite");
      }
      if (c.type->type() == std::type_index(typeid(MovingImage)) && !HasSprite(o))
        problems.push_back(what + "a moving image needs a SpriteRenderer with a sprite");
    }
  }
  return problems;
}

}  // namespace game
