#pragma once
// The console's "A/B" tab: the A/B tests of the applied configuration, one
// row each (expanding to their variants), the current assignment, and a
// hand-typed test and variant. An assignment made here replaces the current
// one for every reader of ABTesting and, through saved data, at the next
// start; the state of ABTesting stays as it is.
//
// The rows are built when the configuration is (or becomes) LOADED and again
// at each later LOADED; the subscription to AppConfig::OnStateChanged lasts
// the tab's life. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"
#include "kit/foundation/config/app_config_ab_test.h"

namespace WimoWORKS {

class ABTestGroup;

class ContentAB : public engine::Component {
 public:
  // Authoring time.
  engine::Ref<engine::Text> current_test_id_label_text;
  engine::Ref<engine::Text> current_variant_id_label_text;
  engine::Ref<engine::SceneObject> content;
  std::shared_ptr<engine::Prefab> ab_test_group_template;  // an ABTestGroup
  engine::Ref<engine::InputField> custom_test_input_field;
  engine::Ref<engine::InputField> custom_variant_input_field;
  engine::Ref<engine::Button> custom_test_assign_button;

  std::vector<engine::Ref<ABTestGroup>> ab_test_groups;
  int cached_current_test = 0;
  int cached_current_variant = 0;

  int CurrentTest() const { return cached_current_test; }
  int CurrentVariant() const { return cached_current_variant; }
  // A different id updates the field and its label; the same id does nothing.
  void SetCurrentTest(int value);
  void SetCurrentVariant(int value);

  void InitEntries();
  static void AssignTest(int test_id, int variant_id,
                         const std::optional<std::string>& variant_parameters);
  void OnClickAssignCustomTestButton();
  void OnABTestAssigned(const AppConfigABTest& test, const AppConfigABTestVariant* variant);
  void OnAppConfigStateChanged(int state);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ContentAB"; }

 private:
  ScopedConnection assign_click_;
  ScopedConnection state_changed_;
  std::vector<ScopedConnection> row_links_;
};

}  // namespace WimoWORKS
