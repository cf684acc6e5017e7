/*
 * Drives one test-mode switch per service. Init reads the stored flag and wires the button; each
 * click flips the flag, saves it and shows or hides the log rows with the same filter. The static
 * instances list lets log rows set up later read the current state.
 */
#include "kit/console/sdk_debugging_entry.h"

#include <algorithm>

#include "kit/console/sdk_debugging_log_entry.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace WimoWORKS {

SDKDebuggingEntry::~SDKDebuggingEntry() {
  std::erase(instances, this);
}

void SDKDebuggingEntry::OnDestroy() {
  std::erase(instances, this);
  click_.Reset();
}

void SDKDebuggingEntry::Init(SDKDebug::ServiceName service) {
  instances.push_back(this);
  filter = service;
  if (textTitle) textTitle->text = SDKDebug::ToString(service);
  const std::string key = SDKDebug::TestModeKey(service);
  // Only a stored 1 counts as on; a missing entry reads as 0, and an empty key leaves the switch
  // off.
  isEnabled = !key.empty() && SavedData::GetInt(key, 0) == 1;
  UpdateView();
  click_ = ScopedConnection::To(btn.get(), &engine::Button::onClick, [this] { Toggle(); });
}

void SDKDebuggingEntry::Toggle() {
  isEnabled = !isEnabled;
  const std::string key = SDKDebug::TestModeKey(filter);
  // With an empty key the switch still works, but its state is not saved.
  if (!key.empty()) SavedData::SetInt(key, isEnabled ? 1 : 0);
  UpdateView();
  for (SDKDebuggingLogEntry* row : SDKDebuggingLogEntry::instances)
    if (row->IsAlive() && row->filter == filter) row->gameObject()->SetActive(isEnabled);
}

void SDKDebuggingEntry::UpdateView() {
  if (textButton) textButton->text = isEnabled ? "Enabled" : "Disabled";
  if (img) img->color = isEnabled ? kEnabledColor : kDisabledColor;
}

}  // namespace WimoWORKS
