/*
 * Renders the format and its arguments through WimoLogger anew on each call.
 */
#include "kit/foundation/formatted_string.h"

#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

std::string FormattedString::ToString() const {
  return Logging::WimoLogger::FormatText(format, args);
}

}  // namespace WimoWORKS
