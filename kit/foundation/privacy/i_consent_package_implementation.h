#pragma once
// An optional consent-popup implementation.

#include "engine/core/event.h"

namespace WimoWORKS {

class IConsentPackageImplementation {
 public:
  virtual ~IConsentPackageImplementation() = default;
  virtual bool CanShowSettingsPopup() const = 0;
  // Raised with the new value of CanShowSettingsPopup.
  virtual engine::Event<bool>& OnCanShowSettingsValueChanged() = 0;
  virtual void ShowConsentPopup() = 0;
  virtual void ShowSettingsPopup() = 0;
};

}  // namespace WimoWORKS
