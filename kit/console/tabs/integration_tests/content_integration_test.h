#pragma once
// The console's "Integration tests" page: one coloured entry per self-test
// report, the countdown to the next run, a mark on the tab's button while a
// test warns (yellow) or after one failed (red, until all tests pass), and a
// pause that freezes the runs. A reader within about 40 units of the bottom
// of the list follows new entries. Main thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"
#include "kit/console/tabs/integration_tests/integration_test_result.h"

namespace WimoWORKS {

class ConsoleButton;
class IntegrationTestEntry;

class ContentIntegrationTest : public engine::Component {
 public:
  using Result = IntegrationTestResult::Result;

  static constexpr const char* TAB_NAME = "Integration tests";
  static constexpr const char* ALL_PASSED_TEXT = "All integration tests passed";
  static constexpr const char* TIMER_TEXT = "Time till next attempt: ";
  static constexpr float SCROLL_FOLLOW_DISTANCE = 40;
  static constexpr engine::Color COLOR_FAILED{1, 0, 0, 1};
  static constexpr engine::Color COLOR_SUCCESS{0, 1, 0, 1};
  static constexpr engine::Color COLOR_WARNING{1, 0.92f, 0.016f, 1};

  // Authoring time.
  engine::Ref<engine::RectTransform> transform_content_list;
  std::shared_ptr<engine::Prefab> entry_template;  // carries an IntegrationTestEntry
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> rt;
  engine::Ref<engine::Text> status;
  // The two controls bound to TogglePause and ClearWarningIndicator.
  engine::Ref<engine::Button> pause_button;
  engine::Ref<engine::Button> clear_button;

  std::vector<engine::Ref<IntegrationTestEntry>> integration_test_entries;

  bool UpdateTestResult_State() const { return update_test_result_state_; }
  void SetUpdateTestResult_State(bool running) { update_test_result_state_ = running; }

  // The countdown, or for -1 and below the all-passed state.
  void UpdateTimer(float seconds_left);
  void UpdateTestResult(const IntegrationTestReport& report);
  std::string GetFullText(const IntegrationTestReport& report);
  void AppendText(const std::string& text, Result result);
  void TogglePause() { update_test_result_state_ = !update_test_result_state_; }
  void ClearWarningIndicator();

  // RRGGBBAA in upper-case hexadecimal, each channel times 255, rounded.
  static std::string ColorText(engine::Color c);
  static const std::map<Result, std::string>& logColors();
  // The seconds rounded half to even to two decimals, in the shortest form
  // of the device's number settings.
  static std::string FormatSeconds(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ContentIntegrationTest"; }

 private:
  ConsoleButton* TabButton();
  void RefreshLayout();
  std::string sb_;
  bool update_test_result_state_ = true;
  engine::Ref<ConsoleButton> consoleButton;
  ScopedConnection pause_click_, clear_click_;
};

}  // namespace WimoWORKS
