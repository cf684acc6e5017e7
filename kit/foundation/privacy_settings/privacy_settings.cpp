/*
 * Keeps the shared privacy flags in step with configuration overrides, saved values and the game's
 * answers. WaitForPrivacySettings has to come before the first Init, because Init marks the flags
 * initialized and later waits are refused. A setter changes the flag in memory unless an override
 * holds it, then writes the answer through Store, and Init reads the stored answers back through
 * ReadPrivacySettings. Init leaves the change window as it finds it.
 */
#include "kit/foundation/privacy_settings/privacy_settings.h"

#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using Logging::WimoLogger;

namespace {
constexpr int kAdServicesWaitingForPrivacy = 2;

void Store(const char* key, int value) {
  SavedData::HasKey(key);  // initialises the store when needed
  SavedData::SetInt(key, value);
}
}  // namespace

// An age override counts only when both override_privacy_comp and its own switch are on; with no
// settings applied nothing is overridden.
bool PrivacySettings::AgeOverridden() {
  return AppConfig::settings && AppConfig::settings->override_privacy_comp &&
         AppConfig::settings->override_age_settings;
}

bool PrivacySettings::DataOverridden() {
  return AppConfig::settings && AppConfig::settings->override_privacy_comp &&
         AppConfig::settings->override_data_settings;
}

void PrivacySettings::RefreshConsole() {
  if (KitServices::console_update_ads_info) KitServices::console_update_ads_info();
}

void PrivacySettings::Init() {
  if (AgeOverridden()) {
    age_over_kids_protection_limit = false;
    user_age = 1;
  }
  if (DataOverridden()) consent_to_collect_data = false;
  if (!age_over_kids_protection_limit && consent_to_collect_data) {
    consent_to_collect_data = false;
    // With the change window open this also stores 0, so the read below cannot bring the old
    // consent back; with it closed the call returns at once, which is why the flag is cleared
    // directly first.
    SetDataCollectionConsent(false);
  }
  ReadPrivacySettings();
  // A saved consent must not undo the child rule: below the age limit no
  // data is collected, whatever an earlier run stored.
  if (!age_over_kids_protection_limit) consent_to_collect_data = false;
  privacySettingsInitialized = true;
}

void PrivacySettings::WaitForPrivacySettings(bool lockPrivacyInit, bool autoShowConsentPopup) {
  if (privacySettingsInitialized) {
    WimoLogger::Log("PrivacySettings.WaitForPrivacySettings: Failed to initialize.");
    return;
  }
  is_privacy_init_locked = lockPrivacyInit;
  allowToChangePrivacySettings = true;
  ShowNativePrivacyPopup = autoShowConsentPopup;
  // The hook may be unset; the flags above still take effect then.
  if (KitServices::ad_services_set_state)
    KitServices::ad_services_set_state(kAdServicesWaitingForPrivacy);
  WimoLogger::Log("PrivacySettings.WaitForPrivacySettings: Initialized successfully!");
}

void PrivacySettings::UnlockPrivacyInit() {
  is_privacy_init_locked = false;
}

void PrivacySettings::SetAgeOverKidsProtectionLimit(bool value) {
  if (!allowToChangePrivacySettings) return;
  // With no settings there is no override to respect, and a below-limit answer also ends the
  // questions: the popup is turned off and collection is marked done in memory.
  if (!AppConfig::settings) {
    age_over_kids_protection_limit = value;
    if (!age_over_kids_protection_limit) {
      ShowNativePrivacyPopup = false;
      is_privacy_settings_collected = true;
    }
  } else if (!AgeOverridden()) {
    age_over_kids_protection_limit = value;
  }
  SavePrivacyAgeSetting(value);
}

void PrivacySettings::SetDataCollectionConsent(bool value) {
  if (!allowToChangePrivacySettings) return;
  if (!DataOverridden()) consent_to_collect_data = value;
  SaveDataCollectionConsentSetting(value);
  RefreshConsole();
}

void PrivacySettings::SetUserAge(int age) {
  if (!allowToChangePrivacySettings) return;
  // Under an age override, SetUserAge(20) leaves user_age alone but still stores 20, which the
  // next Init reads back over the override's 1.
  if (!AgeOverridden()) user_age = age;
  SaveUserAge(age);
  RefreshConsole();
}

void PrivacySettings::PrivacySettingsCollected() {
  if (!allowToChangePrivacySettings) return;
  is_privacy_settings_collected = true;
  SavePrivacySettingsCollected(true);
}

void PrivacySettings::ReadPrivacySettings() {
  // Stored numbers above 0 read as true, 0 and below as false.
  if (SavedData::HasKey(AGE_OVER_KIDS_PROTECTION_LIMIT_KEY))
    age_over_kids_protection_limit = SavedData::GetInt(AGE_OVER_KIDS_PROTECTION_LIMIT_KEY) > 0;
  if (SavedData::HasKey(GAVE_CONSENT_TO_COLLECT_DATA_KEY))
    consent_to_collect_data = SavedData::GetInt(GAVE_CONSENT_TO_COLLECT_DATA_KEY) > 0;
  if (SavedData::HasKey(AGE_PRIVACY_KEY)) user_age = SavedData::GetInt(AGE_PRIVACY_KEY, 1);
  if (SavedData::HasKey(PRIVACY_SETTINGS_COLLECTED_KEY))
    is_privacy_settings_collected = SavedData::GetInt(PRIVACY_SETTINGS_COLLECTED_KEY) > 0;
}

void PrivacySettings::SavePrivacyAgeSetting(bool value) {
  Store(AGE_OVER_KIDS_PROTECTION_LIMIT_KEY, value ? 1 : 0);
}

void PrivacySettings::SaveDataCollectionConsentSetting(bool value) {
  Store(GAVE_CONSENT_TO_COLLECT_DATA_KEY, value ? 1 : 0);
}

void PrivacySettings::SaveUserAge(int age) {
  Store(AGE_PRIVACY_KEY, age);
}

void PrivacySettings::SavePrivacySettingsCollected(bool value) {
  Store(PRIVACY_SETTINGS_COLLECTED_KEY, value ? 1 : 0);
}

// Clears memory only: saved keys stay, so the next Init picks them up again.
void PrivacySettings::Reset() {
  age_over_kids_protection_limit = false;
  consent_to_collect_data = false;
  user_age = 1;
  is_privacy_settings_collected = false;
  is_privacy_init_locked = false;
  ShowNativePrivacyPopup = false;
  allowToChangePrivacySettings = false;
  privacySettingsInitialized = false;
}

}  // namespace WimoWORKS
