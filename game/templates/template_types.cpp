#include "game/templates/template_types.h"

#include <initializer_list>
#include <set>

#include "game/templates/template.h"
#include "game/templates/template25.h"
#include "game/templates/template32.h"
#include "game/templates/template39.h"
#include "game/templates/template54.h"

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
  RegisterTemplate<Template39>(
      r, "Template39",
      engine::FieldTable<Template39>().Field("rewardSize", &Template39::rewardSize));
  RegisterTemplate<Template54>(r, "Template54");
}

void AddTemplateType(std::type_index type) {
  TemplateTypes().insert(type);
}

bool IsTemplateType(std::type_index type) {
  return TemplateTypes().count(type) > 0;
}

namespace {

bool HasComponent(const engine::SceneTemplate::ObjectEntry& o, const std::string& type) {
  for (const auto& c : o.components)
    if (c.type && c.type->name() == type) return true;
  return false;
}

// The objects a scene template needs: a name and, when not empty, a
// component type the object must carry.
struct Needed {
  const char* name;
  const char* component;
};

void CheckNeededObjects(const engine::SceneTemplate& scene, const std::string& what,
                        std::initializer_list<Needed> needed, std::vector<std::string>& problems) {
  for (const Needed& n : needed) {
    const engine::SceneTemplate::ObjectEntry* found = nullptr;
    for (const auto& o : scene.objects())
      if (o.name == n.name && (!found || (*n.component && HasComponent(o, n.component))))
        found = &o;
    std::string problem = scene.label();
    if (!found) {
      problem += ": ";
      problem += what;
      problem += " needs an object named \"";
      problem += n.name;
      problem += "\"";
      problems.push_back(problem);
    } else if (*n.component && !HasComponent(*found, n.component)) {
      problem += ": object '";
      problem += found->path;
      problem += "' of the ";
      problem += what;
      problem += " needs a ";
      problem += n.component;
      problems.push_back(problem);
    }
  }
}

}  // namespace

std::vector<std::string> CheckTemplateScene(const engine::SceneTemplate& scene) {
  std::vector<std::string> problems;
  bool has_camera_root = false;
  bool daily_bonus = false;
  bool earnings = false;
  for (const auto& o : scene.objects()) {
    if (o.parent < 0 && o.name == "camera") has_camera_root = true;
    for (const auto& c : o.components) {
      if (!c.type) continue;
      daily_bonus = daily_bonus || c.type->type() == typeid(Template32);
      earnings = earnings || c.type->type() == typeid(Template54);
    }
  }
  if (!has_camera_root)
    for (const auto& o : scene.objects())
      for (const auto& c : o.components)
        if (c.type && IsTemplateType(c.type->type()))
          problems.push_back(scene.label() + ": object '" + o.path + "' component '" +
                             c.type->name() +
                             "': a scene with a template needs a root object named \"camera\"");
  if (daily_bonus)
    CheckNeededObjects(scene, "daily bonus", {{"btn_collect", "PlayObj"}, {"btn_home", "PlayObj"}},
                       problems);
  if (earnings)
    CheckNeededObjects(scene, "earnings screen",
                       {{"btn_next", "PlayObj"},
                        {"btn_home", "PlayObj"},
                        {"btn_double_coins", "PlayObj"},
                        {"earned_coins_amount", "WorldText"},
                        {"collectCoinsPicture", "SkeletonAnimation"},
                        {"starAward", "SkeletonAnimation"},
                        {"earnings_bg", "Animator"}},
                       problems);
  return problems;
}

}  // namespace game
