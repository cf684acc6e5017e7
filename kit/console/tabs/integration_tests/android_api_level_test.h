#pragma once
// Checks the build's Android API level; its report is one line, which is
// also its header.

#include <optional>
#include <string>
#include <vector>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class AndroidApiLevelTest : public IntegrationTest {
 public:
  static inline const std::vector<std::string> ALLOWED_VERSIONS{"35"};

  IntegrationTestReport TestIntegration() override;
};

}  // namespace WimoWORKS
