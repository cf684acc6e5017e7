/*
 * Turns reports into coloured rich text and shows them as list entries, with a mark on the tab's
 * button. UpdateTestResult takes the header line to choose the mark and find or create the entry,
 * then hands the entry the full text. UpdateTimer writes the countdown and resets the mark once
 * all tests pass. Both return early while paused, so a report arriving then is dropped, not
 * queued.
 */
#include "kit/console/tabs/integration_tests/content_integration_test.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/instantiate.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/vertical_layout_group.h"
#include "kit/console/console.h"
#include "kit/console/console_button.h"
#include "kit/console/debug_console.h"
#include "kit/console/tabs/integration_tests/integration_test_entry.h"
#include "kit/foundation/culture_info.h"

namespace WimoWORKS {

std::string ContentIntegrationTest::ColorText(engine::Color c) {
  auto channel = [](float v) {
    const long n = std::lround(double(v) * 255.0);
    // Clamped to two hex digits, since a larger value would widen the field and cut off later
    // channels. For example 0.92 gives 234.6, rounded to 235, or EB.
    return unsigned(n < 0 ? 0 : n > 255 ? 255 : n);
  };
  // Eight digits and the terminating zero.
  char out[9];
  std::snprintf(out, sizeof out, "%02X%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b),
                channel(c.a));
  return out;
}

const std::map<IntegrationTestResult::Result, std::string>& ContentIntegrationTest::logColors() {
  static const std::map<Result, std::string> colors = {
      {Result::Failed, ColorText(COLOR_FAILED)},
      {Result::Succeeded, ColorText(COLOR_SUCCESS)},
      {Result::Warning, ColorText(COLOR_WARNING)},
  };
  return colors;
}

// 2.5 becomes "2.50" and then "2.5"; 10 becomes "10.00", then "10." and "10". The point stops the
// stripping before it reaches the zeros of the whole part. The local separator is put in last,
// because the search and the stripping expect '.'.
std::string ContentIntegrationTest::FormatSeconds(float seconds) {
  // The default rounding mode rounds halves to even.
  double rounded = std::nearbyint(double(seconds) * 100.0) / 100.0;
  if (rounded == 0) rounded = 0;  // no "-0"
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", rounded);
  std::string text = digits;
  const size_t point = text.find('.');
  if (point != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.')
      text.pop_back();
    else
      text.replace(point, 1, CultureInfo::CurrentCulture().decimal_separator);
  }
  return text;
}

void ContentIntegrationTest::Awake() {
  sb_.reserve(256);
  pause_click_ =
      ScopedConnection::To(pause_button.get(), &engine::Button::onClick, [this] { TogglePause(); });
  clear_click_ = ScopedConnection::To(clear_button.get(), &engine::Button::onClick,
                                      [this] { ClearWarningIndicator(); });
}

void ContentIntegrationTest::OnDestroy() {
  pause_click_.Reset();
  clear_click_.Reset();
}

void ContentIntegrationTest::OnEnable() {
  RefreshLayout();
  if (scrollRect) scrollRect->SetNormalizedPosition({0, 0});
}

void ContentIntegrationTest::RefreshLayout() {
  engine::RectTransform* list = transform_content_list.get();
  if (!list) return;
  if (auto* group = list->GetComponent<engine::VerticalLayoutGroup>()) group->SetLayout();
  if (auto* fitter = list->GetComponent<engine::ContentSizeFitter>()) fitter->SetLayout();
}

// Looks for the console among the parents first, then through the DebugConsole instance, and keeps
// the button once found. The result may be null, so callers check it.
ConsoleButton* ContentIntegrationTest::TabButton() {
  if (consoleButton) return consoleButton.get();
  Console* frame = GetComponentInParent<Console>(true);
  if (!frame && DebugConsole::instance) frame = DebugConsole::instance->console.get();
  if (frame) consoleButton = frame->GetButtonForTab(TAB_NAME);
  return consoleButton.get();
}

void ContentIntegrationTest::AppendText(const std::string& text, Result result) {
  sb_ += "<color=#";
  sb_ += logColors().at(result);
  sb_ += '>';
  sb_ += text;
  sb_ += "</color>\n";
}

// The buffer is shared between calls and must be emptied first, or the previous report would be
// repeated.
std::string ContentIntegrationTest::GetFullText(const IntegrationTestReport& report) {
  sb_.clear();
  for (const IntegrationTestResult& line : report) AppendText(line.text, line.result);
  return sb_;
}

void ContentIntegrationTest::UpdateTestResult(const IntegrationTestReport& report) {
  if (!update_test_result_state_ || report.empty()) return;
  const IntegrationTestResult& header = report.front();
  if (ConsoleButton* tab = TabButton()) {
    // A warning does not recolour a tab that already carries an error, so red outlasts later
    // warnings until UpdateTimer clears the error flag.
    if (!tab->HasError() && header.result == Result::Warning) {
      tab->SetWarningEnabled(true);
      tab->SetWarningColor(COLOR_WARNING);
    }
    if (header.result == Result::Failed) {
      tab->SetWarningEnabled(true);
      tab->SetWarningColor(COLOR_FAILED);
      tab->SetHasError(true);
    }
  }
  IntegrationTestEntry* entry = nullptr;
  // An entry is reused when its test name contains the header text; a header found in none of them
  // gets a new entry.
  for (const auto& e : integration_test_entries)
    if (e && e->TestName().find(header.text) != std::string::npos) {
      entry = e.get();
      break;
    }
  if (!entry) {
    if (!entry_template || !transform_content_list) return;
    engine::SceneObject* made =
        engine::Instantiate(*entry_template, transform_content_list->transform());
    entry = made ? made->GetComponent<IntegrationTestEntry>() : nullptr;
    if (!entry) {
      // A template without the entry component is of no use here, so the fresh object is removed
      // instead of staying in the list.
      if (made) engine::DestroyImmediate(made);
      return;
    }
    integration_test_entries.emplace_back(entry);
  }
  entry->Init(GetFullText(report));
  if (scrollRect && rt) {
    const float height = rt->rect().height;
    // Position 0 is the bottom. With a height of 800 the limit is 40 / 800 = 0.05. The layout is
    // rebuilt before the jump so that the bottom includes the new text.
    if (height > 0 && scrollRect->verticalNormalizedPosition() <= SCROLL_FOLLOW_DISTANCE / height) {
      RefreshLayout();
      scrollRect->SetVerticalNormalizedPosition(0);
    }
  }
}

void ContentIntegrationTest::UpdateTimer(float seconds_left) {
  if (!update_test_result_state_) return;
  if (seconds_left <= -1) {
    if (status) status->text = ALL_PASSED_TEXT;
    if (ConsoleButton* tab = TabButton()) {
      tab->SetWarningEnabled(false);
      tab->SetHasError(false);
    }
    return;
  }
  if (status) {
    std::string text = TIMER_TEXT;
    text += FormatSeconds(seconds_left);
    status->text = std::move(text);
  }
}

void ContentIntegrationTest::ClearWarningIndicator() {
  // Hides the mark but keeps the error flag.
  if (ConsoleButton* tab = TabButton()) tab->SetWarningEnabled(false);
}

}  // namespace WimoWORKS
