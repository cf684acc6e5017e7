#pragma once
// Privacy and consent flags.
//
// TO BE COMPLETED (privacy settings): the flags, their saved keys and Init,
// which runs while a configuration is applied; the setters and the wait for
// the game's privacy questions are still to come. Main thread.

namespace WimoWORKS {

class PrivacySettings {
 public:
  static constexpr const char* AGE_OVER_KIDS_PROTECTION_LIMIT_KEY =
      "age_over_kids_protection_limit";
  static constexpr const char* GAVE_CONSENT_TO_COLLECT_DATA_KEY = "gave_consent_to_collect_data";
  static constexpr const char* PRIVACY_SETTINGS_COLLECTED_KEY = "privacy_settings_collected";
  static constexpr const char* AGE_PRIVACY_KEY = "age_privacy";

  static inline bool age_over_kids_protection_limit = false;
  static inline bool consent_to_collect_data = false;
  static inline int user_age = 1;
  static inline bool is_privacy_settings_collected = false;
  static inline bool is_privacy_init_locked = false;
  static inline bool privacySettingsInitialized = false;

  // The configuration's overrides, then the saved values, which win.
  static void Init();
  static void ReadPrivacySettings();
};

}  // namespace WimoWORKS
