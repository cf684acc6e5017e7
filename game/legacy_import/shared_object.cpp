/*
 * Finds a key by linear scan; a miss returns one shared static value.
 */
#include "game/legacy_import/shared_object.h"

namespace game {

const SOValue& SharedObject::Get(const std::string& key) const {
  static const SOValue empty;
  for (const SOValue& v : values)
    if (v.key == key) return v;
  return empty;
}

}  // namespace game
