#pragma once
// The intro package's self-test: the build's first scene is the intro scene.

#include <map>
#include <string>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class WimoWorksIntroTest : public IntegrationTest {
 public:
  static constexpr const char* INTRO_SCENE = "WimoWORKS_Intro";

  WimoWorksIntroTest() { name = "WimoWORKS Intro Anima2D"; }
  Result CheckIfPackagesWereAdded() override;
};

}  // namespace WimoWORKS
