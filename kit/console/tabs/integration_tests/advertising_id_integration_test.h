#pragma once
// Checks the advertising ID setting and the AD_ID permission: on for the
// second brand (account 3), off for every other account.

#include <optional>
#include <string>
#include <vector>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class AdvertisingIDIntegrationTest : public IntegrationTest {
 public:
  static constexpr const char* AD_ID_PERMISSION = "com.google.android.gms.permission.AD_ID";

  IntegrationTestReport results;

  IntegrationTestReport TestIntegration() override;
};

}  // namespace WimoWORKS
