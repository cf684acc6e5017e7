/*
 * Chooses between a custom handler and a web page, and picks the page's address.
 */
#include "kit/foundation/privacy/privacy_policy_controller.h"

#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/browser/url_opener.h"

namespace WimoWORKS {

void PrivacyPolicyController::Show() {
  // With a handler set, neither the configured link nor the account is looked at.
  if (custom_handler_) {
    custom_handler_->Show();
    return;
  }
  UrlOpener::Show(GetPrivacyPolicyURL());
}

std::string PrivacyPolicyController::GetPrivacyPolicyURL() {
  // Settings may be absent, so the pointer is tested before the link is read.
  if (AppConfig::settings && !AppConfig::settings->privacy_policy_link.empty())
    return AppConfig::settings->privacy_policy_link;
  switch (AppConfig::account()) {
    case AppConfig::ACCOUNT_DAPPLE_WICK:
      return PRIVACY_POLICY_DAPPLE_WICK;
    case AppConfig::ACCOUNT_HARBOLT:
      return PRIVACY_POLICY_HARBOLT;
    case AppConfig::ACCOUNT_VELMORA:
      return PRIVACY_POLICY_VELMORA;
    // An account without a case of its own gets this page, so there is always an address to open.
    default:
      return PRIVACY_POLICY_WIMOWORKS;
  }
}

// Gives up only this class's share of the handler; the game may still hold its own.
void PrivacyPolicyController::Reset() {
  custom_handler_.reset();
}

}  // namespace WimoWORKS
