#include "kit/console/tabs/console_tab_types.h"

#include "engine/scene/field_table.h"
#include "kit/console/performance/performance_types.h"
#include "kit/console/tabs/content_general.h"
#include "kit/console/tabs/integration_tests/integration_test_types.h"

namespace WimoWORKS {

using engine::FieldTable;

void RegisterConsoleTabTypes(engine::ComponentRegistry& r) {
  RegisterPerformanceTypes(r);
  RegisterIntegrationTestTypes(r);
  using C = ContentGeneral;
  r.Register<C>(
      "ContentGeneral",
      FieldTable<C>()
          .Field("performanceMonitorEnableButton", &C::performanceMonitorEnableButton)
          .Field("performanceMonitorEnableButtonText", &C::performanceMonitorEnableButtonText)
          .Field("buildInfoText", &C::buildInfoText)
          .Field("copyInfoText", &C::copyInfoText)
          .Field("performancePopUp", &C::performancePopUp)
          .Field("hitbox", &C::hitbox)
          .Field("gameSpeedInput", &C::gameSpeedInput)
          .Field("copyInfoButton", &C::copyInfoButton)
          .Field("disablePopUpButton", &C::disablePopUpButton)
          .Field("showHitboxesButton", &C::showHitboxesButton)
          .Field("removeHitboxesButton", &C::removeHitboxesButton)
          .Field("increaseSpeedButton", &C::increaseSpeedButton)
          .Field("decreaseSpeedButton", &C::decreaseSpeedButton)
          .Field("gameSpeedStep", &C::gameSpeedStep));
}

}  // namespace WimoWORKS
