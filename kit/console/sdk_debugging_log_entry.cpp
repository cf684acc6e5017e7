/*
 * Registers service log rows in a shared list that the switch rows walk on each toggle, and takes
 * the first visibility from those switches.
 */
#include "kit/console/sdk_debugging_log_entry.h"

#include <algorithm>

#include "kit/console/sdk_debugging_entry.h"

namespace WimoWORKS {

SDKDebuggingLogEntry::~SDKDebuggingLogEntry() {
  std::erase(instances, this);
}

void SDKDebuggingLogEntry::OnDestroy() {
  std::erase(instances, this);
}

void SDKDebuggingLogEntry::Init(SDKDebug::ServiceName service) {
  filter = service;
  bool visible = false;
  for (SDKDebuggingEntry* row : SDKDebuggingEntry::instances)
    if (row->IsAlive() && row->filter == service) visible = row->isEnabled;
  // With no live switch row for the service the row starts hidden; if several match, the last one
  // decides.
  gameObject()->SetActive(visible);
  instances.push_back(this);
}

}  // namespace WimoWORKS
