/*
 * Registers Template45 under its own name with four flags as scene-file fields, all of them
 * members inherited from Template45Base; showRemoveBtn is not among them, being set at run time.
 */
#include "game/templates/template45_types.h"

#include "game/templates/template45.h"
#include "game/templates/template_types.h"

namespace game {

void RegisterTemplate45Types(engine::ComponentRegistry& r) {
  using T = Template45;
  RegisterTemplate<T>(r, "Template45",
                      engine::FieldTable<T>()
                          .Field("saveProgress", &T::saveProgress)
                          .Field("oneColumnMode", &T::oneColumnMode)
                          .Field("addFirstItem", &T::addFirstItem)
                          .Field("dressupMode", &T::dressupMode));
}

}  // namespace game
