#pragma once
// Registers the template classes for scene files, and checks scene files
// that carry a template.

#include <string>
#include <typeindex>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_template.h"

namespace game {

void RegisterGameTemplateTypes(engine::ComponentRegistry& r);

// A class registered through RegisterTemplate.
bool IsTemplateType(std::type_index type);
void AddTemplateType(std::type_index type);

// Registers a template class T under `name` with the authoring fields every
// template has; a scene template adds its own fields through `more`.
template <typename T>
engine::ComponentType& RegisterTemplate(engine::ComponentRegistry& r, const char* name,
                                        engine::FieldTable<T> more = engine::FieldTable<T>()) {
  AddTemplateType(std::type_index(typeid(T)));
  return r.Register<T>(name, more.Field("sceneID", &T::sceneID)
                                 .Field("nextScene", &T::nextScene)
                                 .Field("transition", &T::transition)
                                 .Field("soundtrack", &T::soundtrack)
                                 .Field("introSound", &T::introSound));
}

// Problems of a scene file whose objects carry a template: the scene needs a
// root named "camera", the one root a template never hides; a title needs
// its "btn_start" and "btn_privacy" play objects, a map a "bg" sprite, and a
// moving image a sprite of its own. Also scratch covers that can never
// complete: a maxBlockCount that is not a perfect square, or a cover picture
// whose size leaves more pixels out of the block grid than the completion
// share allows. A scrub scene (and a drag scene with `showNextButton`) needs
// a "btn_next" play object, a scrub layer a play object with an animation
// controller. Empty when fine.
std::vector<std::string> CheckTemplateScene(const engine::SceneTemplate& scene);

}  // namespace game
