#pragma once
// The ad services running over one scripted network whose panel placements
// "main_map_panel", "map_panel" and "start_panel" always fill, so a scene
// test reads which panel the game asked for, and every HidePanelAd, from the
// network's call log. A panel closes at once (it holds no screen). The
// mediator's frame step runs on an object kept across scene loads.

#include <memory>
#include <string>

#include "engine/scene/scene_manager.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace game::testing {

class PanelNetwork : public WimoWORKS::testing::ScriptedAdService {
 public:
  explicit PanelNetwork(int id) : ScriptedAdService(id) {}
  void HidePanelAd(bool show_animation) override {
    calls.push_back(std::string("HidePanelAd ") + (show_animation ? "true" : "false"));
  }
  // The calls that start with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
};

class MediatorTicker : public engine::Component {
 public:
  void Update() override { WimoWORKS::AdServices::Update(); }
  const char* TypeName() const override { return "MediatorTicker"; }
};

// Sets the services up and lets the panels load (steps `step_seconds`
// through `step`). Call WimoWORKS::testing::ResetAdsAndAnalytics at the end.
template <typename StepFn>
std::shared_ptr<PanelNetwork> StartPanelAds(StepFn step) {
  using namespace WimoWORKS;
  WimoWORKS::testing::ResetAdsAndAnalytics();
  PrivacySettings::Reset();
  engine::SceneObject* ticker = engine::SceneObject::Create("MediatorTicker");
  ticker->AddComponent<MediatorTicker>();
  engine::DontDestroyOnLoad(ticker);
  if (!AppConfig::settings) AppConfig::settings.emplace();
  AppConfig::settings->ads_enabled = true;
  AppConfig::settings->first_ad_delay = -1;
  AppConfig::settings->next_ad_delay = 0;
  auto network = AdService::Create<PanelNetwork>(7);
  network->default_answer.load_seconds = 0.05;
  network->default_answer.on_screen_seconds = 0;
  AdServices::unintialized_ad_services.push_back(network);
  AppConfigAdNetwork config;
  config.ad_network_id = 7;
  config.title = "Panels";
  config.settings.enabled = true;
  config.settings.allow_no_comp = true;
  AppConfig::ad_networks.push_back(config);
  for (const char* keyword : {"main_map_panel", "map_panel", "start_panel"}) {
    AppConfigAd ad;
    ad.ad_network_id = 7;
    ad.key = keyword;
    ad.type = "panel";
    ad.priority = 1;
    ad.enabled = true;
    AppConfigLocation location;
    location.keyword = keyword;
    location.ad.push_back(ad);
    AppConfig::ads.push_back(location);
  }
  AdServices::Init();
  AppConfig::SetState(AppConfig::STATE_LOADED);
  step(0.5f);
  return network;
}

}  // namespace game::testing
