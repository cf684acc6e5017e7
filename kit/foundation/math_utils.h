#pragma once
// Tolerant parsing of doubles and floats stored as text, possibly written
// under another culture ("1.5", "1,5", "1.234,5"). Never throws: each failed
// attempt is logged and the default returned at the end. Main thread.

#include <string>

#include "engine/core/static_reset.h"
#include "kit/foundation/culture_info.h"

namespace WimoWORKS {

class MathUtils {
 public:
  // The culture that last parsed a mixed text; null at start.
  static inline const CultureInfo* culture_info = nullptr;
  // Back to the state at process start (registered for the test world).
  static void Reset() { culture_info = nullptr; }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  static double ParseDouble(const std::string& _double_string, double default_val);
  // As ParseDouble in single precision; a NaN result gives the default.
  static float ParseFloat(const std::string& _float_string, float default_val);
};

}  // namespace WimoWORKS
