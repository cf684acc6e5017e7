/*
 * Ties the scene names of the test ad components to their C++ types and lists, for each, the
 * members that scene and prefab files can fill in. The strings are what those files go by, so
 * renaming a C++ member must leave its string alone.
 */
#include "kit/ads/networks/test_ads/test_ads_types.h"

#include "engine/scene/field_table.h"
#include "kit/ads/networks/test_ads/test_ads_controller.h"
#include "kit/ads/networks/test_ads/test_ads_events.h"
#include "kit/ads/networks/test_ads/test_ads_references.h"

namespace WimoWORKS {

void RegisterTestAdsTypes(engine::ComponentRegistry& registry) {
  using engine::FieldTable;
  registry.Register<TestAdsController>(
      "TestAdsController", FieldTable<TestAdsController>()
                               .Field("test_ad_template", &TestAdsController::test_ad_template)
                               .Field("panelAdSize", &TestAdsController::panelAdSize)
                               .Field("offset", &TestAdsController::offset));
  registry.Register<TestAdsReferences>(
      "TestAdsReferences", FieldTable<TestAdsReferences>()
                               .Field("textAdLocationName", &TestAdsReferences::textAdLocationName)
                               .Field("textAdTypeName", &TestAdsReferences::textAdTypeName));
  // `button_` and `click_` are left out because they are bound at run time.
  registry.Register<TestAdsEvents>(
      "TestAdsEvents", FieldTable<TestAdsEvents>().Field("completed", &TestAdsEvents::completed));
}

}  // namespace WimoWORKS
