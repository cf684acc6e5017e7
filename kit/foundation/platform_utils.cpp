/*
 * Answers with a constant, whatever default the caller passes.
 */
#include "kit/foundation/platform_utils.h"

namespace WimoWORKS {

std::string PlatformUtils::GetCurrentPlatformName(const std::string&) {
  return "android";
}

}  // namespace WimoWORKS
