/*
 * Drives the start panel ad through three states. Start moves a disabled controller to waiting and
 * tries at once, Update repeats Show while it waits, and Show moves on to showing as soon as the
 * ad services can show the ad. Hide returns it to disabled, where Update does nothing.
 */
#include "kit/ads/in_game_ads/panel_ad_controller.h"

#include <exception>
#include <string>

#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/wimo_logger.h"

using WimoWORKS::AdLocation;
using WimoWORKS::AdServices;

void PanelAdController::Start() {
  // With autoShow off the state stays as loaded; when that is disabled, nothing is shown until
  // Show is called.
  if (autoShow && state == STATE_DISABLED) {
    state = STATE_WAITING;
    Show();
  }
  // Replaces the loaded printLogs, but only after the first Show, which still logs by the loaded
  // value.
  printLogs = WimoWORKS::SDKDebug::IsServiceInTestMode(WimoWORKS::SDKDebug::ServiceName::WimoAds);
}

void PanelAdController::Update() {
  if (state == STATE_WAITING) Show();
}

void PanelAdController::OnDestroy() {
  if (autoClose) Hide();
}

void PanelAdController::Show() {
  if (printLogs) WimoWORKS::Logging::WimoLogger::Log("PanelAdController.Show");
  if (state == STATE_SHOWING) return;
  if (AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL)) {
    AdServices::ShowAd(AdLocation::KEYWORD_START_PANEL);
    state = STATE_SHOWING;
  } else {
    state = STATE_WAITING;
  }
}

void PanelAdController::Hide() {
  if (printLogs) WimoWORKS::Logging::WimoLogger::Log("PanelAdController.Hide");
  try {
    AdServices::HidePanelAd(animationOnClose);
  } catch (const std::exception& e) {
    // At quit the networks may be gone before the scene: nothing is left to hide.
    WimoWORKS::Logging::WimoLogger::LogWarning(std::string("PanelAdController.Hide: ") + e.what());
  }
  // Reached after a caught failure too, so the controller never stays in showing; a later Show
  // call can ask again.
  state = STATE_DISABLED;
}

engine::FieldTable<PanelAdController> PanelAdController::Fields() {
  return engine::FieldTable<PanelAdController>()
      .Field("animationOnClose", &PanelAdController::animationOnClose)
      .Field("autoShow", &PanelAdController::autoShow)
      .Field("autoClose", &PanelAdController::autoClose)
      .Field("state", &PanelAdController::state)
      .Field("printLogs", &PanelAdController::printLogs);
}
