/*
 * Supplies the desktop answers that need more than a constant: the two events raised through
 * WimoTools, the memory figures and the logged tracker record.
 */
#include "kit/foundation/tools/wimo_tools_dummy.h"

#include <malloc.h>

#include "engine/core/routine.h"
#include "engine/core/screen.h"
#include "kit/foundation/tools/wimo_tools.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {

engine::Routine SendDeviceIdLater() {
  co_await engine::RealtimeSeconds(WimoToolsDummy::DEVICE_ID_DELAY_SECONDS);
  // Looked up after the wait, since the component may have gone or been replaced meanwhile.
  if (WimoTools* tools = WimoTools::instance.get())
    tools->TryInvokeEvent(WimoTools::EVENT_ON_RECEIVED_DEVICE_APP_SET_ID,
                          std::string(WimoToolsDummy::DUMMY_DEVICE_ID));
}

}  // namespace

void WimoToolsDummy::RequestDeviceId() {
  // The routine is started on the component, so without a live one the request is dropped.
  if (WimoTools* tools = WimoTools::instance.get()) tools->StartRoutine(SendDeviceIdLater());
}

void WimoToolsDummy::RequestInstallReferer() {
  if (WimoTools* tools = WimoTools::instance.get())
    tools->TryInvokeEvent(WimoTools::EVENT_ON_RECEIVED_INSTALL_REFERER, std::nullopt);
}

int32_t WimoToolsDummy::GetCurrentlyUsedMemory() {
  struct mallinfo2 info = mallinfo2();
  // Whole megabytes, rounded down: 5767168 bytes in use give 5.
  return static_cast<int32_t>(info.uordblks / 1048576);
}

int32_t WimoToolsDummy::GetTotalAvailableMemory() {
  return engine::SystemInfo::systemMemorySize;
}

void WimoToolsDummy::SaveInstallTracker(const InstallTrackerData& data) {
  Logging::WimoLogger::Log("Saving Install tracker data:\n" + data.ToJson());
}

}  // namespace WimoWORKS
