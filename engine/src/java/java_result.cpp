/*
 * Returns the exception held, or a shared default one, so callers always get a valid reference.
 */
#include "engine/java/java_result.h"

namespace engine {

const JavaException& JavaResult::exception() const {
  static const JavaException kNone;
  return exception_ ? *exception_ : kNone;
}

}  // namespace engine
