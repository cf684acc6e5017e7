#pragma once
// The SuperAwesome adapter (ad network 3) for interstitials and rewarded
// videos. An ad record's key is a list of numeric placement ids separated by
// ';' (the record's `key` for a child, `key_no_comp` for an older user): a
// load picks one at random, a show takes the first one with an ad ready.
// Without an app key or an installed SDK it stays disabled.
//
// Main thread: the SDK's callbacks are handled as they come, without locks.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/superawesome/super_awesome_sdk.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/networks/superawesome/sa_event.h"

namespace WimoWORKS {

class SuperAwesomeWrapper : public AdService {
 public:
  SuperAwesomeWrapper();
  ~SuperAwesomeWrapper() override;

  // Creates the adapter and appends it to the mediator's adapters to start;
  // returns it.
  static std::shared_ptr<SuperAwesomeWrapper> RegisterAdService();
  // Names this adapter and its SDK (present while installed) for the self-tests.
  static void RegisterClasses();

  void SetData(const AppConfigAdNetwork& network) override;
  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& prefs) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;

  // A random entry of the record's id list; throws std::out_of_range for an
  // empty list.
  int SelectKeyForLoad(const AdData& ad) const;
  // The first id of the list with an ad ready in the SDK; 0 when none is.
  int SelectKeyForShow(const AdData& ad) const;
  // Each piece parsed as a signed decimal int; a piece that does not parse
  // is 0. No array gives an empty list.
  static std::vector<int> ParseStringArrToIntArr(const std::vector<std::string>* pieces);
  // The record's id list: its id text split on every ';', empty pieces kept;
  // an absent (empty) text gives an empty list.
  static std::vector<int> PlacementIds(const AdData& ad);
  // The id text of the user's age class: `key` for a child, else `key_no_comp`.
  static const std::string& PlacementIdText(const AdData& ad);

  std::optional<ImpressionData> GetAdImpression(const std::string& ad_type) const;
  // The load report of the first record whose id text holds the id's digits.
  void TrackWimopulseAdLoadEvent(int placement_id, const std::string& loadFailReason);

  void InterstitialEvent(int placement_id, SAEvent event);
  void RewardedVideoEvent(int placement_id, SAEvent event);

  bool completed = false;
  std::string app_key;
  std::weak_ptr<AdLocation> intLocation;

 private:
  std::shared_ptr<engine::sdk::superawesome::SuperAwesomeSdk> sdk_;
};

}  // namespace WimoWORKS
