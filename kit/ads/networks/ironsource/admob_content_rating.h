#pragma once
// The maximum AdMob content rating passed to the mediation.

namespace WimoWORKS::IronSourceMediation {

enum class AdmobContentRating {
  ContentRating_G = 0,
  ContentRating_PG = 1,
  ContentRating_T = 2,
  ContentRating_MA = 3,
};

}  // namespace WimoWORKS::IronSourceMediation
