/*
 * Holds the settings as one wide record of plain values, with a few nested records for priorities,
 * A/B tests and impression rates. The initialisers give each member its value before reading, and
 * Fields then pairs every member with a JSON key, so the same list describes the record for
 * reading and for writing. Nothing here checks ranges or relations between members: a switch, its
 * limit and its key are independent values, and the code that uses them has to combine them.
 */
#pragma once
// The settings block of the configuration: switches, keys, timers and the
// A/B tests. Fields keep the document's key names; the initialisers are the
// defaults a document without the key leaves in place.

#include <string>
#include <vector>

#include "kit/foundation/config/app_config_ab_tests.h"
#include "kit/foundation/config/app_config_ad_priorities.h"
#include "kit/foundation/config/app_config_settings_ad_impression_rate_by_network.h"
#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

// A new setting needs two edits, the member with its default and a line in Fields. Without the
// second the code still compiles, but the member keeps its default and is missing from the written
// document.
struct AppConfigSettings {
  // Empty when the document names no campaigns, so users of the list must cope with having no
  // first element.
  std::vector<AppConfigAdPriorities> ad_priorities;
  // A nested record rather than a list: it has its own enabled_countries next to the tests, and
  // each test has another one.
  AppConfigABTests ab_tests;
  std::vector<AppConfigSettingsAdImpressionRateByNetwork> ad_rates_by_ad_network;
  std::string adjust_app_token;
  bool wimo_ads_debug_enabled = false;
  // The integer type carries no unit for these timeouts. Zero is also the value left by an absent
  // key, so a reader cannot tell "not configured" from an explicit 0.
  int wimo_ads_cache_idle_timeout = 0;
  int wimo_ads_cache_failed_timeout = 0;
  int wimo_ads_cache_handle_timeout = 0;
  int wimo_ads_connection_timeout = 0;
  std::string wimo_ads_vast_url;
  std::string wimo_ads_get_vast_url;
  int wimo_ads_cache_static_limit = 0;
  int wimo_ads_cache_video_limit = 0;
  int wimo_ads_cache_panel_limit = 0;
  bool wimo_ads_auto_cache_static_enabled = false;
  bool wimo_ads_auto_cache_video_enabled = false;
  bool wimo_ads_auto_cache_panel_enabled = false;
  std::string wimo_ads_install_tracking_url;
  bool wimo_ads_closable_video_enabled = false;
  int wimo_ads_video_interstitial_duration = 0;
  // The capping switches are separate from the limits further down, and neither sets the other. A
  // document holding only "wimo_ads_capping_by_campaign_limit": 3 gives a limit of 3 with this
  // switch still false.
  bool wimo_ads_capping_campaign_capping_enabled = false;
  bool wimo_ads_capping_creative_capping_enabled = false;
  bool wimo_ads_capping_game_capping_enabled = false;
  // This name lacks the "capping_" that its neighbours have after "wimo_ads_". The JSON key is
  // spelled the same way, so changing it to match them would stop it from finding the document's
  // value.
  bool wimo_ads_campaigns_in_a_row_capping_enabled = false;
  bool wimo_ads_capping_creative_in_a_row_capping_enabled = false;
  bool wimo_ads_capping_game_in_a_row_capping_enabled = false;
  bool wimo_ads_capping_max_campaigns_per_session_capping_enabled = false;
  bool wimo_ads_capping_max_creatives_per_session_capping_enabled = false;
  bool wimo_ads_capping_max_game_per_session_capping_enabled = false;
  bool wimo_ads_capping_campaigns_capped_by_ad_type = false;
  bool wimo_ads_capping_creatives_capped_by_ad_type = false;
  bool wimo_ads_capping_games_by_ad_type = false;
  // Limits for runs of the same kind come first, followed by the limits per campaign, creative and
  // game. All start at 0, which is also what an explicit 0 gives.
  int wimo_ads_capping_limit_campaigns_in_a_row = 0;
  int wimo_ads_capping_limit_creatives_in_a_row = 0;
  int wimo_ads_capping_limit_games_in_row = 0;
  int wimo_ads_capping_by_campaign_limit = 0;
  int wimo_ads_capping_by_creative_limit = 0;
  int wimo_ads_capping_by_game_limit = 0;
  std::string wimo_ads_shared_data_suite_name;
  bool wimo_ads_singular_enabled = false;
  bool wimo_ads_queue_enabled = false;
  int wimo_ads_queue_limit = 0;
  // A document `{}` leaves this false, and rewarded_ads_enabled and interstitial_ads_enabled as
  // well, so the document has to turn on each of the three by itself.
  bool ads_enabled = false;
  bool ad_tracker_enabled = false;
  std::string ad_tracker_link;
  int branch_lock_with_video_ad_timeout = 0;
  bool branch_tracker_enabled = false;
  int branch_video_ad_count = 0;
  // The sense is reversed compared with the "enabled" switches: the default false means that
  // external ads are not disabled.
  bool disable_external_ads = false;
  int first_ad_delay = 0;
  int first_banner_delay = 0;
  int forced_video_ad_interval = 0;
  std::string gift_box_item_frequent;
  std::string gift_box_item_infrequent;
  std::string gift_box_item_special;
  std::string gift_box_item_very_rare;
  std::string kidoz_app_token;
  bool kidoz_enabled = false;
  int kidoz_publisher_id = 0;
  bool more_apps_enabled = false;
  int next_ad_delay = 0;
  int next_banner_delay = 0;
  int ownership = 0;
  bool players_tracker_enabled = false;
  std::string privacy_policy_link;
  bool promo_tracker_enabled = false;
  int rate_dialog_interval = 0;
  int rewarded_video_reward = 0;
  bool show_privacy_policy = false;
  // An integer, unlike the bool show_privacy_policy just above, so values other than 0 and 1
  // survive reading and writing.
  int show_rate_us = 0;
  bool stats_tracker_enabled = false;
  std::string target_age;
  std::string target_gender;
  bool tracker_enabled = false;
  std::string tracker_link;
  int unlock_all_video_ad_count = 0;
  std::string app_key;
  std::string flurry_app_key;
  std::string flurry_id;
  std::string ga_id;
  // Starts at 1 rather than 0, so a document without the key does not bring the amount down to
  // zero; only an explicit 0 does that.
  double ga_track_amount = 1;
  std::string global_ga_id;
  // Text, not a switch, in spite of the name; an absent key leaves it empty.
  std::string push_notifications;
  bool override_privacy_comp = false;
  bool override_data_settings = false;
  bool override_age_settings = false;
  bool rewarded_ads_enabled = false;
  bool interstitial_ads_enabled = false;
  bool ad_requests_tracker_enabled = false;
  std::string singular_api_key;
  std::string singular_api_secret;
  std::string soomla_app_key;
  // The spelling "skipable" is part of the JSON key, so the member and the string in Fields keep
  // it.
  bool super_awesome_skipable_ads = false;
  std::string fb_app_id;
  std::string fb_client_token;
  std::string app_version_live;
  std::string update_image_live;
  // One of two float members with a non-zero default. 10 is exact in a float, but a value such as
  // 0.1 is not: narrowed to float it becomes about 0.1000000015, so compare with a tolerance.
  float ad_reward_time = 10.0f;
  int sk_ad_network_controller_type = 0;
  int sk_ad_network_controller_measurement_period = 0;
  // A document without this key gives 5, not 0, so a cap is in place even for `{}`.
  float unscaled_delta_time_cap = 5.0f;
  std::string iron_source_analytics_app_key;
  std::string mintegral_api_key;
  std::string mintegral_interstitial_placement_id;
  std::string mintegral_rewarded_placement_id;
  std::string wimo_pulse_config_endpoint;
  // Another reversed switch: false by default, so an absent key does not disable anything. The
  // country list below is a separate value and may be filled while this is false.
  bool ga_disabled = false;
  std::string ga_disabled_countries;
  std::string ump_enabled_countries;
  std::string sfbx_app_key;
  bool allow_webview_navigation = false;
  // A string, not a nested record. A JSON object written directly under this key has the wrong
  // type and makes the whole document fail to parse; structured content has to be quoted as text.
  std::string custom_game_settings;
  // The only bool here that starts as true. A document has to say false explicitly to turn it off,
  // whereas leaving out the other switches keeps them off.
  bool wimo_ads_installed_apps_tracking_enabled = true;
  bool scheduled_notifications_enabled = false;
  // Kept as unparsed text, independent of the switch above: it can hold data while
  // scheduled_notifications_enabled is false, and can be empty while it is true.
  std::string scheduled_notifications_data;

  // The nested AppConfigABTests and AppConfigAdPriorities carry the same flag and a Fields
  // function of the same shape; keep the two together in each record.
  static constexpr bool kJsonRecord = true;
  // Self is deduced, so one list serves both a const record, which can only be read from, and a
  // mutable one, which can be filled. The visitor v is called once per member with the key and a
  // reference to the member itself, not a copy.
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    // The calls follow the order of the declarations, which makes a missing line easy to spot. The
    // written text does not depend on it, since nlohmann::json sorts object keys: "ab_tests" comes
    // out before "ad_priorities".
    v("ad_priorities", self.ad_priorities);
    v("ab_tests", self.ab_tests);
    v("ad_rates_by_ad_network", self.ad_rates_by_ad_network);
    v("adjust_app_token", self.adjust_app_token);
    v("wimo_ads_debug_enabled", self.wimo_ads_debug_enabled);
    v("wimo_ads_cache_idle_timeout", self.wimo_ads_cache_idle_timeout);
    v("wimo_ads_cache_failed_timeout", self.wimo_ads_cache_failed_timeout);
    v("wimo_ads_cache_handle_timeout", self.wimo_ads_cache_handle_timeout);
    v("wimo_ads_connection_timeout", self.wimo_ads_connection_timeout);
    v("wimo_ads_vast_url", self.wimo_ads_vast_url);
    v("wimo_ads_get_vast_url", self.wimo_ads_get_vast_url);
    v("wimo_ads_cache_static_limit", self.wimo_ads_cache_static_limit);
    v("wimo_ads_cache_video_limit", self.wimo_ads_cache_video_limit);
    v("wimo_ads_cache_panel_limit", self.wimo_ads_cache_panel_limit);
    v("wimo_ads_auto_cache_static_enabled", self.wimo_ads_auto_cache_static_enabled);
    v("wimo_ads_auto_cache_video_enabled", self.wimo_ads_auto_cache_video_enabled);
    v("wimo_ads_auto_cache_panel_enabled", self.wimo_ads_auto_cache_panel_enabled);
    v("wimo_ads_install_tracking_url", self.wimo_ads_install_tracking_url);
    v("wimo_ads_closable_video_enabled", self.wimo_ads_closable_video_enabled);
    v("wimo_ads_video_interstitial_duration", self.wimo_ads_video_interstitial_duration);
    v("wimo_ads_capping_campaign_capping_enabled", self.wimo_ads_capping_campaign_capping_enabled);
    v("wimo_ads_capping_creative_capping_enabled", self.wimo_ads_capping_creative_capping_enabled);
    v("wimo_ads_capping_game_capping_enabled", self.wimo_ads_capping_game_capping_enabled);
    // Where a pair is split over two lines, check both halves when editing: a key paired with
    // another bool member would still compile and would fill the wrong switch.
    v("wimo_ads_campaigns_in_a_row_capping_enabled",
      self.wimo_ads_campaigns_in_a_row_capping_enabled);
    v("wimo_ads_capping_creative_in_a_row_capping_enabled",
      self.wimo_ads_capping_creative_in_a_row_capping_enabled);
    v("wimo_ads_capping_game_in_a_row_capping_enabled",
      self.wimo_ads_capping_game_in_a_row_capping_enabled);
    v("wimo_ads_capping_max_campaigns_per_session_capping_enabled",
      self.wimo_ads_capping_max_campaigns_per_session_capping_enabled);
    v("wimo_ads_capping_max_creatives_per_session_capping_enabled",
      self.wimo_ads_capping_max_creatives_per_session_capping_enabled);
    v("wimo_ads_capping_max_game_per_session_capping_enabled",
      self.wimo_ads_capping_max_game_per_session_capping_enabled);
    v("wimo_ads_capping_campaigns_capped_by_ad_type",
      self.wimo_ads_capping_campaigns_capped_by_ad_type);
    v("wimo_ads_capping_creatives_capped_by_ad_type",
      self.wimo_ads_capping_creatives_capped_by_ad_type);
    v("wimo_ads_capping_games_by_ad_type", self.wimo_ads_capping_games_by_ad_type);
    v("wimo_ads_capping_limit_campaigns_in_a_row", self.wimo_ads_capping_limit_campaigns_in_a_row);
    v("wimo_ads_capping_limit_creatives_in_a_row", self.wimo_ads_capping_limit_creatives_in_a_row);
    // The key reads "in_row", while the campaign and creative keys above read "in_a_row"; it must
    // match the document letter for letter.
    v("wimo_ads_capping_limit_games_in_row", self.wimo_ads_capping_limit_games_in_row);
    v("wimo_ads_capping_by_campaign_limit", self.wimo_ads_capping_by_campaign_limit);
    v("wimo_ads_capping_by_creative_limit", self.wimo_ads_capping_by_creative_limit);
    v("wimo_ads_capping_by_game_limit", self.wimo_ads_capping_by_game_limit);
    v("wimo_ads_shared_data_suite_name", self.wimo_ads_shared_data_suite_name);
    v("wimo_ads_singular_enabled", self.wimo_ads_singular_enabled);
    v("wimo_ads_queue_enabled", self.wimo_ads_queue_enabled);
    v("wimo_ads_queue_limit", self.wimo_ads_queue_limit);
    v("ads_enabled", self.ads_enabled);
    v("ad_tracker_enabled", self.ad_tracker_enabled);
    v("ad_tracker_link", self.ad_tracker_link);
    v("branch_lock_with_video_ad_timeout", self.branch_lock_with_video_ad_timeout);
    v("branch_tracker_enabled", self.branch_tracker_enabled);
    v("branch_video_ad_count", self.branch_video_ad_count);
    v("disable_external_ads", self.disable_external_ads);
    v("first_ad_delay", self.first_ad_delay);
    v("first_banner_delay", self.first_banner_delay);
    v("forced_video_ad_interval", self.forced_video_ad_interval);
    v("gift_box_item_frequent", self.gift_box_item_frequent);
    v("gift_box_item_infrequent", self.gift_box_item_infrequent);
    v("gift_box_item_special", self.gift_box_item_special);
    v("gift_box_item_very_rare", self.gift_box_item_very_rare);
    v("kidoz_app_token", self.kidoz_app_token);
    v("kidoz_enabled", self.kidoz_enabled);
    v("kidoz_publisher_id", self.kidoz_publisher_id);
    v("more_apps_enabled", self.more_apps_enabled);
    v("next_ad_delay", self.next_ad_delay);
    v("next_banner_delay", self.next_banner_delay);
    v("ownership", self.ownership);
    v("players_tracker_enabled", self.players_tracker_enabled);
    v("privacy_policy_link", self.privacy_policy_link);
    v("promo_tracker_enabled", self.promo_tracker_enabled);
    v("rate_dialog_interval", self.rate_dialog_interval);
    v("rewarded_video_reward", self.rewarded_video_reward);
    v("show_privacy_policy", self.show_privacy_policy);
    v("show_rate_us", self.show_rate_us);
    v("stats_tracker_enabled", self.stats_tracker_enabled);
    v("target_age", self.target_age);
    v("target_gender", self.target_gender);
    v("tracker_enabled", self.tracker_enabled);
    v("tracker_link", self.tracker_link);
    v("unlock_all_video_ad_count", self.unlock_all_video_ad_count);
    v("app_key", self.app_key);
    v("flurry_app_key", self.flurry_app_key);
    v("flurry_id", self.flurry_id);
    v("ga_id", self.ga_id);
    v("ga_track_amount", self.ga_track_amount);
    v("global_ga_id", self.global_ga_id);
    v("push_notifications", self.push_notifications);
    v("override_privacy_comp", self.override_privacy_comp);
    v("override_data_settings", self.override_data_settings);
    v("override_age_settings", self.override_age_settings);
    v("rewarded_ads_enabled", self.rewarded_ads_enabled);
    v("interstitial_ads_enabled", self.interstitial_ads_enabled);
    v("ad_requests_tracker_enabled", self.ad_requests_tracker_enabled);
    v("singular_api_key", self.singular_api_key);
    v("singular_api_secret", self.singular_api_secret);
    v("soomla_app_key", self.soomla_app_key);
    v("super_awesome_skipable_ads", self.super_awesome_skipable_ads);
    v("fb_app_id", self.fb_app_id);
    v("fb_client_token", self.fb_client_token);
    v("app_version_live", self.app_version_live);
    v("update_image_live", self.update_image_live);
    // The member is a float while JSON numbers are held as double, so the value is narrowed on
    // reading and widened again on writing.
    v("ad_reward_time", self.ad_reward_time);
    v("sk_ad_network_controller_type", self.sk_ad_network_controller_type);
    v("sk_ad_network_controller_measurement_period",
      self.sk_ad_network_controller_measurement_period);
    v("unscaled_delta_time_cap", self.unscaled_delta_time_cap);
    v("iron_source_analytics_app_key", self.iron_source_analytics_app_key);
    v("mintegral_api_key", self.mintegral_api_key);
    v("mintegral_interstitial_placement_id", self.mintegral_interstitial_placement_id);
    v("mintegral_rewarded_placement_id", self.mintegral_rewarded_placement_id);
    v("wimo_pulse_config_endpoint", self.wimo_pulse_config_endpoint);
    v("ga_disabled", self.ga_disabled);
    v("ga_disabled_countries", self.ga_disabled_countries);
    v("ump_enabled_countries", self.ump_enabled_countries);
    v("sfbx_app_key", self.sfbx_app_key);
    v("allow_webview_navigation", self.allow_webview_navigation);
    v("custom_game_settings", self.custom_game_settings);
    v("wimo_ads_installed_apps_tracking_enabled", self.wimo_ads_installed_apps_tracking_enabled);
    v("scheduled_notifications_enabled", self.scheduled_notifications_enabled);
    v("scheduled_notifications_data", self.scheduled_notifications_data);
  }
};

}  // namespace WimoWORKS
