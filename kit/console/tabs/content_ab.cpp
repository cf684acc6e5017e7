/*
 * Shows the A/B assignment held in ABTesting and lets it be replaced. A loaded configuration makes
 * InitEntries build rows from its tests, and a press in a row comes back through the row's event
 * to OnABTestAssigned. That path and the hand-typed one meet in AssignTest, which writes the
 * ABTesting statics and then saved data. AssignTest leaves the labels alone: Update polls the
 * statics and rewrites a label when its id differs from the cached one.
 */
#include "kit/console/tabs/content_ab.h"

#include <charconv>
#include <string_view>

#include "engine/scene/instantiate.h"
#include "kit/console/tabs/ab_test_group.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace WimoWORKS {

namespace {

// White space here is the space and the codes from tab to carriage return. An empty text counts as
// blank.
bool IsBlank(std::string_view s) {
  for (char c : s)
    if (c != ' ' && (c < '\t' || c > '\r')) return false;
  return true;
}

// A 32-bit integer with optional surrounding white space and sign.
bool ParseInt32(std::string_view s, int* out) {
  while (!s.empty() && IsBlank(s.substr(0, 1))) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.substr(s.size() - 1))) s.remove_suffix(1);
  // from_chars accepts a leading minus but not a plus, so the plus is taken off first: " +7 " is
  // trimmed to "+7" and read as 7.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  // The number must use up the whole text. "12a" stops at the "a" and is refused, and a value
  // beyond 32 bits comes back with an error code.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

void ContentAB::Awake() {
  ab_test_groups.clear();
  assign_click_ = ScopedConnection::To(custom_test_assign_button.get(), &engine::Button::onClick,
                                       [this] { OnClickAssignCustomTestButton(); });
  if (AppConfig::state() == AppConfig::STATE_LOADED) InitEntries();
  // Also when already loaded, so that a later load refreshes the rows.
  state_changed_ = ScopedConnection::To(AppConfig::OnStateChanged,
                                        [this](int state) { OnAppConfigStateChanged(state); });
}

void ContentAB::OnDestroy() {
  assign_click_.Reset();
  state_changed_.Reset();
  row_links_.clear();
}

void ContentAB::SetCurrentTest(int value) {
  // Update calls this with the current id again and again, so the comparison keeps the label from
  // being rewritten while nothing changes.
  if (value == cached_current_test) return;
  cached_current_test = value;
  if (current_test_id_label_text) current_test_id_label_text->text = std::to_string(value);
}

void ContentAB::SetCurrentVariant(int value) {
  if (value == cached_current_variant) return;
  cached_current_variant = value;
  if (current_variant_id_label_text) current_variant_id_label_text->text = std::to_string(value);
}

void ContentAB::Update() {
  SetCurrentTest(ABTesting::test_id);
  SetCurrentVariant(ABTesting::variant_id);
  if (custom_test_assign_button) {
    // The button needs text in both fields, but only blankness is tested here. "abc" enables it,
    // and the click handler is what refuses it.
    const bool filled = custom_test_input_field && custom_variant_input_field &&
                        !IsBlank(custom_test_input_field->text()) &&
                        !IsBlank(custom_variant_input_field->text());
    custom_test_assign_button->interactable = filled;
  }
}

void ContentAB::InitEntries() {
  ab_test_groups.clear();
  // The links to the old rows go before the rows themselves are destroyed.
  row_links_.clear();
  if (engine::SceneObject* holder = content.get()) {
    engine::Transform* t = holder->transform();
    // Counting down keeps the remaining indexes valid even if a destroyed child leaves its parent
    // at once.
    for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
  }
  if (!AppConfig::settings) return;
  if (!ab_test_group_template || !content) return;
  for (const AppConfigABTest& test : AppConfig::settings->ab_tests.tests) {
    engine::SceneObject* copy = engine::Instantiate(*ab_test_group_template, content->transform());
    auto* row = copy ? copy->GetComponent<ABTestGroup>() : nullptr;
    // A copy without an ABTestGroup, or one whose Init returns false, gets no link and no place in
    // the list.
    if (!row || !row->Init(test)) continue;
    row_links_.push_back(
        ScopedConnection::To(row, &ABTestGroup::ABTestAssignedEvent,
                             [this](const AppConfigABTest& t, const AppConfigABTestVariant* v) {
                               OnABTestAssigned(t, v);
                             }));
    ab_test_groups.emplace_back(row);
  }
}

void ContentAB::AssignTest(int test_id, int variant_id,
                           const std::optional<std::string>& variant_parameters) {
  ABTesting::test_id = test_id;
  ABTesting::variant_id = variant_id;
  ABTesting::variant_parameters = variant_parameters;
  SavedData::SetInt(ABTesting::KEY_AB_TEST_ID, test_id);
  SavedData::SetInt(ABTesting::KEY_AB_TEST_VARIANT_ID, variant_id);
  // The store keeps texts only: no parameters are kept as an empty text.
  SavedData::SetString(ABTesting::KEY_AB_TEST_VARIANT_PARAMETERS, variant_parameters.value_or(""));
}

void ContentAB::OnClickAssignCustomTestButton() {
  if (!custom_test_input_field || !custom_variant_input_field) return;
  int test = 0;
  int variant = 0;
  // Both texts must parse before anything changes. With "12" and "x" the method returns here,
  // leaving the fields and the assignment as they were.
  if (!ParseInt32(custom_test_input_field->text(), &test) ||
      !ParseInt32(custom_variant_input_field->text(), &variant))
    return;
  custom_test_input_field->SetText("");
  custom_variant_input_field->SetText("");
  AssignTest(test, variant, std::nullopt);
}

void ContentAB::OnABTestAssigned(const AppConfigABTest& test,
                                 const AppConfigABTestVariant* variant) {
  // A null variant stands for an assignment to the test with variant id 0 and no parameters.
  if (variant)
    AssignTest(test.test_id, variant->variant_id, variant->parameters);
  else
    AssignTest(test.test_id, 0, std::nullopt);
}

void ContentAB::OnAppConfigStateChanged(int state) {
  if (state == AppConfig::STATE_LOADED) InitEntries();
}

}  // namespace WimoWORKS
