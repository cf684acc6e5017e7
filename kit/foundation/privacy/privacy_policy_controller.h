#pragma once
// Opens the privacy policy: through the game's custom handler when one is
// set, otherwise in the in-app browser (UrlOpener) at the configured link or,
// without one, at the account's default page. Main thread.

#include <memory>
#include <string>

#include "engine/core/static_reset.h"
#include "kit/foundation/privacy/i_custom_privacy_handler.h"

namespace WimoWORKS {

class PrivacyPolicyController {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static constexpr const char* PRIVACY_POLICY_WIMOWORKS =
      "https://www.wimoworks.com/privacy_policy/embedded";
  static constexpr const char* PRIVACY_POLICY_VELMORA = "https://www.velmora.games/privacy.html";
  static constexpr const char* PRIVACY_POLICY_DAPPLE_WICK =
      "https://www.dapplewick.com/privacy_policy/embedded";
  static constexpr const char* PRIVACY_POLICY_HARBOLT =
      "https://support.harbolt.com/hc/en-us/articles/privacy-policy";

  static void Show();
  // The configuration's `privacy_policy_link` when set and not empty, else
  // the default page of AppConfig's account.
  static std::string GetPrivacyPolicyURL();

  static const std::shared_ptr<ICustomPrivacyHandler>& CustomPrivacyPolicyHandler() {
    return custom_handler_;
  }
  static void SetCustomPrivacyPolicyHandler(std::shared_ptr<ICustomPrivacyHandler> handler) {
    custom_handler_ = std::move(handler);
  }

 private:
  static inline std::shared_ptr<ICustomPrivacyHandler> custom_handler_;
};

}  // namespace WimoWORKS
