/*
 * Makes room at the back before inserting, so the length stays within kCapacity.
 */
#include "kit/foundation/diagnostics/sdk_log_queue.h"

namespace WimoWORKS {

void SDKLogQueue::PushFront(SDKLog line) {
  if (lines_.size() >= kCapacity) {
    lines_.pop_back();
    ++dropped_;
  }
  lines_.push_front(std::move(line));
}

}  // namespace WimoWORKS
