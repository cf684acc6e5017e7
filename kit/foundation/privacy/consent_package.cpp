/*
 * Forwards each call to the one installed implementation, checking for it every time, so callers
 * need not know whether there is one.
 */
#include "kit/foundation/privacy/consent_package.h"

namespace WimoWORKS {

// Handlers added through an earlier implementation stay with it and are not carried over, so they
// have to be added again after a switch.
void ConsentPackage::SetConsentPackageImplementation(
    std::shared_ptr<IConsentPackageImplementation> i) {
  impl = std::move(i);
}

bool ConsentPackage::CanShowSettingsPopup() {
  return impl && impl->CanShowSettingsPopup();
}

engine::EventHandle ConsentPackage::AddOnCanShowSettingsValueChanged(
    std::function<void(bool)> handler) {
  // The handler is dropped, not kept for an implementation installed later.
  if (!impl) return 0;
  return impl->OnCanShowSettingsValueChanged().Add(std::move(handler));
}

void ConsentPackage::RemoveOnCanShowSettingsValueChanged(engine::EventHandle handle) {
  if (impl) impl->OnCanShowSettingsValueChanged().Remove(handle);
}

void ConsentPackage::ShowConsentPopup() {
  if (impl) impl->ShowConsentPopup();
}

void ConsentPackage::ShowSettingsPopup() {
  if (impl) impl->ShowSettingsPopup();
}

void ConsentPackage::Reset() {
  impl.reset();
}

}  // namespace WimoWORKS
