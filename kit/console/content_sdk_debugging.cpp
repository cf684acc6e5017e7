/*
 * Builds one row for each debug service. Init claims the single instance, subscribes to later
 * registrations and then lists the services already active; both paths create rows through
 * InitDebugEntry.
 */
#include "kit/console/content_sdk_debugging.h"

#include "engine/scene/instantiate.h"
#include "kit/console/sdk_debugging_entry.h"

namespace WimoWORKS {

ContentSDKDebugging::~ContentSDKDebugging() = default;

void ContentSDKDebugging::Init() {
  // A second component removes itself, and a repeated Init on the first returns early, so rows and
  // links aren't doubled.
  if (instance && instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  if (instance.get() == this) return;
  instance = this;
  // Linked before GenerateEntries, so a service registered during the listing still gets its row.
  registered_ = ScopedConnection::To(SDKDebug::serviceRegistered,
                                     [this](SDKDebug::ServiceName s) { InitDebugEntry(s); });
  GenerateEntries();
}

void ContentSDKDebugging::GenerateEntries() {
  // A copy: a row's set-up must not see services added meanwhile twice.
  const std::vector<SDKDebug::ServiceName> services = activated_debug_services;
  for (SDKDebug::ServiceName s : services) InitDebugEntry(s);
}

SDKDebuggingEntry* ContentSDKDebugging::InitDebugEntry(SDKDebug::ServiceName service) {
  if (!entry_template) return nullptr;
  engine::SceneObject* row =
      engine::Instantiate(*entry_template, tList ? tList->transform() : transform());
  SDKDebuggingEntry* entry = row ? row->GetComponent<SDKDebuggingEntry>() : nullptr;
  if (!entry) {
    // A copy without the entry component is removed at once and leaves no blank row.
    if (row) engine::DestroyImmediate(row);
    return nullptr;
  }
  entry->Init(service);
  return entry;
}

void ContentSDKDebugging::OnEnable() {
  if (scroll_rect) scroll_rect->SetHorizontalNormalizedPosition(0);
}

}  // namespace WimoWORKS
