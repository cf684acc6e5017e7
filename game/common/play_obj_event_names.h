/*
 * Registers a text name for each PlayObjEvent value with the component registry. The pairs are
 * written by hand, so a new enum value needs its own line here; 10 to 15 have no names because the
 * enum declares none.
 */
#pragma once
// The names scene files use for PlayObj::Event values ("END", "CLICK", ...).

#include "engine/scene/component_registry.h"
#include "game/common/play_obj_event.h"

namespace game {

inline void RegisterPlayObjEventNames(engine::ComponentRegistry& r) {
  using E = PlayObjEvent;
  r.RegisterEnum<E>({{"NONE", E::NONE},
                     {"HOLD", E::HOLD},
                     {"TOUCH_START", E::TOUCH_START},
                     {"TOUCH_END", E::TOUCH_END},
                     {"START", E::START},
                     {"END", E::END},
                     {"IDLE", E::IDLE},
                     {"CLICK", E::CLICK},
                     {"CORRECT", E::CORRECT},
                     {"WRONG", E::WRONG},
                     {"INTERACTIVE", E::INTERACTIVE}});
}

}  // namespace game
