#pragma once
// One loadable ad of one network (unique per network id, key and type): its
// load state, load time, retry back-off and attempt limit. Main thread.

#include <memory>
#include <string>

namespace WimoWORKS {

class AdLocation;
class AdService;

class AdData {
 public:
  static constexpr int DEFAULT_TIMEOUT_LENGHT = 3;  // seconds, the first retry wait
  static constexpr double LOAD_TIMEOUT_SECONDS = 10;

  static constexpr int STATE_EMPTY = 0;
  static constexpr int STATE_LOADING = 1;
  static constexpr int STATE_LOADED = 2;

  static constexpr const char* TYPE_INTERSTITIAL = "interstitial";
  static constexpr const char* TYPE_INTERSTITIAL_VIDEO = "interstitial_video";
  static constexpr const char* TYPE_STATIC = "static";
  static constexpr const char* TYPE_VIDEO = "video";  // the rewarded video
  static constexpr const char* TYPE_BANNER = "banner";
  static constexpr const char* TYPE_MORE_APPS = "more_apps";
  static constexpr const char* TYPE_PANEL = "panel";
  static constexpr const char* TYPE_PLAYABLE = "playable";
  static constexpr const char* TYPE_IN_GAME = "in_game";

  AdData(int ad_network_id, std::string key, std::string key_no_comp, std::string type,
         std::weak_ptr<AdLocation> ad_location);

  // The placement that last referenced this ad (not owned; placements are
  // kept by the ad services).
  std::weak_ptr<AdLocation> ad_location;
  // The bound adapter (not owned; adapters live for the whole run).
  AdService* ad_service = nullptr;
  int ad_network_id = 0;
  int state = STATE_EMPTY;
  bool is_ad_cached = false;  // set once, never cleared
  // While EMPTY: the wait before the next attempt; while LOADING: the time
  // left before the load counts as failed. Seconds.
  double preload_timeout = 0;
  int load_time = 0;  // ms, of the last load, success or failure
  std::string key;
  std::string key_no_comp;
  std::string type;
  int max_attempts = -1;  // negative: unlimited
  int attempt = 0;        // failed attempts; -1 right after a success
  double load_start = 0;  // real-time clock seconds when the load started

  int LoadTimeInMS() const { return load_time; }
  // Binds the adapter and copies its attempt limit for this type.
  void SetAdService(AdService* service);
  // The bound adapter's limit for this ad's type; other types keep theirs.
  void SetMaxAttempts();
  void SetStartedLoading();
  void SetLoaded();
  void SetCached();
  void SetEmpty();
  void SetFailedToLoad();
  bool CanLoadAd() const;
  void UpdateAdLocation(std::weak_ptr<AdLocation> location);

  // 0 for iteration 0 or less, else 3 * 2^(iteration - 1) seconds, saturating
  // at the largest int.
  static int GetTimeoutLenght(int iteration);

 private:
  int MillisecondsSinceLoadStart() const;
};

}  // namespace WimoWORKS
