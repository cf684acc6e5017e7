/*
 * Displays the ad timer and show counters and switches the timers between short and configured.
 * Start fills the labels with a placeholder, and Update replaces it once the configuration is
 * loaded and the ad services are enabled. If either condition later fails, the last values stay on
 * screen. The lines are put together in the shared buffer line_, which each use overwrites before
 * writing it to a label.
 */
#include "kit/console/tabs/content_stats.h"

#include <charconv>

#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/culture_info.h"

namespace WimoWORKS {

namespace {

constexpr const char* kNotInitialized = "AdServices Not Initialized";

// The labels are offered their text on each updating frame, so an unchanged one is left alone.
void Write(engine::Text* label, const std::string& text) {
  if (label && label->text != text) label->text = text;
}

void WriteCounter(engine::Text* label, std::string& line, const char* prefix, int value) {
  line = prefix;
  // Sixteen characters are enough for a 32-bit value, whose longest form, -2147483648, takes 11.
  char digits[16];
  const auto r = std::to_chars(digits, digits + sizeof digits, value);
  line.append(digits, r.ptr);
  Write(label, line);
}

}  // namespace

void ContentStats::Awake() {
  // The longest placeholder line has 53 characters, 27 of prefix and 26 of message, so it fits
  // without the buffer growing.
  line_.reserve(64);
  timer_click_ = ScopedConnection::To(shortened_timers_button.get(), &engine::Button::onClick,
                                      [this] { SetInterstitialTimer(); });
}

void ContentStats::OnDestroy() {
  timer_click_.Reset();
}

void ContentStats::Start() {
  const struct {
    engine::Text* label;
    const char* prefix;
  } lines[] = {{text_forced_ads_timeout.get(), "Forced Ads Timeout: "},
               {text_interstitial_show_counter.get(), "Interstitials Shown: "},
               {text_interstitial_video_show_counter.get(), "Interstitial Videos Shown: "},
               {text_rewarded_show_counter.get(), "Rewarded Videos Shown: "},
               {text_total_ads_shown_counter.get(), "Total Ads Shown: "}};
  for (const auto& l : lines) {
    line_ = l.prefix;
    line_ += kNotInitialized;
    Write(l.label, line_);
  }
}

void ContentStats::OnEnable() {
  if (scroll_rect) scroll_rect->SetHorizontalNormalizedPosition(0);
}

void ContentStats::Update() {
  if (AppConfig::state() == AppConfig::STATE_LOADED &&
      AdServices::state() == AdServices::STATE_ENABLED)
    UpdateAdStats();
}

void ContentStats::UpdateAdStats() {
  // A timeout of zero or below means that the wait is over, and words take the place of the
  // number.
  if (AdServices::forced_ads_timeout > 0) {
    line_ = "Forced Ads Timeout: ";
    line_ += CultureInfo::CurrentCulture().FormatCustom(AdServices::forced_ads_timeout, ".##");
  } else {
    line_ = "Forced Ads Timeout: Ready To Show";
  }
  Write(text_forced_ads_timeout.get(), line_);
  WriteCounter(text_interstitial_show_counter.get(), line_,
               "Interstitials Shown: ", AdServices::interstitials_shown);
  WriteCounter(text_interstitial_video_show_counter.get(), line_,
               "Interstitial Videos Shown: ", AdServices::interstitial_videos_shown);
  WriteCounter(text_rewarded_show_counter.get(), line_,
               "Rewarded Videos Shown: ", AdServices::rewarded_videos_shown);
  WriteCounter(text_total_ads_shown_counter.get(), line_,
               "Total Ads Shown: ", AdServices::total_shown);
}

void ContentStats::SetInterstitialTimer() {
  // The flag is flipped first, so the branches below act on the new state: the first press
  // shortens, the second restores.
  shortened_timers = !shortened_timers;
  if (shortened_timers) {
    if (shortened_timers_text) shortened_timers_text->text = "Restore Timers";
    AdServices::next_ad_delay = SHORTENED_NEXT_AD_DELAY;
    // The timeout now running is cut to 5 seconds as well, because the shorter delay is a separate
    // value and does not alter it here.
    AdServices::forced_ads_timeout = SHORTENED_FORCED_ADS_TIMEOUT;
    AdServices::SetupTestAds();
  } else {
    if (shortened_timers_text) shortened_timers_text->text = "Shorten Timers";
    // The earlier delay and timeout were not kept, so there is nothing to put back by hand.
    // Restoring relies on the ad services going through their configuration loading again.
    AdServices::SetState(AdServices::STATE_LOADING_CONFIG);
  }
}

}  // namespace WimoWORKS
