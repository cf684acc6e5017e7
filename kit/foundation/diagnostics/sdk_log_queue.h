#pragma once
// The service log queue: newest line first, the console's view takes lines
// from the back (oldest first). Nothing drains it until that view first
// runs, so it keeps only the newest kCapacity lines; inserting is O(1) and
// drops the oldest line once full. Main thread only.

#include <cstddef>
#include <deque>

#include "kit/foundation/diagnostics/sdk_log.h"

namespace WimoWORKS {

class SDKLogQueue {
 public:
  static constexpr size_t kCapacity = 10000;

  // Inserts at the front; drops the oldest line when full.
  void PushFront(SDKLog line);
  // The oldest line; the queue must not be empty.
  const SDKLog& Back() const { return lines_.back(); }
  void PopBack() { lines_.pop_back(); }
  // The newest line; the queue must not be empty.
  const SDKLog& Front() const { return lines_.front(); }
  // i-th line counted from the newest.
  const SDKLog& operator[](size_t i) const { return lines_[i]; }
  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  void Clear() { lines_.clear(); }
  // Lines dropped because the queue was full.
  size_t dropped() const { return dropped_; }

  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }

 private:
  std::deque<SDKLog> lines_;
  size_t dropped_ = 0;
};

}  // namespace WimoWORKS
