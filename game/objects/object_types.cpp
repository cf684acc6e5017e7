/*
 * Makes the game's object components known to scene files by name, and checks a scene for button
 * messages that would lead nowhere. Each component registration ties a name to a C++ class and,
 * where there are values to author, to a table of field names and member pointers. The check goes
 * through the registered type of a component entry to find a button's click fields among the raw
 * values, so the types must be registered before a scene is checked.
 */
#include "game/objects/object_types.h"

#include <typeindex>
#include <typeinfo>

#include "game/audio/scriptable_default_sounds.h"
#include "game/common/play_obj_event_names.h"
#include "game/objects/button.h"
#include "game/objects/main_menu_arrow.h"
#include "game/objects/moving_image.h"
#include "game/objects/next_scene_button.h"
#include "game/objects/object_sub_type.h"
#include "game/objects/play_obj.h"

namespace game {

void RegisterGameObjectTypes(engine::ComponentRegistry& r) {
  using A = ObjectAlignment;
  RegisterPlayObjEventNames(r);
  // A value added to ObjectAlignment needs an entry here as well before a scene file can use it by
  // name.
  r.RegisterEnum<A>({{"ALIGN_NONE", A::ALIGN_NONE},
                     {"ALIGN_LEFT", A::ALIGN_LEFT},
                     {"ALIGN_RIGHT", A::ALIGN_RIGHT},
                     {"ALIGN_TOP", A::ALIGN_TOP},
                     {"ALIGN_BOTTOM", A::ALIGN_BOTTOM},
                     {"ALIGN_TOP_LEFT", A::ALIGN_TOP_LEFT},
                     {"ALIGN_TOP_RIGHT", A::ALIGN_TOP_RIGHT},
                     {"ALIGN_BOTTOM_LEFT", A::ALIGN_BOTTOM_LEFT},
                     {"ALIGN_BOTTOM_RIGHT", A::ALIGN_BOTTOM_RIGHT},
                     {"SNAP_LEFT", A::SNAP_LEFT},
                     {"SNAP_RIGHT", A::SNAP_RIGHT}});
  using S = PlayObj::ApixSound;
  // The strings are the keys written in scene files, so `audioVoulme` must keep this spelling:
  // with another one, existing files would no longer reach the member.
  r.RegisterRecord<S>("ApixSound", engine::FieldTable<S>()
                                       .Field("audioClip", &S::audioClip)
                                       .Field("audioVoulme", &S::audioVoulme)
                                       .Field("soundEndCheck", &S::soundEndCheck));
  using P = PlayObj;
  // `isButton` and the base pose are left out because PlayObj::Start derives them, from the
  // object's name and from its transform.
  r.Register<P>("PlayObj",
                engine::FieldTable<P>()
                    .Field("startSound", &P::startSound)
                    .Field("idleSound", &P::idleSound)
                    .Field("clickSound", &P::clickSound)
                    .Field("touchStartSound", &P::touchStartSound)
                    .Field("touchEndSound", &P::touchEndSound)
                    .Field("endSound", &P::endSound)
                    .Field("alignment", &P::alignment)
                    .Field("sceneLink", &P::sceneLink)
                    .Field("shouldDrawIntoSmart", &P::shouldDrawIntoSmart)
                    .Field("drawIntoSmartByID", &P::drawIntoSmartByID)
                    .Field("subtype", &P::subtype)
                    .Field("originalLocalPosition", &P::originalLocalPosition)
                    .Field("gameObjectTitle", &P::gameObjectTitle)
                    .Field("changeFrameOnScene", &P::changeFrameOnScene)
                    .Field("changeFrameIndex", &P::changeFrameIndex)
                    .Field("goToFirstFrameAfterMinutes", &P::goToFirstFrameAfterMinutes)
                    .Field("startClickPos", &P::startClickPos)
                    .Field("startCameraPosX", &P::startCameraPosX)
                    .Field("lockedWithAd", &P::lockedWithAd)
                    .Field("lockedWithCoins", &P::lockedWithCoins)
                    .Field("imgID", &P::imgID)
                    .Field("isGUIElement", &P::isGUIElement)
                    .Field("skeletonAnimationsOnActionList", &P::skeletonAnimationsOnActionList));
  // One table serves both registrations below, so the two names accept the same fields.
  const auto button_fields = engine::FieldTable<Button>()
                                 .Field("enabledClick", &Button::enabledClick)
                                 .Field("playClickAnimation", &Button::playClickAnimation)
                                 .Field("clickTarget", &Button::clickTarget)
                                 .Field("clickMethod", &Button::clickMethod);
  r.Register<Button>("Button", button_fields);
  // The interface's button holds the name "Button" where the interface types
  // are registered first (the executable); this name is always the game's.
  r.Register<Button>("GameButton", button_fields);
  r.Register<MainMenuArrow>("MainMenuArrow",
                            engine::FieldTable<MainMenuArrow>()
                                .Field("moveSpeed", &MainMenuArrow::moveSpeed)
                                .Field("isBtnExtension", &MainMenuArrow::isBtnExtension));
  // `offset` can be authored although it stands among the run-time members; `side`, `horizontal`,
  // `cont` and `images` cannot.
  r.Register<MovingImage>("MovingImage", engine::FieldTable<MovingImage>()
                                             .Field("angle", &MovingImage::angle)
                                             .Field("speed", &MovingImage::speed)
                                             .Field("offset", &MovingImage::offset));
  r.Register<NextSceneButton>("NextSceneButton");
  r.Register<ObjectSubType>("ObjectSubType");
  r.RegisterAsset<ScriptableDefaultSounds>("ScriptableDefaultSounds",
                                           ScriptableDefaultSounds::Fields());
}

namespace {

// The text of a field given in a scene file; empty when not given or not text.
std::string TextField(const engine::SceneTemplate::ComponentEntry& c, const char* name) {
  // Values are stored by field index, so the name is first turned into its index in the type's
  // table.
  const int index = c.type->fields().FindField(name);
  for (const auto& [i, value] : c.fields) {
    if (i != index || !value.valid()) continue;
    if (value.is_string()) return std::string(value.as_string());
    // A reference to another object is written as an object with a "ref" text: {"ref":
    // "Menu/Door"} gives "Menu/Door", the same as the plain text would.
    if (value.is_object() && value.find("ref").is_string())
      return std::string(value.find("ref").as_string());
  }
  return {};
}

}  // namespace

std::vector<std::string> CheckButtonMessages(const engine::SceneTemplate& scene) {
  std::vector<std::string> problems;
  const auto& objects = scene.objects();
  for (const auto& o : objects) {
    for (const auto& c : o.components) {
      // Comparing the C++ type instead of the name covers both "Button" and "GameButton", and
      // passes over another class registered under the name "Button".
      if (!c.type || c.type->type() != std::type_index(typeid(Button))) continue;
      const std::string method = TextField(c, "clickMethod");
      // A button without a method sends no message, so a missing target is no problem there.
      if (method.empty()) continue;
      const std::string where =
          scene.label() + ": object '" + o.path + "' component '" + c.type->name() + "': ";
      const std::string target = TextField(c, "clickTarget");
      const engine::SceneTemplate::ObjectEntry* found = nullptr;
      // The whole path must match. An empty target is never looked up, and if two objects share a
      // path the later one is used.
      for (const auto& t : objects)
        if (!target.empty() && t.path == target) found = &t;
      if (!found) {
        // For a method 'Open' and a target 'Menu/Door' that is not in the scene, the text ends
        // "the click message 'Open' has no target object 'Menu/Door'"; with no target given it
        // stops after "object".
        problems.push_back(where + "the click message '" + method + "' has no target object" +
                           (target.empty() ? "" : " '" + target + "'"));
        continue;
      }
      bool known = false;
      // One component with the method is enough. A button adds at most one problem, since a
      // missing target has already skipped this step.
      for (const auto& tc : found->components)
        if (tc.type && tc.type->HasMessage(method)) known = true;
      if (!known)
        problems.push_back(where + "no component of '" + target + "' has the method '" + method +
                           "'");
    }
  }
  return problems;
}

}  // namespace game
