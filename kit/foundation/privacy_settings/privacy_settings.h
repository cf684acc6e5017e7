#pragma once
// The kit's privacy and consent flags, read by the ad services, adapters and
// trackers.
//
// The flags start in the safe state (under the age limit, no consent). Init
// runs each time a configuration is applied: the configuration's overrides,
// then the saved values (which win over the overrides), then the child rule
// again, so consent is never on while the age flag is off. The setters work
// only inside the change window that WaitForPrivacySettings opens before the
// first configuration is applied; each of them stores its value in saved
// data even when an override holds the flag back. Main thread.

#include "engine/core/static_reset.h"
#include "kit/foundation/app_config/app_config.h"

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
  // The ad services keep waiting while the game asks its privacy questions.
  static inline bool is_privacy_init_locked = false;
  static inline bool ShowNativePrivacyPopup = false;
  // The change window: the setters take effect only while it is open.
  static inline bool allowToChangePrivacySettings = false;
  static inline bool privacySettingsInitialized = false;

  // Overrides, the child rule, the saved values, the child rule again.
  static void Init();
  // Opens the change window and makes the ad services wait (state 2). Only
  // before the first configuration has been applied; later it logs a failure.
  static void WaitForPrivacySettings(bool lockPrivacyInit, bool autoShowConsentPopup);
  static void UnlockPrivacyInit();

  static void SetAgeOverKidsProtectionLimit(bool value);
  static void SetDataCollectionConsent(bool value);
  static void SetUserAge(int age);
  static void PrivacySettingsCollected();

  static void ReadPrivacySettings();
  static void SavePrivacyAgeSetting(bool value);
  static void SaveDataCollectionConsentSetting(bool value);
  static void SaveUserAge(int age);
  static void SavePrivacySettingsCollected(bool value);

  // Back to the safe defaults with the window closed (tests; a process runs once).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static bool AgeOverridden();
  static bool DataOverridden();
  static void RefreshConsole();
};

// Applying a configuration initialises the flags in every program that has them.
inline const bool kPrivacySettingsInitInstalled =
    (AppConfig::privacy_settings_init = &PrivacySettings::Init, true);

}  // namespace WimoWORKS
