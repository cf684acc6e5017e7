#pragma once
// Write-only privacy switches of the mediation and its networks: each setter
// calls the installed SDK at once and keeps nothing (no call without an SDK).
// Main thread.

#include <string>
#include <vector>

#include "kit/ads/networks/ironsource/admob_content_rating.h"

namespace WimoWORKS::IronSourceMediation {

class IronsourcePrivacySettings {
 public:
  static void ConsentToCollectData(bool value);
  static void DoNotSell(bool value);
  static void IsChildDirected(bool value);
  static void DeviceIdOptout(bool value);
  static void AdMobFamilySelfCertifiedSDK(bool value);
  static void AdMobChildDirected(bool value);
  static void AdMobUnderAgeOfConsent(bool value);
  static void ChartboostIsChildDirected(bool value);
  static void ApplovinAgeRestricedUser(bool value);
  static void VexaAdsCoppa(bool value);
  static void VungleCoppa(bool value);
  static void PangleCoppa(bool value);  // "1" / "0"
  static void InmobiAgeRestricted(bool value);
  static void FacebookCoppa(bool value);  // written inverted
  // No call on this platform.
  static void FacebookAdvertiserTrackingEnabled(bool) {}
  static void FacebookDataProcessingOptions(const std::vector<std::string>&) {}
  // Values outside the enumeration write nothing.
  static void SetAdmobContentRating(AdmobContentRating rating);
};

}  // namespace WimoWORKS::IronSourceMediation
