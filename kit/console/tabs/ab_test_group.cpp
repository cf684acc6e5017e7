/*
 * Builds one A/B test row: label, expandable list of variant rows, and buttons. Create clears the
 * holder and wires the buttons once, from Awake or Init, whichever runs first; Init then fills the
 * label and adds a row per variant. A click on a variant row travels through its event to
 * OnABTestVariantAssigned, which raises ABTestAssignedEvent with the test and that variant. The
 * whole-test button raises the same event with a null variant.
 */
#include "kit/console/tabs/ab_test_group.h"

#include <string>

#include "engine/scene/instantiate.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"
#include "kit/console/tabs/ab_test_variant_group.h"
#include "kit/console/tabs/label_template.h"
#include "kit/foundation/culture_info.h"

namespace WimoWORKS {

void ABTestGroup::Awake() {
  Create();
}

// A row made under a hidden parent is set up before it wakes, so the first
// of the two does this.
void ABTestGroup::Create() {
  if (created_) return;
  // Set before the work, so that an Awake arriving after Init does not destroy the variant rows
  // Init has just built.
  created_ = true;
  ab_test_variant_groups.clear();
  if (engine::SceneObject* holder = expanded_group_object.get()) {
    engine::Transform* t = holder->transform();
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
    holder->SetActive(false);
  }
  expand_click_ = ScopedConnection::To(expand_button.get(), &engine::Button::onClick,
                                       [this] { OnClickExpandButton(); });
  assign_click_ = ScopedConnection::To(assign_test_button.get(), &engine::Button::onClick,
                                       [this] { OnClickAssignTest(); });
}

void ABTestGroup::OnDestroy() {
  expand_click_.Reset();
  assign_click_.Reset();
  // Dropping the links removes this row's handlers from the variant rows, since those handlers
  // capture this.
  variant_links_.clear();
}

ABTestGroup* ABTestGroup::Init(const AppConfigABTest& test) {
  if (initialized) return this;
  // Must come before the rows are made, because it empties the holder and the row list.
  Create();
  ab_test = test;
  if (engine::Text* label = text_label.get()) {
    std::string text = label->text;
    ReplaceAll(text, TEMPLATE_TEST_ID, std::to_string(test.test_id));
    ReplaceAll(text, TEMPLATE_TEST_COUNTRIES, test.enabled_countries);
    ReplaceAll(text, TEMPLATE_TEST_PERCENTAGE,
               CultureInfo::CurrentCulture().FormatPercent(test.percentage, 2));
    // The configuration reader gives a missing variant list as an empty one.
    ReplaceAll(text, TEMPLATE_TEST_VARIANT_COUNT, std::to_string(test.variants.size()));
    label->text = std::move(text);
  }
  engine::Transform* holder = expanded_group_object ? expanded_group_object->transform() : nullptr;
  if (ab_test_variant_group_template && holder) {
    for (const AppConfigABTestVariant& variant : ab_test.variants) {
      engine::SceneObject* copy = engine::Instantiate(*ab_test_variant_group_template, holder);
      auto* row = copy ? copy->GetComponent<ABTestVariantGroup>() : nullptr;
      // A template without an ABTestVariantGroup leaves its copy in the holder but gets no link or
      // list entry.
      if (!row) continue;
      // A row of an inactive holder wakes later; wire it now.
      row->Init(variant);
      variant_links_.push_back(ScopedConnection::To(
          row, &ABTestVariantGroup::ABTestVariantAssignedEvent,
          [this](const AppConfigABTestVariant& v) { OnABTestVariantAssigned(v); }));
      ab_test_variant_groups.emplace_back(row);
    }
  }
  // Without variants there is nothing to expand, so the whole-test button takes over; otherwise
  // both buttons keep their authored visibility.
  if (ab_test.variants.empty()) {
    if (expand_button) expand_button->gameObject()->SetActive(false);
    if (assign_test_button) assign_test_button->gameObject()->SetActive(true);
  }
  initialized = true;
  return this;
}

void ABTestGroup::SetEntryExpanded(bool value) {
  if (value == entryExpanded) return;
  entryExpanded = value;
  OnEntryExpandedStateChanged(value);
}

// Applies the look only and does not store the state, so callers set entryExpanded first.
void ABTestGroup::OnEntryExpandedStateChanged(bool expanded) {
  if (expand_button)
    if (auto* image = expand_button->gameObject()->GetComponent<engine::Image>())
      image->color = expanded ? kExpandedColor : kCollapsedColor;
  if (expand_button_text) expand_button_text->text.assign(1, expanded ? '-' : '+');
  if (expanded_group_object) expanded_group_object->SetActive(expanded);
  // Showing or hiding the variant rows changes this row's height, so the parent list is laid out
  // again.
  if (engine::Transform* parent = transform()->parent())
    if (auto* layout = parent->gameObject()->GetComponent<engine::VerticalLayoutGroup>())
      layout->SetLayout();
}

void ABTestGroup::OnClickExpandButton() {
  entryExpanded = !entryExpanded;
  OnEntryExpandedStateChanged(entryExpanded);
}

void ABTestGroup::OnClickAssignTest() {
  ABTestAssignedEvent.Invoke(ab_test, nullptr);
}

void ABTestGroup::OnABTestVariantAssigned(const AppConfigABTestVariant& variant) {
  // The pointer refers to the variant passed in by the row; a handler that needs it after the call
  // should copy the value.
  ABTestAssignedEvent.Invoke(ab_test, &variant);
}

}  // namespace WimoWORKS
