/*
 * Makes the self-test code reachable by name in two separate registries. One function hands the
 * page, entry and controller components to the engine's component registry with their fields; the
 * other fills IntegrationTestRegistry, from which the controller creates the tests that data rows
 * name. The second must run before the controller's Start, because the test list is built there
 * and a class not yet registered gets a placeholder.
 */
#include "kit/console/tabs/integration_tests/integration_test_types.h"

#include "engine/scene/field_table.h"
#include "kit/console/tabs/integration_tests/ad_services_integration_test.h"
#include "kit/console/tabs/integration_tests/advertising_id_integration_test.h"
#include "kit/console/tabs/integration_tests/android_api_level_test.h"
#include "kit/console/tabs/integration_tests/assetvalidation_test.h"
#include "kit/console/tabs/integration_tests/compliant_integration_test.h"
#include "kit/console/tabs/integration_tests/content_integration_test.h"
#include "kit/console/tabs/integration_tests/default_packages_integration_test.h"
#include "kit/console/tabs/integration_tests/dummy_test.h"
#include "kit/console/tabs/integration_tests/firebase_analytics_test.h"
#include "kit/console/tabs/integration_tests/integration_test_controller.h"
#include "kit/console/tabs/integration_tests/integration_test_entry.h"
#include "kit/console/tabs/integration_tests/integration_test_registry.h"
#include "kit/console/tabs/integration_tests/iron_source_test.h"
#include "kit/console/tabs/integration_tests/kidoz_test.h"
#include "kit/console/tabs/integration_tests/singular_test.h"
#include "kit/console/tabs/integration_tests/super_awesome_test.h"
#include "kit/console/tabs/integration_tests/wimo_ads_test.h"
#include "kit/console/tabs/integration_tests/wimo_pulse_test.h"
#include "kit/console/tabs/integration_tests/wimo_works_intro_test.h"

namespace WimoWORKS {

using engine::FieldTable;

// Each field is bound as a string and a member pointer, so renaming a member leaves its string
// unchanged until that is edited too.
void RegisterIntegrationTestTypes(engine::ComponentRegistry& r) {
  {
    using C = ContentIntegrationTest;
    r.Register<C>("ContentIntegrationTest",
                  FieldTable<C>()
                      .Field("transform_content_list", &C::transform_content_list)
                      .Field("entry_template", &C::entry_template)
                      .Field("scrollRect", &C::scrollRect)
                      .Field("rt", &C::rt)
                      .Field("status", &C::status)
                      .Field("pause_button", &C::pause_button)
                      .Field("clear_button", &C::clear_button));
  }
  {
    using C = IntegrationTestEntry;
    r.Register<C>(
        "IntegrationTestEntry",
        FieldTable<C>().Field("button", &C::button).Field("text", &C::text).Field("rt", &C::rt));
  }
  // The empty table exposes no fields, so the countdown begins from the class defaults of 5 and 10
  // seconds.
  r.Register<IntegrationTestController>("IntegrationTestController",
                                        FieldTable<IntegrationTestController>());
}

// The registry adds its prefix, so "KidozTest" is stored as "WimoWORKS.KidozTest", the exact text
// a row's test_class must hold. IntegrationTestRegistry::Reset empties the map, after which this
// has to run again before tests can be created by name.
void RegisterIntegrationTestClasses() {
  using R = IntegrationTestRegistry;
  // These first five are also created directly by BuildTests, so an enabled row naming one of them
  // adds a second instance to the run.
  R::Register<CompliantIntegrationTest>("CompliantIntegrationTest");
  R::Register<DefaultPackagesIntegrationTest>("DefaultPackagesIntegrationTest");
  R::Register<AdServicesIntegrationTest>("AdServicesIntegrationTest");
  R::Register<AdvertisingIDIntegrationTest>("AdvertisingIDIntegrationTest");
  R::Register<AndroidApiLevelTest>("AndroidApiLevelTest");
  R::Register<DummyTest>("DummyTest");
  // Lookup is case-sensitive, so a row must spell this one in lower case as well.
  R::Register<assetvalidationTest>("assetvalidationTest");
  R::Register<FirebaseAnalyticsTest>("FirebaseAnalyticsTest");
  R::Register<WimoWorksIntroTest>("WimoWorksIntroTest");
  R::Register<IronSourceTest>("IronSourceTest");
  R::Register<KidozTest>("KidozTest");
  R::Register<SingularTest>("SingularTest");
  R::Register<SuperAwesomeTest>("SuperAwesomeTest");
  R::Register<WimoAdsTest>("WimoAdsTest");
  R::Register<WimoPulseTest>("WimoPulseTest");
}

}  // namespace WimoWORKS
