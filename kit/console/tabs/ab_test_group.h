#pragma once
// One test row of the A/B tab. Its label's authored text holds the
// placeholders below; the row expands to one variant row per variant, and a
// test without variants is assigned as a whole from its own button.
// Main thread.

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"
#include "kit/foundation/config/app_config_ab_test.h"

namespace WimoWORKS {

class ABTestVariantGroup;

class ABTestGroup : public engine::Component {
 public:
  static constexpr const char* TEMPLATE_TEST_ID = "{TEST_ID}";
  static constexpr const char* TEMPLATE_TEST_COUNTRIES = "{TEST_COUNTRIES}";
  static constexpr const char* TEMPLATE_TEST_PERCENTAGE = "{TEST_PERCENTAGE}";
  static constexpr const char* TEMPLATE_TEST_VARIANT_COUNT = "{TEST_VARIANT_COUNT}";
  static constexpr engine::Color kExpandedColor{0.5f, 0.5f, 0.5f, 1};
  static constexpr engine::Color kCollapsedColor{1, 1, 1, 1};

  // The test, and the variant (null for the whole test).
  engine::Event<const AppConfigABTest&, const AppConfigABTestVariant*> ABTestAssignedEvent;

  // Authoring time.
  std::shared_ptr<engine::Prefab> ab_test_variant_group_template;  // an ABTestVariantGroup
  engine::Ref<engine::SceneObject> expanded_group_object;
  engine::Ref<engine::Button> expand_button;
  engine::Ref<engine::Button> assign_test_button;
  engine::Ref<engine::Text> expand_button_text;
  engine::Ref<engine::Text> text_label;

  std::vector<engine::Ref<ABTestVariantGroup>> ab_test_variant_groups;
  AppConfigABTest ab_test;
  bool entryExpanded = false;
  bool initialized = false;

  // Fills the label and builds the variant rows; this row, or null when it
  // cannot be set up. A row already set up returns itself unchanged.
  ABTestGroup* Init(const AppConfigABTest& test);
  bool EntryExpanded() const { return entryExpanded; }
  void SetEntryExpanded(bool value);
  void OnEntryExpandedStateChanged(bool expanded);
  void OnClickExpandButton();
  void OnClickAssignTest();
  void OnABTestVariantAssigned(const AppConfigABTestVariant& variant);

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ABTestGroup"; }

 private:
  void Create();
  bool created_ = false;
  ScopedConnection expand_click_;
  ScopedConnection assign_click_;
  std::vector<ScopedConnection> variant_links_;
};

}  // namespace WimoWORKS
