#pragma once
// The console's "Ads" tab. While the configuration and the ad services come
// up it shows one status line; the first time it sees a loaded
// configuration with enabled ad services while shown, it builds one row per
// unique ad (once: rows are not rebuilt when the ad services restart). It
// also shows the privacy flags and the last completed ad.
//
// From Init (the console calls it when it creates the tab) until the tab
// goes, the privacy settings' console entry (KitServices) and the console's
// last-ad writer reach this tab. Main thread.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "kit/console/i_console_content.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

class ContentAds : public engine::Component, public IConsoleContent {
 public:
  // Authoring time.
  std::shared_ptr<engine::Prefab> ad_service_data_template;  // an AdServiceData
  std::shared_ptr<engine::Prefab> status_text_template;      // a Text
  engine::Ref<engine::SceneObject> scroll_panel;
  engine::Ref<engine::ScrollRect> scroll_rect;
  engine::Ref<engine::Text> lastAdInfoText;
  engine::Ref<engine::Text> consentAgeInfo;
  engine::Ref<engine::Button> enableAdsButton;

  // Run time.
  engine::Ref<engine::Text> loadingAppConfigText;
  bool waitingForAppConfig = true;

  void UpdateInfo();
  void UpdateLastAdInfo(const std::string& text);
  static void EnableAds();
  void GenerateAdServicesData();

  ContentAds() = default;
  ContentAds(const ContentAds&) = delete;
  ContentAds& operator=(const ContentAds&) = delete;
  // A tab that never woke gets no OnDestroy; its entries go with it here.
  ~ContentAds() override;

  void Init() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ContentAds"; }

 private:
  void SetStatus(const char* text);
  void RemoveHooks();
  ScopedConnection enable_click_;
  // The tab whose entries are installed.
  static inline const ContentAds* hooks_owner_ = nullptr;
};

}  // namespace WimoWORKS
