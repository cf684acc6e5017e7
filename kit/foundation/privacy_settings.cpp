/*
 * Settles the shared privacy flags in two passes: configuration overrides push them to their
 * restrictive values, then ReadPrivacySettings replaces each one that has a saved value. With an
 * age override and a saved age of 15, user_age becomes 1 and then 15.
 */
#include "kit/foundation/privacy_settings.h"

#include "kit/foundation/app_config.h"
#include "kit/foundation/saved_data.h"

namespace WimoWORKS {

void PrivacySettings::Init() {
  if (AppConfig::settings && AppConfig::settings->override_privacy_comp) {
    if (AppConfig::settings->override_age_settings) {
      age_over_kids_protection_limit = false;
      user_age = 1;
    }
    if (AppConfig::settings->override_data_settings) consent_to_collect_data = false;
  }
  // No consent without the age flag.
  if (!age_over_kids_protection_limit && consent_to_collect_data) consent_to_collect_data = false;
  ReadPrivacySettings();
  privacySettingsInitialized = true;
}

void PrivacySettings::ReadPrivacySettings() {
  // HasKey also opens the store on demand, and a missing key leaves the flag as it was.
  if (SavedData::HasKey(AGE_OVER_KIDS_PROTECTION_LIMIT_KEY))
    age_over_kids_protection_limit = SavedData::GetInt(AGE_OVER_KIDS_PROTECTION_LIMIT_KEY) > 0;
  if (SavedData::HasKey(GAVE_CONSENT_TO_COLLECT_DATA_KEY))
    consent_to_collect_data = SavedData::GetInt(GAVE_CONSENT_TO_COLLECT_DATA_KEY) > 0;
  if (SavedData::HasKey(AGE_PRIVACY_KEY)) user_age = SavedData::GetInt(AGE_PRIVACY_KEY, 1);
  if (SavedData::HasKey(PRIVACY_SETTINGS_COLLECTED_KEY))
    is_privacy_settings_collected = SavedData::GetInt(PRIVACY_SETTINGS_COLLECTED_KEY) > 0;
}

}  // namespace WimoWORKS
