#pragma once
// The facade of an optional consent-popup implementation; without one every
// operation does nothing and no settings popup can be shown. Main thread.

#include <memory>

#include "engine/core/static_reset.h"
#include "kit/foundation/privacy/i_consent_package_implementation.h"

namespace WimoWORKS {

class ConsentPackage {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static inline std::shared_ptr<IConsentPackageImplementation> impl;

  static void SetConsentPackageImplementation(std::shared_ptr<IConsentPackageImplementation> i);
  static bool CanShowSettingsPopup();
  // 0 without an implementation.
  static engine::EventHandle AddOnCanShowSettingsValueChanged(std::function<void(bool)> handler);
  static void RemoveOnCanShowSettingsValueChanged(engine::EventHandle handle);
  static void ShowConsentPopup();
  static void ShowSettingsPopup();
};

}  // namespace WimoWORKS
