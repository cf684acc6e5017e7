/*
 * Holds one network's switch, keys and attempt limits as a flat record whose initialisers apply
 * when the document lacks a key. Fields lists the key and member pairs, and a member missing from
 * that list would keep its initialiser whatever the document says.
 */
#pragma once
// The switches and keys of one ad network. A negative attempt limit means no limit.

#include <string>

#include "kit/foundation/config/json_fields.h"

namespace WimoWORKS {

struct AppConfigAdNetworkSettings {
  bool enabled = false;
  std::string key1;
  std::string key2;
  std::string key3;
  std::string key1_no_comp;
  std::string key2_no_comp;
  std::string key3_no_comp;
  int test_mode = 0;
  bool allow_no_comp = false;
  // The limits start at -1, so a document that omits them leaves attempts unlimited. Zero is not
  // negative and therefore is a limit, not a way to say "none".
  int max_interstitial_attempts = -1;
  int max_interstitial_video_attempts = -1;
  int max_rewarded_video_attempts = -1;
  int max_panel_attempts = -1;
  int max_banner_attempts = -1;
  int max_in_game_attempts = -1;

  static constexpr bool kJsonRecord = true;
  template <typename Self, typename V>
  static void Fields(Self& self, V&& v) {
    v("enabled", self.enabled);
    v("key1", self.key1);
    v("key2", self.key2);
    v("key3", self.key3);
    v("key1_no_comp", self.key1_no_comp);
    v("key2_no_comp", self.key2_no_comp);
    v("key3_no_comp", self.key3_no_comp);
    v("test_mode", self.test_mode);
    v("allow_no_comp", self.allow_no_comp);
    v("max_interstitial_attempts", self.max_interstitial_attempts);
    v("max_interstitial_video_attempts", self.max_interstitial_video_attempts);
    v("max_rewarded_video_attempts", self.max_rewarded_video_attempts);
    v("max_panel_attempts", self.max_panel_attempts);
    v("max_banner_attempts", self.max_banner_attempts);
    v("max_in_game_attempts", self.max_in_game_attempts);
  }
};

}  // namespace WimoWORKS
