#pragma once
// Which classes, by full name (namespace included), are part of the build.
// The kit's adapters and connectors enter their own classes and the entry
// classes of the partner SDKs they call; an SDK's entry answers through a
// presence check (its install slot filled, its Java class registered), so
// emptying the slot makes it absent. Main thread.

#include <functional>
#include <map>
#include <string>

#include "engine/core/static_reset.h"

namespace WimoWORKS {

class ClassLookup {
 public:
  using Presence = std::function<bool()>;

  // Enters a class; without a check it is present while entered. A second
  // entry of the same name replaces the first.
  static void Register(const std::string& full_name, Presence present = nullptr);
  static void Unregister(const std::string& full_name);
  static bool Has(const std::string& full_name);

  // Forgets every entry (registered for the test world).
  static void Reset() { entries_.clear(); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static inline std::map<std::string, Presence> entries_;
};

}  // namespace WimoWORKS
