// The console's A/B tab on the demo's console prefab.

#include "kit/console/tabs/content_ab.h"

#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"
#include "engine/ui/image.h"
#include "kit/console/tabs/ab_test_group.h"
#include "kit/console/tabs/ab_test_variant_group.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/culture_info.h"

namespace console_test {
namespace {

using WimoWORKS::ABTestGroup;
using WimoWORKS::ABTesting;
using WimoWORKS::AppConfig;
using WimoWORKS::AppConfigABTest;
using WimoWORKS::ContentAB;
using WimoWORKS::SavedData;

// Variant ids start at 1 and the parameters carry the same number, so AbTest(12, 0.125, "DE", 3)
// holds {1, "p1"}, {2, "p2"} and {3, "p3"}; the entry at index 2 is variant 3. With variants at 0
// the loop does not run and the list stays empty. The percentage is a fraction: 0.125 is shown as
// 12.50%.
AppConfigABTest AbTest(int id, double percentage, const char* countries, int variants) {
  AppConfigABTest t;
  t.test_id = id;
  t.percentage = percentage;
  t.enabled_countries = countries;
  for (int v = 1; v <= variants; ++v) {
    std::string parameters = "p";
    parameters += std::to_string(v);
    t.variants.push_back({v, parameters});
  }
  return t;
}

// The configuration and the current assignment are statics of AppConfig and ABTesting, so they
// outlive a test and are reset on both sides of each one. The helpers split the work: Configure
// stores tests, a call to AppConfig::SetState announces them, and OpenAB brings up the tab that
// shows them.
class ContentABTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    AppConfig::Reset();
    ABTesting::Reset();
  }
  // The culture is reset here as well because a test switches it to de-DE; left in place, it would
  // change how later tests format percentages.
  void TearDown() override {
    ConsoleTest::TearDown();
    AppConfig::Reset();
    ABTesting::Reset();
    WimoWORKS::CultureInfo::Reset();
  }
  // Replaces the whole settings object, so no test from an earlier configuration remains in the
  // list. It does not touch the state: the caller still has to move AppConfig to STATE_LOADED for
  // the tab to take the new tests.
  static void Configure(std::vector<AppConfigABTest> tests) {
    AppConfig::settings.emplace();
    AppConfig::settings->ab_tests.tests = std::move(tests);
  }
  // The cast gives null when the frame's content is of another type, which is why callers assert
  // the pointer before using it.
  static ContentAB* Tab() { return dynamic_cast<ContentAB*>(Frame()->content_ab.get()); }
  // The console, open on the A/B tab.
  ContentAB* OpenAB() {
    if (!Open()) return nullptr;
    ContentAB* tab = Tab();
    if (tab) Frame()->ShowCustomTab(tab->gameObject());
    // The tab gets one frame after it is shown, so callers see it after its first update.
    Step();
    return tab;
  }
  // Counts only children that are still alive, because a row that has been destroyed can remain
  // attached for a while and would otherwise be counted.
  static int LiveRows(ContentAB* tab) {
    int n = 0;
    engine::Transform* t = tab->content->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (t->GetChild(i)->gameObject()->IsAlive()) ++n;
    return n;
  }
  static std::string Label(ABTestGroup* row) { return row->text_label->text; }
};

TEST_F(ContentABTest, RowsAreFilledWhenTheConfigurationArrivesAndRebuiltAtALaterLoad) {
  ContentAB* tab = OpenAB();
  ASSERT_TRUE(tab);
  EXPECT_EQ(LiveRows(tab), 0);  // the template's own children are gone after the first frame

  Configure({AbTest(12, 0.125, "DE;FR", 3), AbTest(5, 1, "ALL", 0)});
  AppConfig::SetState(AppConfig::STATE_LOADED);
  // The rows are looked for one frame after the state change, not directly after SetState.
  Step();
  ASSERT_EQ(tab->ab_test_groups.size(), 2u);
  ABTestGroup* first = tab->ab_test_groups[0].get();
  ABTestGroup* second = tab->ab_test_groups[1].get();
  EXPECT_EQ(Label(first), "Test 12: 12.50% of players in 'DE;FR', 3 variants");
  EXPECT_EQ(Label(second), "Test 5: 100.00% of players in 'ALL', 0 variants");
  EXPECT_EQ(first->ab_test_variant_groups.size(), 3u);
  EXPECT_TRUE(first->initialized);
  // A test without variants is assigned as a whole.
  EXPECT_TRUE(first->expand_button->gameObject()->activeSelf());
  EXPECT_FALSE(first->assign_test_button->gameObject()->activeSelf());
  EXPECT_FALSE(second->expand_button->gameObject()->activeSelf());
  EXPECT_TRUE(second->assign_test_button->gameObject()->activeSelf());
  // A second Init with a different test returns the same row and must not alter it; the label
  // still names test 5, not 99.
  EXPECT_EQ(second->Init(AbTest(99, 0, "", 1)), second);  // set up once
  EXPECT_EQ(Label(second), "Test 5: 100.00% of players in 'ALL', 0 variants");

  WimoWORKS::CultureInfo::SetCurrentCulture("de-DE");
  // The state passes through loading and back to loaded with no frame in between. A tab that only
  // compared the state once a frame would see "loaded" both times and miss the new configuration.
  AppConfig::SetState(AppConfig::STATE_LOADING);
  Configure({AbTest(7, 0.5, "US", 1)});
  AppConfig::SetState(AppConfig::STATE_LOADED);
  Step();
  ASSERT_EQ(tab->ab_test_groups.size(), 1u);
  EXPECT_EQ(LiveRows(tab), 1);
  // German formatting uses a decimal comma and a no-break space before the percent sign, so 0.5
  // becomes "50,00", that space and "%".
  EXPECT_EQ(Label(tab->ab_test_groups[0].get()),
            "Test 7: 50,00\u00A0% of players in 'US', 1 variants");
}

// Here the loaded state is set before the console exists, so the tab sees no change of state and
// has to read the configuration that is already there.
TEST_F(ContentABTest, AConfigurationAlreadyLoadedFillsTheTabWhenItOpens) {
  Configure({AbTest(3, 0.25, "ALL", 2)});
  AppConfig::SetState(AppConfig::STATE_LOADED);
  ContentAB* tab = OpenAB();
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->ab_test_groups.size(), 1u);
  // Without A/B tests the rows go and none come.
  AppConfig::SetState(AppConfig::STATE_LOADING);
  // A freshly made settings object has no A/B tests, so this load must remove the two-variant
  // test's row without adding another.
  AppConfig::settings.emplace();
  AppConfig::SetState(AppConfig::STATE_LOADED);
  Step();
  EXPECT_TRUE(tab->ab_test_groups.empty());
  EXPECT_EQ(LiveRows(tab), 0);
}

TEST_F(ContentABTest, ExpandingShowsTheVariantsAndAVariantRowAssignsItsVariant) {
  Configure({AbTest(12, 0.125, "DE", 3)});
  AppConfig::SetState(AppConfig::STATE_LOADED);
  ContentAB* tab = OpenAB();
  ASSERT_TRUE(tab);
  // at() throws on a missing row, which fails the test instead of reading past the end.
  ABTestGroup* row = tab->ab_test_groups.at(0).get();
  EXPECT_FALSE(row->expanded_group_object->activeSelf());
  EXPECT_EQ(tab->current_test_id_label_text->text, "none");  // authored text while the id is 0

  row->expand_button->onClick.Invoke();
  EXPECT_TRUE(row->expanded_group_object->activeSelf());
  EXPECT_EQ(row->expand_button_text->text, "-");
  // The image pointer is kept so that the same button can be checked twice: grey while the row is
  // expanded, white again once it is collapsed.
  auto* image = row->expand_button->gameObject()->GetComponent<engine::Image>();
  EXPECT_EQ(image->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  Step();
  auto* variant = row->ab_test_variant_groups.at(2).get();
  EXPECT_EQ(variant->label_text->text, "Variant 3");

  // Assigning a variant by hand must leave the state of ABTesting as it was, so the value is taken
  // before the click.
  const int state = ABTesting::state();
  variant->assign_button->onClick.Invoke();
  EXPECT_EQ(ABTesting::test_id, 12);
  EXPECT_EQ(ABTesting::variant_id, 3);
  EXPECT_EQ(ABTesting::variant_parameters, std::optional<std::string>("p3"));
  EXPECT_EQ(ABTesting::state(), state);
  // The assignment goes to the saved data as well as to the statics, under three separate keys.
  EXPECT_EQ(SavedData::GetInt(ABTesting::KEY_AB_TEST_ID, 0), 12);
  EXPECT_EQ(SavedData::GetInt(ABTesting::KEY_AB_TEST_VARIANT_ID, 0), 3);
  EXPECT_EQ(SavedData::GetString(ABTesting::KEY_AB_TEST_VARIANT_PARAMETERS, ""), "p3");
  // The tab's labels pick up the new ids on a frame, while the statics above have already changed
  // within the click.
  Step();
  EXPECT_EQ(tab->current_test_id_label_text->text, "12");
  EXPECT_EQ(tab->current_variant_id_label_text->text, "3");

  row->expand_button->onClick.Invoke();
  EXPECT_FALSE(row->expanded_group_object->activeSelf());
  EXPECT_EQ(row->expand_button_text->text, "+");
  EXPECT_EQ(image->color, engine::Color::white());
}

TEST_F(ContentABTest, ATestWithoutVariantsIsAssignedWithVariantZeroAndNoParameters) {
  Configure({AbTest(5, 1, "ALL", 0)});
  AppConfig::SetState(AppConfig::STATE_LOADED);
  ContentAB* tab = OpenAB();
  ASSERT_TRUE(tab);
  // Starts from another assignment with parameters, so the click has to replace the ids 1 and 9
  // and also clear "old"; without this, the check for absent parameters would pass even if nothing
  // cleared them.
  ContentAB::AssignTest(1, 9, "old");
  tab->ab_test_groups.at(0)->assign_test_button->onClick.Invoke();
  EXPECT_EQ(ABTesting::test_id, 5);
  EXPECT_EQ(ABTesting::variant_id, 0);
  EXPECT_FALSE(ABTesting::variant_parameters.has_value());
  EXPECT_EQ(SavedData::GetInt(ABTesting::KEY_AB_TEST_ID, 0), 5);
  // The fallbacks -1 and "x" differ from the expected values, so a key that was never written
  // fails the check.
  EXPECT_EQ(SavedData::GetInt(ABTesting::KEY_AB_TEST_VARIANT_ID, -1), 0);
  EXPECT_EQ(SavedData::GetString(ABTesting::KEY_AB_TEST_VARIANT_PARAMETERS, "x"), "");
}

TEST_F(ContentABTest, CustomFieldsAssignTwoIntegersAndIgnoreAnythingElse) {
  ContentAB* tab = OpenAB();
  ASSERT_TRUE(tab);
  // The button asks only for text that is not blank in both fields; whether the text is a number
  // is decided on the click. So "7" with "a" enables the button but assigns nothing, and so does
  // 99999999999, which is too large for a 32-bit integer.
  const struct {
    const char* test;
    const char* variant;
    bool interactable;
    bool assigned;
  } cases[] = {
      {"7", "a", true, false},   {"", "2", false, false},           {"  ", "2", false, false},
      {"7", "\t", false, false}, {"99999999999", "2", true, false}, {"7", "2", true, true},
  };
  for (const auto& c : cases) {
    // Every case starts from assignment 1/1, so a refused input is recognised by the test id still
    // being 1.
    ContentAB::AssignTest(1, 1, "keep");
    tab->custom_test_input_field->SetText(c.test);
    tab->custom_variant_input_field->SetText(c.variant);
    Step();
    EXPECT_EQ(tab->custom_test_assign_button->interactable, c.interactable)
        << c.test << "/" << c.variant;
    // The handler is called directly, which also tries the inputs for which the button is not
    // interactable.
    tab->OnClickAssignCustomTestButton();
    if (c.assigned) {
      EXPECT_EQ(ABTesting::test_id, 7);
      EXPECT_EQ(ABTesting::variant_id, 2);
      EXPECT_FALSE(ABTesting::variant_parameters.has_value());
      EXPECT_EQ(SavedData::GetInt(ABTesting::KEY_AB_TEST_ID, 0), 7);
      // The fields are emptied only after a successful assignment; refused text stays where it was
      // typed.
      EXPECT_EQ(tab->custom_test_input_field->text(), "");
      EXPECT_EQ(tab->custom_variant_input_field->text(), "");
    } else {
      EXPECT_EQ(ABTesting::test_id, 1) << c.test << "/" << c.variant;
      EXPECT_EQ(tab->custom_test_input_field->text(), c.test);
      EXPECT_EQ(tab->custom_variant_input_field->text(), c.variant);
    }
  }
}

TEST_F(ContentABTest, LabelsChangeOnlyWithTheIds) {
  ContentAB* tab = OpenAB();
  ASSERT_TRUE(tab);
  // The label is overwritten with a marker that the tab would not write itself. If the marker
  // survives a frame, the tab did not rewrite that label.
  tab->current_variant_id_label_text->text = "marked";
  ABTesting::test_id = 4;
  Step();
  EXPECT_EQ(tab->current_test_id_label_text->text, "4");
  EXPECT_EQ(tab->current_variant_id_label_text->text, "marked");  // the variant id is still 0
  tab->current_test_id_label_text->text = "marked";
  Step();
  EXPECT_EQ(tab->current_test_id_label_text->text, "marked");
  // Going back to 0 is a change like any other and writes "0"; the authored "none" does not
  // return.
  ABTesting::test_id = 0;
  Step();
  EXPECT_EQ(tab->current_test_id_label_text->text, "0");
}

}  // namespace
}  // namespace console_test
