#pragma once
// Resets of static classes. A class whose state lives in statics gives
// itself `static void Reset()` (back to the state at process start: fields,
// instances, the handlers of its own events) and registers it in its header,
// right after the declaration:
//
//   static void Reset();
//   static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
//
// (In the header, not the source: a program that only touches the inline
// fields might not link the source file.) The test world runs every
// registered reset when it starts, restarts and ends, so one process can run
// many tests. Main thread only; resets run in registration order and must not
// depend on each other.

#include <vector>

namespace engine {

using StaticResetFn = void (*)();

inline std::vector<StaticResetFn>& StaticResets() {
  static std::vector<StaticResetFn> resets;
  return resets;
}

// Returns true so it can initialise a namespace-scope constant.
inline bool RegisterStaticReset(StaticResetFn reset) {
  StaticResets().push_back(reset);
  return true;
}

inline void ResetAllStatics() {
  for (StaticResetFn reset : StaticResets()) reset();
}

}  // namespace engine
