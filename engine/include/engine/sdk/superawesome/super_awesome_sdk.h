#pragma once
// The SuperAwesome children's ad SDK as the kit calls it: a global start-up
// call and two ad formats (interstitials and videos), each loaded, tested and
// played by numeric placement id and answering through one callback of
// (placement id, event code). The codes are the SDK's: loaded 0, empty 1,
// failed to load 2, already loaded 3, shown 4, failed to show 5, clicked 6,
// ended 7, closed 8, paused 9, playing 10.
//
// The executable or a test installs an SDK in the slot below; an empty slot
// means the app has no SuperAwesome SDK. Main thread only: calls and
// callbacks alike (a callback may come from inside a call, e.g. Load).

#include <functional>
#include <memory>

namespace engine::sdk::superawesome {

using Callback = std::function<void(int placement_id, int event_code)>;

// One ad format (SAInterstitialAd or SAVideoAd).
class AdFormat {
 public:
  virtual ~AdFormat() = default;
  virtual void SetOrientationPortrait() = 0;
  virtual void SetOrientationLandscape() = 0;
  virtual void SetConfigurationProduction() = 0;
  virtual void DisableTestMode() = 0;
  // Replaces the format's callback; an empty one silences it.
  virtual void SetCallback(Callback callback) = 0;
  virtual void Load(int placement_id) = 0;
  virtual bool HasAdAvailable(int placement_id) = 0;
  virtual void Play(int placement_id) = 0;
};

class VideoFormat : public AdFormat {
 public:
  virtual void EnableCloseButtonWithWarning() = 0;
  virtual void DisableCloseButton() = 0;
};

class SuperAwesomeSdk {
 public:
  virtual ~SuperAwesomeSdk() = default;

  // AwesomeAds.init.
  virtual void InitAwesomeAds(bool logging_enabled) = 0;
  // The formats; they live as long as the SDK.
  virtual AdFormat& Interstitial() = 0;
  virtual VideoFormat& Video() = 0;

  // The installed SDK; null when none is installed.
  static std::shared_ptr<SuperAwesomeSdk> Installed();
  // Installs an SDK; null empties the slot. Main thread, before the kit starts.
  static void Install(std::shared_ptr<SuperAwesomeSdk> sdk);
  // Empties the slot (tests).
  static void Reset() { Install(nullptr); }
};

}  // namespace engine::sdk::superawesome
