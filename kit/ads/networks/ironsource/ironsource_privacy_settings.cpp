/*
 * Translates typed privacy choices into the SDK's text metadata. Most setters pass through Flag,
 * which writes "true" or "false", and then Meta, which looks up the installed SDK on every call.
 * Nothing is stored or replayed, so a value set while no SDK is installed is lost and has to be
 * set again.
 */
#include "kit/ads/networks/ironsource/ironsource_privacy_settings.h"

#include "engine/sdk/ironsource/iron_source_sdk.h"

namespace WimoWORKS::IronSourceMediation {

namespace {

void Meta(const char* key, const char* value) {
  if (auto sdk = engine::sdk::ironsource::IronSourceSdk::Installed()) sdk->SetMetaData(key, value);
}
void Flag(const char* key, bool value) {
  Meta(key, value ? "true" : "false");
}

}  // namespace

// Consent has its own SDK call; it is not sent as metadata like the other switches.
void IronsourcePrivacySettings::ConsentToCollectData(bool value) {
  if (auto sdk = engine::sdk::ironsource::IronSourceSdk::Installed()) sdk->SetConsent(value);
}
void IronsourcePrivacySettings::DoNotSell(bool v) {
  Flag("do_not_sell", v);
}
void IronsourcePrivacySettings::IsChildDirected(bool v) {
  Flag("is_child_directed", v);
}
void IronsourcePrivacySettings::DeviceIdOptout(bool v) {
  Flag("is_deviceid_optout", v);
}
void IronsourcePrivacySettings::AdMobFamilySelfCertifiedSDK(bool v) {
  Flag("Google_Family_Self_Certified_SDKS", v);
}
void IronsourcePrivacySettings::AdMobChildDirected(bool v) {
  Flag("AdMob_TFCD", v);
}
void IronsourcePrivacySettings::AdMobUnderAgeOfConsent(bool v) {
  Flag("AdMob_TFUA", v);
}
void IronsourcePrivacySettings::ChartboostIsChildDirected(bool v) {
  Flag("Chartboost_Coppa", v);
}
void IronsourcePrivacySettings::ApplovinAgeRestricedUser(bool v) {
  Flag("AppLovin_AgeRestrictedUser", v);
}
void IronsourcePrivacySettings::VexaAdsCoppa(bool v) {
  Flag("VexaAds_coppa", v);
}
void IronsourcePrivacySettings::VungleCoppa(bool v) {
  Flag("Vungle_coppa", v);
}
void IronsourcePrivacySettings::PangleCoppa(bool v) {
  // This key takes digits instead of words, so it bypasses Flag.
  Meta("Pangle_COPPA", v ? "1" : "0");
}
void IronsourcePrivacySettings::InmobiAgeRestricted(bool v) {
  Flag("InMobi_AgeRestricted", v);
}
void IronsourcePrivacySettings::FacebookCoppa(bool v) {
  // The key describes the opposite of the argument, hence the negation: true writes "false", false
  // writes "true".
  Flag("META_Mixed_Audience", !v);
}

void IronsourcePrivacySettings::SetAdmobContentRating(AdmobContentRating rating) {
  // Stays null if the enumeration holds a number without a case below, and the check at the end
  // then skips the write. A new rating needs its own case here.
  const char* value = nullptr;
  switch (rating) {
    case AdmobContentRating::ContentRating_G:
      value = "MAX_AD_CONTENT_RATING_G";
      break;
    case AdmobContentRating::ContentRating_PG:
      value = "MAX_AD_CONTENT_RATING_PG";
      break;
    case AdmobContentRating::ContentRating_T:
      value = "MAX_AD_CONTENT_RATING_T";
      break;
    case AdmobContentRating::ContentRating_MA:
      value = "MAX_AD_CONTENT_RATING_MA";
      break;
  }
  if (value) Meta("AdMob_MaxContentRating", value);
}

}  // namespace WimoWORKS::IronSourceMediation
