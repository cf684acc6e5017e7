#pragma once
// The console's "Stats" tab: the forced-ad timer and the show counters of
// the run (written each frame while the configuration is loaded and the ad
// services are enabled), and a button that shortens the ad timers with the
// simulated test ads, or restores them by reloading the configuration.
// Main thread.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

class ContentStats : public engine::Component {
 public:
  static constexpr int SHORTENED_NEXT_AD_DELAY = 1;            // seconds
  static constexpr double SHORTENED_FORCED_ADS_TIMEOUT = 5.0;  // seconds

  // Authoring time.
  engine::Ref<engine::Text> text_forced_ads_timeout;
  engine::Ref<engine::Text> text_interstitial_show_counter;
  engine::Ref<engine::Text> text_interstitial_video_show_counter;
  engine::Ref<engine::Text> text_rewarded_show_counter;
  engine::Ref<engine::Text> text_total_ads_shown_counter;
  engine::Ref<engine::Text> shortened_timers_text;
  engine::Ref<engine::ScrollRect> scroll_rect;
  // The timer button.
  engine::Ref<engine::Button> shortened_timers_button;

  bool shortened_timers = false;

  void UpdateAdStats();
  void SetInterstitialTimer();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ContentStats"; }

 private:
  ScopedConnection timer_click_;
  std::string line_;
};

}  // namespace WimoWORKS
