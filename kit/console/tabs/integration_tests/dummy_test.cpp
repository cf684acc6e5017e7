/*
 * Overrides the four checks with results driven by the clock, so that the base class's run can be
 * seen throwing, failing and passing.
 */
#include "kit/console/tabs/integration_tests/dummy_test.h"

#include <stdexcept>

#include "engine/core/time.h"

namespace WimoWORKS {

DummyTest::DummyTest() {
  name = "Dummy Test";
  scripting_define_symbols = {"GEN_DEBUG"};
  needed_scripting_symbols = {"GEN_DEBUG"};
}

IntegrationTest::Result DummyTest::CheckIfPackagesWereAdded() {
  if (engine::Time::timeAsDouble() < 10) throw std::runtime_error("Test exception");
  return Result::Succeeded;
}

IntegrationTest::Result DummyTest::CheckIfConfigsWereLoaded() {
  // Set during the check because the base run empties the list at its start.
  network_ids = {"DEBUG KEY!"};
  return Result::Succeeded;
}

IntegrationTest::Result DummyTest::CheckIfPackagesInitialised() {
  return engine::Time::timeAsDouble() > 25 ? Result::Succeeded : Result::Failed;
}

}  // namespace WimoWORKS
