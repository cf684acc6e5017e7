#pragma once
// Privacy and consent flags.
//
// TO BE COMPLETED (privacy settings): only the flags that the ad services
// read while they wait for the privacy settings. Main thread.

namespace WimoWORKS {

class PrivacySettings {
 public:
  static inline bool age_over_kids_protection_limit = false;
  static inline bool consent_to_collect_data = false;
  static inline bool is_privacy_settings_collected = false;
  static inline bool is_privacy_init_locked = false;
};

}  // namespace WimoWORKS
