/*
 * Writes each value of a shared object into the saved data under its own key. Keys containing
 * "offset_" are rescaled by OffsetOf and stored as text whatever their type; the rest are stored
 * according to type.
 */
#include "game/legacy_import/legacy_value_import.h"

#include "kit/foundation/culture_info.h"
#include "kit/foundation/math_utils.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

using WimoWORKS::CultureInfo;
using WimoWORKS::SavedData;

float LegacyValueImport::OffsetOf(const SOValue& value, bool is_y) {
  float v = 0;
  switch (value.type) {
    case SOValue::kString:
      v = WimoWORKS::MathUtils::ParseFloat(value.string_val, 0);
      break;
    case SOValue::kDouble:
      v = static_cast<float>(value.double_val);
      break;
    case SOValue::kInteger:
      v = static_cast<float>(value.int_val);
      break;
    // Other types leave the offset at 0.
    default:
      break;
  }
  if (is_y) v = -v;
  // A value of 100 becomes 0.5, or -0.5 under a key containing "offset_y", where the sign is
  // flipped first.
  return v / 200;
}

void LegacyValueImport::StoreValue(const SOValue& value) {
  const std::string& key = value.key;
  if (key.find("offset_") != std::string::npos) {
    float offset = OffsetOf(value, key.find("offset_y") != std::string::npos);
    SavedData::SetString(key, CultureInfo::CurrentCulture().FormatFloat(offset));
    return;
  }
  switch (value.type) {
    case SOValue::kString:
      // A purchase list equal to EMPTY_PURCHASES is not written, so this import leaves its key
      // untouched.
      if (key.find("_Purchased_Items") != std::string::npos && value.string_val == EMPTY_PURCHASES)
        return;
      SavedData::SetString(key, value.string_val);
      break;
    case SOValue::kDouble:
      SavedData::SetString(key, CultureInfo::CurrentCulture().FormatGeneral(value.double_val));
      break;
    case SOValue::kInteger:
      SavedData::SetInt(key, value.int_val);
      break;
    default:  // true and false are not carried over
      break;
  }
}

void LegacyValueImport::StoreValues(const SharedObject& so) {
  for (const SOValue& v : so.values) StoreValue(v);
}

}  // namespace game
