#pragma once
// The banner preferences handed to every load request.

namespace WimoWORKS {

enum class BannerSizeOptions { Small = 0, Large = 1, Smart = 2 };
enum class BannerPositionOptions { Top = 0, Bottom = 1 };

class AdPreferences {
 public:
  BannerSizeOptions BannerSize = BannerSizeOptions::Small;
  BannerPositionOptions BannerPosition = BannerPositionOptions::Bottom;

  // A new object on every read: Small at the Bottom.
  static AdPreferences DefaultSettings() { return AdPreferences(); }
};

}  // namespace WimoWORKS
