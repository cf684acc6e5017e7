/*
 * Looks up the generator's SDK version in the allowed list as exact text and returns a single line
 * that confirms it or names the allowed values.
 */
#include "kit/console/tabs/integration_tests/android_api_level_test.h"

#include <algorithm>

#include "kit/foundation/generator_constants.h"

namespace WimoWORKS {

IntegrationTestReport AndroidApiLevelTest::TestIntegration() {
  const std::string level = GeneratorConstants::ANDROID_SDK_VERSION;
  if (std::find(ALLOWED_VERSIONS.begin(), ALLOWED_VERSIONS.end(), level) !=
      ALLOWED_VERSIONS.end()) {
    std::string text = "Android API Level ";
    text += level;
    return {{std::move(text), Result::Succeeded}};
  }
  std::string text = "Android SDK API (Current: ";
  text += level;
  text += ") must be one of these: ";
  // The separator precedes all but the first value, so a list of "34" and "35" would read "34,
  // 35".
  for (size_t i = 0; i < ALLOWED_VERSIONS.size(); ++i) {
    if (i > 0) text += ", ";
    text += ALLOWED_VERSIONS[i];
  }
  return {{std::move(text), Result::Failed}};
}

}  // namespace WimoWORKS
