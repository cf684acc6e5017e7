#pragma once
// Runs the integration self-tests inside the developer console: builds the
// list once from the packaged resource "Wimoworks/integration_tests" (the
// general tests, then one test per enabled row naming a test class), and
// runs it 5 s after the start, then after waits of 10, 20, 40 ... seconds of
// capped unscaled time, until a run in which no test header failed. Each
// report goes to the console's "Integration tests" page, followed by the
// build flags that the tests need. Nothing happens while that page is
// absent or paused. A failure raised inside a test becomes that test's
// report; it never leaves the frame. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class ContentIntegrationTest;

class IntegrationTestController : public engine::Component {
 public:
  static constexpr const char* DATA_RESOURCE = "Wimoworks/integration_tests";
  static constexpr const char* SYMBOLS_HEADER = "Scripting Define Symbols";

  std::vector<std::unique_ptr<IntegrationTest>> integration_tests;
  float timer = 5;
  float next_timer = 10;
  bool all_tests_passed = false;

  static std::vector<std::unique_ptr<IntegrationTest>> GetTests();
  // The general tests and those the rows name, given the parsed data.
  static std::vector<std::unique_ptr<IntegrationTest>> BuildTests(
      const IntegrationTestDataRoot& data);
  // One run over every test, reports handed to the page.
  void RunTests(ContentIntegrationTest& page);

  void Start() override { integration_tests = GetTests(); }
  void Update() override;
  const char* TypeName() const override { return "IntegrationTestController"; }

 private:
  static ContentIntegrationTest* Page();
};

}  // namespace WimoWORKS
