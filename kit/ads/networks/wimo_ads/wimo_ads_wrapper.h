#pragma once
// The own ad network as an adapter of the ad services (service id 17): the
// mediator's calls become operations of the WimoAds facade, the remote
// configuration's own-network settings are pushed into the client, and the
// client's events become the base class's ad bookkeeping, TrackEvent reports
// and the analytics client's load reports. Init also installs the network's
// developer console tab (looked for 5 times, 1 s apart).
//
// Init fails with an exception when the facade has no instance or its native
// library cannot be reached; the mediator logs it and leaves the adapter out.
// Main thread.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"
#include "engine/scene/resource_request.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/networks/wimo_ads/conversion_model.h"
#include "kit/ads/networks/wimo_ads/handler_list.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_event.h"

namespace WimoWORKS::Ads {

class WimoAds;

class WimoAdsWrapper : public AdService {
 public:
  static constexpr const char* CONSOLE_TAB_NAME = "WimoAds";
  static constexpr const char* CONSOLE_TAB_TEMPLATE = "Prefabs/DebugConsole_ContentWimoAds";
  static constexpr int CONSOLE_TAB_TRIES = 5;
  static constexpr double CONSOLE_TAB_RETRY_SECONDS = 1.0;

  // Raised with the client's model when it reports a new one.
  static inline engine::Event<std::shared_ptr<ConversionModel>> ConversionModelUpdatedEvent;
  // The shared-data suite name; nothing in the kit writes it.
  static inline std::string shared_data_name;

  bool completed = false;
  // Per ad type, the record last handed to LoadAd.
  std::map<std::string, std::shared_ptr<AdData>> lastAdData;
  // Console lookups the tab loader made so far.
  int console_tab_lookups = 0;

  // The start-up hook: one adapter into the ad services' adapters to start.
  static void RegisterAdService();
  // Enters the adapter's and the facade's classes into ClassLookup (the
  // facade while the native library's Java class is registered).
  static void RegisterClasses();

  WimoAdsWrapper();
  ~WimoAdsWrapper() override;

  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& preferences) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;
  void HidePanelAd(bool show_animation) override;
  void Update() override;

  // Forgets the class-wide values (tests).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  struct Subscription {
    HandlerList<const WimoAdsEvent&>* event;
    uint64_t handle;
  };
  static WimoAds& Facade();
  void SubscribeHandlers();
  void TrackWimopulseAdLoadEvent(const std::string& type, const std::string& reason);
  std::optional<ImpressionData> GetImpressionData(const std::string& type) const;
  void Track(const char* event, const std::string& type,
             const std::optional<ImpressionData>& impression = std::nullopt);
  void ErrorRule(const WimoAdsEvent& e);
  void AddDebugConsoleTab(int tries);

  std::vector<Subscription> subscriptions_;
  std::shared_ptr<engine::ResourceRequest> tab_request_;
  // Dropped with the adapter: the console tab loader holds it weakly.
  std::shared_ptr<WimoAdsWrapper*> self_ = std::make_shared<WimoAdsWrapper*>(this);
};

}  // namespace WimoWORKS::Ads
