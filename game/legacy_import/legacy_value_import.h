#pragma once
// Stores the values of the earlier version's shared objects in the saved
// data, under their own keys, in order (a later value of a key overwrites
// an earlier one):
// - a key holding "offset_" is an image offset in the earlier version's
//   pixels (y pointing down): the number (a string parsed as a float,
//   default 0; a double or integer as a 32-bit float; anything else 0),
//   negated for "offset_y", divided by 200, stored as the default text of a
//   32-bit float in the current culture;
// - otherwise strings are stored as they are (but an empty bought-items list
//   under a "_Purchased_Items" key is skipped), doubles as their default
//   text, integers as integers; true and false are not imported.
// Main thread; the saved data must be initialised.

#include "game/legacy_import/shared_object.h"

namespace game {

class LegacyValueImport {
 public:
  static constexpr const char* EMPTY_PURCHASES = "{\"bought_items\":[]}";

  static void StoreValue(const SOValue& value);
  static void StoreValues(const SharedObject& so);
  // The offset a value stands for in the current app's units.
  static float OffsetOf(const SOValue& value, bool is_y);
};

}  // namespace game
