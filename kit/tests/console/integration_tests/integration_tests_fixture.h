#pragma once
// The demo console with its "Integration tests" page, without the prefab's
// own controller, so a test drives a controller of its own; and a scripted
// self-test whose four checks answer as told.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "kit/console/console_button.h"
#include "kit/console/tabs/integration_tests/content_integration_test.h"
#include "kit/console/tabs/integration_tests/integration_test.h"
#include "kit/console/tabs/integration_tests/integration_test_controller.h"
#include "kit/console/tabs/integration_tests/integration_test_entry.h"

namespace integration_tests_test {

using Result = WimoWORKS::IntegrationTestResult::Result;
using WimoWORKS::ContentIntegrationTest;
using WimoWORKS::IntegrationTest;
using WimoWORKS::IntegrationTestController;
using WimoWORKS::IntegrationTestReport;

// Checks answer from `results` (packages, symbols, configs, initialised);
// `info` goes into network_ids during the configuration check; `throws`
// raises from the package check.
class ScriptedTest : public IntegrationTest {
 public:
  ScriptedTest(std::string test_name, std::vector<Result> r = {}) : results(std::move(r)) {
    name = std::move(test_name);
    results.resize(4, Result::Succeeded);
  }
  std::vector<Result> results;
  std::vector<std::string> info;
  std::string throws;
  int runs = 0;
  std::vector<float> run_times;

  IntegrationTestReport TestIntegration() override {
    ++runs;
    return IntegrationTest::TestIntegration();
  }
  Result CheckIfPackagesWereAdded() override {
    if (!throws.empty()) throw std::runtime_error(throws);
    return results[0];
  }
  Result CheckIfScriptingSymbolsWereAdded() override { return results[1]; }
  Result CheckIfConfigsWereLoaded() override {
    network_ids = info;
    return results[2];
  }
  Result CheckIfPackagesInitialised() override { return results[3]; }
};

class IntegrationPageTest : public console_test::ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    console = open_console_ ? Open() : Spawn();
    ASSERT_TRUE(console);
    // The prefab's controller would run the demo's list on the same page.
    if (auto* own = console->gameObject()->GetComponent<IntegrationTestController>())
      engine::DestroyImmediate(own);
    page = dynamic_cast<ContentIntegrationTest*>(Frame()->content_integration_tests.get());
    ASSERT_TRUE(page);
    if (open_console_) ShowPage();
  }
  void ShowPage() {
    Frame()->ShowCustomTab(page->gameObject());
    Step();
  }
  WimoWORKS::ConsoleButton* TabButton() {
    return Frame()->GetButtonForTab(ContentIntegrationTest::TAB_NAME);
  }
  // A controller on its own object, holding the given tests.
  IntegrationTestController* Controller(std::vector<std::unique_ptr<IntegrationTest>> tests) {
    auto* c = engine::SceneObject::Create("Tests")->AddComponent<IntegrationTestController>();
    Step();  // Start reads the (demo's) resource; the test's list replaces it
    c->integration_tests = std::move(tests);
    c->timer = 5;
    return c;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const auto& e : page->integration_test_entries)
      if (e) out.push_back(e->fullText);
    return out;
  }
  std::string Status() const { return page->status ? page->status->text : ""; }

  // The runs count while the console is closed; a closed console keeps the
  // frames cheap.
  bool open_console_ = true;
  static constexpr float kRunDt = 0.05f;
  WimoWORKS::DebugConsole* console = nullptr;
  ContentIntegrationTest* page = nullptr;
};

inline std::string Line(const std::string& text, Result r) {
  const char* color = r == Result::Failed    ? "FF0000FF"
                      : r == Result::Warning ? "FFEB04FF"
                                             : "00FF00FF";
  return std::string("<color=#") + color + ">" + text + "</color>\n";
}

}  // namespace integration_tests_test
