#include "game/templates/template_types.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/render/texture2d.h"
#include "engine/scene/resources.h"
#include "game/templates/template.h"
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
  RegisterTemplate<Template25>(r, "Template25");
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

const nlohmann::json* FieldValue(const engine::SceneTemplate::ComponentEntry& c,
                                 std::string_view name) {
  const int index = c.type->fields().FindField(name);
  for (const auto& [i, v] : c.fields)
    if (i == index) return v;
  return nullptr;
}

// Scratch covers ("EraseLayer") count a side x side grid of whole blocks:
// the grid must be square, and the pixels its integer division leaves out
// must stay within what the completion share allows, or the cover never
// completes.
void CheckScratchCovers(const engine::SceneTemplate& scene, std::vector<std::string>* problems) {
  for (const auto& o : scene.objects())
    for (const auto& c : o.components) {
      if (!c.type || c.type->name() != "EraseLayer") continue;
      const std::string where =
          scene.label() + ": object '" + o.path + "' component 'EraseLayer': ";
      const nlohmann::json* count = FieldValue(c, "maxBlockCount");
      const int blocks = count && count->is_number_integer() ? count->get<int>() : 9;
      const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(blocks))));
      if (blocks <= 0 || side * side != blocks) {
        problems->push_back(where + "maxBlockCount " + std::to_string(blocks) +
                            " is not a perfect square");
        continue;
      }
      const nlohmann::json* thresh = FieldValue(c, "completionThresh");
      const double share = thresh && thresh->is_number() ? thresh->get<double>() : 0.98;
      const nlohmann::json* ref = FieldValue(c, "referenceSprite");
      if (!ref || !ref->is_string()) continue;
      for (const auto& cover : scene.objects()) {
        if (cover.path != ref->get<std::string>()) continue;
        for (const auto& rc : cover.components) {
          if (!rc.type || rc.type->name() != "SpriteRenderer") continue;
          const nlohmann::json* sprite = FieldValue(rc, "sprite");
          if (!sprite || !sprite->is_string()) continue;
          auto tex = engine::Resources::LoadAsset<engine::Texture2D>(sprite->get<std::string>());
          if (!tex) continue;
          const double w = tex->width(), h = tex->height();
          const double counted =
              (tex->width() / side * side) * static_cast<double>(tex->height() / side * side);
          if (w * h - counted > (1 - share) * w * h + 1e-9)
            problems->push_back(where + "the cover " + sprite->get<std::string>() + " (" +
                                std::to_string(tex->width()) + " x " +
                                std::to_string(tex->height()) +
                                ") leaves more uncounted pixels than completing allows; use sizes "
                                "that are multiples of " +
                                std::to_string(side));
        }
      }
    }
}

}  // namespace

std::vector<std::string> CheckTemplateScene(const engine::SceneTemplate& scene) {
  std::vector<std::string> problems;
  CheckScratchCovers(scene, &problems);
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
