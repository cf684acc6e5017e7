/*
 * Makes scene templates known to the engine and checks a scene description against what they need.
 * Registration ties each type to its name and fields, and AddTemplateType fills the set that
 * IsTemplateType answers from. CheckTemplateScene reads the object entries through the small
 * lookups above it and adds a sentence for each breach it finds; it does not stop at the first, so
 * one call reports them together. An empty result means that no rule was broken.
 */
#include "game/templates/template_types.h"

#include <cmath>
#include <initializer_list>
#include <set>

#include "engine/render/texture2d.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/objects/moving_image.h"
#include "game/objects/play_obj.h"
#include "game/templates/template.h"
#include "game/templates/template0.h"
#include "game/templates/template22.h"
#include "game/templates/template25.h"
#include "game/templates/template32.h"
#include "game/templates/template39.h"
#include "game/templates/template54.h"

namespace game {

namespace {

std::set<std::type_index>& TemplateTypes() {
  // A static inside the function is built on first use, so a call made during another file's
  // static initialization finds it ready.
  static std::set<std::type_index> types;
  return types;
}

}  // namespace

// Template45 is not listed: RegisterTemplate45Types registers it and has to be called as well for
// scenes that use it.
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

using Entry = engine::SceneTemplate::ObjectEntry;

template <typename T>
bool Has(const Entry& o) {
  // Compares the exact type, so a component of a class derived from T does not count.
  for (const auto& c : o.components)
    if (c.type && c.type->type() == std::type_index(typeid(T))) return true;
  return false;
}

// A SpriteRenderer component whose "sprite" field is given.
bool HasSprite(const Entry& o) {
  // Goes by type and field names; a sprite field that is present but null counts as missing.
  for (const auto& c : o.components) {
    if (!c.type || c.type->name() != "SpriteRenderer") continue;
    for (const auto& [index, value] : c.fields)
      if (c.type->fields().FieldName(index) == "sprite" && value.valid() && !value.is_null()) return true;
  }
  return false;
}

const Entry* Named(const engine::SceneTemplate& scene, const std::string& name) {
  // The loop runs to the end, so of several objects with the same name the last one is returned.
  const Entry* found = nullptr;
  for (const auto& o : scene.objects())
    if (o.name == name) found = &o;
  return found;
}

bool HasComponent(const Entry& o, const std::string& type) {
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
    const Entry* found = nullptr;
    // Keeps the first object of that name but lets a later one that carries the component take its
    // place. If the first "btn_next" has no PlayObj and the second has one, no problem is
    // reported. With an empty component name the first object stays.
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

engine::json::Value FieldValue(const engine::SceneTemplate::ComponentEntry& c,
                               std::string_view name) {
  // The entry stores pairs of field index and value, so the name is turned into an index first.
  // c.type must not be null. A field the scene does not give comes back as a default value, and
  // callers test its kind before reading it.
  const int index = c.type->fields().FindField(name);
  for (const auto& [i, v] : c.fields)
    if (i == index) return v;
  return {};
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
      const engine::json::Value count = FieldValue(c, "maxBlockCount");
      // A missing or non-integer count is judged as 9, a 3 x 3 grid.
      const int blocks = count.is_integer() ? static_cast<int>(count.as_int64()) : 9;
      // Rounds the root and squares it again to test for a perfect square: 9 gives 3 and passes;
      // 10 also gives 3, but 3 * 3 is not 10. Zero and negative counts are refused too, so side is
      // at least 1 in the divisions below.
      const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(blocks))));
      if (blocks <= 0 || side * side != blocks) {
        problems->push_back(where + "maxBlockCount " + std::to_string(blocks) +
                            " is not a perfect square");
        continue;
      }
      const engine::json::Value thresh = FieldValue(c, "completionThresh");
      // Without a number in the scene the share is 0.98, so up to 2 percent of the pixels may stay
      // uncounted.
      const double share = thresh.is_number() ? thresh.as_double() : 0.98;
      const engine::json::Value ref = FieldValue(c, "referenceSprite");
      if (!ref.is_string()) continue;
      const std::string ref_path(ref.as_string());
      for (const auto& cover : scene.objects()) {
        // The reference is given as the path of an object, whose SpriteRenderer names the image to
        // measure.
        if (cover.path != ref_path) continue;
        for (const auto& rc : cover.components) {
          if (!rc.type || rc.type->name() != "SpriteRenderer") continue;
          const engine::json::Value sprite_value = FieldValue(rc, "sprite");
          if (!sprite_value.is_string()) continue;
          const std::string sprite(sprite_value.as_string());
          auto tex = engine::Resources::LoadAsset<engine::Texture2D>(sprite);
          if (!tex) continue;
          const double w = tex->width(), h = tex->height();
          // Dividing before multiplying cuts each dimension down to a multiple of side. With side
          // 3 and share 0.98, a 100 x 100 image counts 99 x 99 = 9801 pixels and leaves 199 of the
          // 200 allowed; a 50 x 50 image counts 48 x 48 = 2304 and leaves 196 where 50 are
          // allowed, which is reported. The 1e-9 absorbs rounding error in the comparison.
          const double counted =
              (tex->width() / side * side) * static_cast<double>(tex->height() / side * side);
          if (w * h - counted > (1 - share) * w * h + 1e-9)
            problems->push_back(where + "the cover " + sprite + " (" +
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
  // Gathered in a pass of their own, since the camera rule below needs to know the whole scene
  // before the first component is judged.
  bool has_camera_root = false;
  bool daily_bonus = false;
  bool earnings = false;
  for (const auto& o : scene.objects()) {
    // A negative parent marks a root object; a camera placed under another object does not satisfy
    // the rule.
    if (o.parent < 0 && o.name == "camera") has_camera_root = true;
    daily_bonus = daily_bonus || Has<Template32>(o);
    earnings = earnings || Has<Template54>(o);
  }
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
        // One "bg" with a sprite among several is enough here, whereas Named would look at the
        // last one alone.
        for (const auto& other : scene.objects())
          bg = bg || (other.name == "bg" && HasSprite(other));
        if (!bg)
          problems.push_back(what + "a map scene needs an object named \"bg\" with a sprite");
      }
      if (c.type->type() == std::type_index(typeid(MovingImage)) && !HasSprite(o))
        problems.push_back(what + "a moving image needs a SpriteRenderer with a sprite");
    }
  }
  // Templates above this module, known by their names.
  bool scrub = false;
  bool drag_with_button = false;
  for (const auto& o : scene.objects())
    for (const auto& c : o.components) {
      if (!c.type) continue;
      const std::string& type = c.type->name();
      scrub = scrub || type == "Template34";
      if (type == "Template20") {
        const engine::json::Value shows = FieldValue(c, "showNextButton");
        // A showNextButton that is absent or not a boolean counts as off, and btn_next is then not
        // asked for.
        drag_with_button = drag_with_button || (shows.is_bool() && shows.as_bool());
      }
      if (type == "Template34Layer" &&
          (!HasComponent(o, "PlayObj") || !HasComponent(o, "ScriptedAnimationController")))
        problems.push_back(scene.label() + ": object '" + o.path +
                           "' component 'Template34Layer': a scrub layer needs a PlayObj and a "
                           "ScriptedAnimationController, or it never completes");
    }
  // The flags make these checks run once per scene, so two templates of a kind do not report the
  // same missing object twice.
  if (scrub) CheckNeededObjects(scene, "scrub scene", {{"btn_next", "PlayObj"}}, problems);
  if (drag_with_button)
    CheckNeededObjects(scene, "drag scene with showNextButton", {{"btn_next", "PlayObj"}},
                       problems);
  if (daily_bonus)
    CheckNeededObjects(scene, "daily bonus", {{"btn_collect", "PlayObj"}, {"btn_home", "PlayObj"}},
                       problems);
  // These names match the lookups in Template54::Start, apart from btn_home, whose reference
  // Template54 inherits. An object renamed in one place has to be renamed in the other.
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
