#pragma once
// Registers the animation module's types for scene files: the event key
// names, the settings record, the authored animation of a slot, the slot
// record, ScriptedAnimationController and MaskedObject.
//
// An authored slot reads
//   {"m_key": "END", "m_animation": {"m_settings": {"m_keyword": "fade", ...},
//                                    "lock_active": false}}
// and gets a new animation of the kind its keyword names; a keyword no kind
// bears leaves the slot without an animation (logged).

#include "engine/scene/component_registry.h"

namespace game {

void RegisterGameAnimationTypes(engine::ComponentRegistry& registry);

}  // namespace game
