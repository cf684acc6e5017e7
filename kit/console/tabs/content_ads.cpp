/*
 * Follows the start-up of the configuration and the ad services, then lists the ads. Update polls
 * both states and puts the progress in a status line made by Start; once both are ready it removes
 * that line, builds the rows and stops polling. Init also installs two global callbacks through
 * which other code refreshes the privacy text and the last-ad text. They belong to the tab
 * recorded in hooks_owner_, which takes them away when it goes.
 */
#include "kit/console/tabs/content_ads.h"

#include "engine/scene/instantiate.h"
#include "kit/ads/ad_services.h"
#include "kit/console/debug_console.h"
#include "kit/console/tabs/ad_service_data.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"

namespace WimoWORKS {

void ContentAds::Init() {
  // The callbacks hold a Ref instead of a bare pointer, so a call that comes after the tab is gone
  // finds null and does nothing.
  engine::Ref<ContentAds> self = this;
  KitServices::console_update_ads_info = [self] {
    if (ContentAds* c = self.get()) c->UpdateInfo();
  };
  DebugConsole::lastAdInfoWriter = [self](const std::string& text) {
    if (ContentAds* c = self.get()) c->UpdateLastAdInfo(text);
  };
  hooks_owner_ = this;
}

ContentAds::~ContentAds() {
  RemoveHooks();
}

void ContentAds::RemoveHooks() {
  // If a second tab has run Init since, the callbacks are its own, and the older tab must leave
  // them in place.
  if (hooks_owner_ != this) return;
  KitServices::console_update_ads_info = nullptr;
  DebugConsole::lastAdInfoWriter = nullptr;
  hooks_owner_ = nullptr;
}

void ContentAds::OnDestroy() {
  enable_click_.Reset();
  RemoveHooks();
}

void ContentAds::Start() {
  waitingForAppConfig = true;
  if (status_text_template && scroll_panel) {
    engine::SceneObject* line =
        engine::Instantiate(*status_text_template, scroll_panel->transform());
    if (line) loadingAppConfigText = line->GetComponent<engine::Text>();
  }
}

void ContentAds::OnEnable() {
  if (scroll_rect) scroll_rect->SetHorizontalNormalizedPosition(0);
  enable_click_ =
      ScopedConnection::To(enableAdsButton.get(), &engine::Button::onClick, [] { EnableAds(); });
}

void ContentAds::OnDisable() {
  enable_click_.Reset();
}

void ContentAds::SetStatus(const char* text) {
  // The text is compared first because Update asks for the same status on each frame while it
  // waits.
  if (engine::Text* t = loadingAppConfigText.get())
    if (t->text != text) t->text = text;
}

void ContentAds::Update() {
  if (!waitingForAppConfig) return;
  switch (AppConfig::state()) {
    case AppConfig::STATE_LOADING:
      SetStatus("Loading AppConfig...");
      break;
    case AppConfig::STATE_LOADED:
      if (AdServices::state() == AdServices::STATE_ENABLED) {
        if (loadingAppConfigText) engine::Destroy(loadingAppConfigText->gameObject());
        // With the reference emptied, later SetStatus calls find no label and do nothing.
        loadingAppConfigText.reset();
        UpdateInfo();
        GenerateAdServicesData();
        // This ends the polling, so the rows are built once. The other branches leave the flag
        // set, and a disabled or failed state can still turn into a loaded one later.
        waitingForAppConfig = false;
      } else if (AdServices::state() == AdServices::STATE_DISABLED) {
        SetStatus("Ad services are disabled.");
      } else {
        SetStatus("Loading ad services");
      }
      break;
    case AppConfig::STATE_FAILED:
      SetStatus("Failed to load AppConfig.");
      break;
    case AppConfig::STATE_DISABLED:
      SetStatus("AppConfig is disabled.");
      break;
    default:
      break;
  }
}

void ContentAds::UpdateInfo() {
  if (!consentAgeInfo) return;
  std::string text = "Age over kids protection limit: ";
  text += PrivacySettings::age_over_kids_protection_limit ? "True" : "False";
  text += "\nConsent to collect data: ";
  text += PrivacySettings::consent_to_collect_data ? "True" : "False";
  consentAgeInfo->text = std::move(text);
}

void ContentAds::UpdateLastAdInfo(const std::string& text) {
  if (lastAdInfoText) lastAdInfoText->text = text;
}

void ContentAds::EnableAds() {
  // This only requests the state change. While the tab is still waiting, Update picks up the
  // resulting states and moves the status line on.
  AdServices::SetState(AdServices::STATE_LOADING_CONFIG);
}

void ContentAds::GenerateAdServicesData() {
  if (!ad_service_data_template || !scroll_panel) return;
  for (const std::shared_ptr<AdData>& ad : AdServices::unique_ads) {
    engine::SceneObject* copy =
        engine::Instantiate(*ad_service_data_template, scroll_panel->transform());
    if (auto* row = copy ? copy->GetComponent<AdServiceData>() : nullptr) row->Init(ad);
  }
}

}  // namespace WimoWORKS
